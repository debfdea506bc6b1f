// Checksum: throughput of the table-driven CRC over a 64 MiB buffer.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Checksum.h"

namespace {

void BM_ChecksumBytes(benchmark::State& state) {
  const int32_t size = 64 << 20;
  std::vector<unsigned char> buffer(size);
  uint32_t x = 12345;
  for (auto& b : buffer) {
    x = x * 1664525u + 1013904223u;
    b = static_cast<unsigned char>(x >> 24);
  }
  Checksum cksm;
  for (auto _ : state) {
    cksm.reset();
    cksm.compute(buffer.data(), size);
    benchmark::DoNotOptimize(cksm.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
}

BENCHMARK(BM_ChecksumBytes)->Unit(benchmark::kMillisecond);

}  // namespace
