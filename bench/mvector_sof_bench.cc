// MVector in object files: a 1,000,000-element Double vector written to a
// binary object file and read back, beside fwrite and fread of the same
// bytes in the same run; the text form in elements per second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "MVector.h"
#include "Sof.h"

namespace {

constexpr int32_t N = 1000000;

std::string benchPath(const char* name) {
  // The process id keeps the paths of benchmark processes running at the same time apart.
  return std::string("/tmp/mvector_sof_bench_") + std::to_string(getpid()) + "_" + name;
}

SysString wide(const std::string& s) {
  return SysString(reinterpret_cast<const unsigned char*>(s.c_str()));
}

std::vector<double> plainValues(int32_t n) {
  std::vector<double> v(static_cast<size_t>(n));
  uint32_t x = 12345;
  for (auto& e : v) {
    x = x * 1664525u + 1013904223u;
    // Dividing by 7 makes most values non-integers.
    e = static_cast<double>(x) / 7.0;
  }
  return v;
}

MVector<Double, double> vectorValues(int32_t n) {
  const auto plain = plainValues(n);
  MVector<Double, double> v;
  MVectorMethods::assign(v, n, plain.data());
  return v;
}

// Used by both writeVector and readVector, so the two calls name the vector alike.
const SysString kName(L"MVector");

void writeVector(const MVector<Double, double>& v, const std::string& path, File::TYPE type) {
  Sof sof;
  sof.open(wide(path), File::WRITE_ONLY, type);
  // A failed write aborts the run, as a failed read does below, so no broken round trip is timed.
  if (!v.write(sof, 0, kName)) std::abort();
  sof.close();
}

void readVector(MVector<Double, double>& v, const std::string& path) {
  Sof sof;
  // Opened with only the path; write and read both use index 0.
  sof.open(wide(path));
  if (!v.read(sof, 0, kName)) std::abort();
  sof.close();
}

void BM_BinaryWriteReadMVector(benchmark::State& state) {
  const std::string path = benchPath("binary");
  const auto source = vectorValues(N);
  MVector<Double, double> back;
  for (auto _ : state) {
    // Each iteration writes the file, then reads it into back, so both directions are timed
    // together.
    writeVector(source, path, File::BINARY);
    readVector(back, path);
    benchmark::DoNotOptimize(back(N - 1));
  }
  // Counted twice, once for the write and once for the read, at the size sofSize reports.
  state.SetBytesProcessed(state.iterations() * 2 * int64_t{source.sofSize()});
  std::remove(path.c_str());
}

// The same bytes (the length and the elements) through stdio.
void BM_BinaryWriteReadStdio(benchmark::State& state) {
  const std::string path = benchPath("stdio");
  const auto source = plainValues(N);
  std::vector<double> back(N);
  for (auto _ : state) {
    FILE* out = std::fopen(path.c_str(), "wb");
    // A 4-byte length and then 8 bytes per element make 8,000,004 bytes, or 16,000,008 per
    // iteration with the read.
    const int32_t length = N;
    std::fwrite(&length, sizeof(length), 1, out);
    std::fwrite(source.data(), sizeof(double), N, out);
    std::fclose(out);
    FILE* in = std::fopen(path.c_str(), "rb");
    int32_t stored = 0;
    if (std::fread(&stored, sizeof(stored), 1, in) != 1) std::abort();
    // The stored length sizes the read, as any reader of the file would need it to.
    back.resize(static_cast<size_t>(stored));
    if (std::fread(back.data(), sizeof(double), back.size(), in) != back.size()) std::abort();
    std::fclose(in);
    benchmark::DoNotOptimize(back.data());
  }
  state.SetBytesProcessed(state.iterations() * 2 * (4 + 8 * int64_t{N}));
  std::remove(path.c_str());
}

void BM_TextWriteMVector(benchmark::State& state) {
  const std::string path = benchPath("text_write");
  // The length comes from the benchmark argument, 100,000, and throughput is counted in elements,
  // not bytes.
  const auto source = vectorValues(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) writeVector(source, path, File::TEXT);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::remove(path.c_str());
}

void BM_TextReadMVector(benchmark::State& state) {
  const std::string path = benchPath("text_read");
  // The file is written once before the loop, so only reading is timed.
  writeVector(vectorValues(static_cast<int32_t>(state.range(0))), path, File::TEXT);
  MVector<Double, double> back;
  for (auto _ : state) {
    readVector(back, path);
    // back(0) is kept so the read has a visible result.
    benchmark::DoNotOptimize(back(0));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::remove(path.c_str());
}

BENCHMARK(BM_BinaryWriteReadMVector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryWriteReadStdio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextWriteMVector)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextReadMVector)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
