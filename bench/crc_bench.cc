// Checksum: throughput of the table-driven CRC over a 64 MiB buffer, beside
// zlib's crc32 over the same bytes where zlib is installed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Checksum.h"

#ifdef FCLIB_HAVE_ZLIB
#include <zlib.h>
#endif

namespace {

// 64 << 20 is 67,108,864 bytes, which still fits the int32_t that both calls are given as the
// length.
constexpr int32_t SIZE = 64 << 20;

const std::vector<unsigned char>& buffer() {
  // Built on the first call only, so generation stays outside the timed loops and both benchmarks
  // read identical bytes; each byte is the top 8 bits of a fixed-seed 32-bit multiply-add state.
  static const std::vector<unsigned char> bytes = [] {
    std::vector<unsigned char> out(SIZE);
    uint32_t x = 12345;
    for (auto& b : out) {
      x = x * 1664525u + 1013904223u;
      b = static_cast<unsigned char>(x >> 24);
    }
    return out;
  }();
  return bytes;
}

void BM_ChecksumBytes(benchmark::State& state) {
  const std::vector<unsigned char>& bytes = buffer();
  Checksum cksm;
  for (auto _ : state) {
    cksm.reset();
    cksm.compute(bytes.data(), SIZE);
    // Passing the result out keeps the compiler from discarding the pass over the buffer.
    benchmark::DoNotOptimize(cksm.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * SIZE);
}
BENCHMARK(BM_ChecksumBytes)->Unit(benchmark::kMillisecond);

#ifdef FCLIB_HAVE_ZLIB
void BM_ZlibCrc32(benchmark::State& state) {
  const std::vector<unsigned char>& bytes = buffer();
  for (auto _ : state) {
    // crc32 with a null buffer returns zlib's starting value, which then seeds the single call
    // over the whole buffer.
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, bytes.data(), SIZE);
    benchmark::DoNotOptimize(crc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * SIZE);
}
BENCHMARK(BM_ZlibCrc32)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
