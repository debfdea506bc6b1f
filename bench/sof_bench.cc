// Sof: writing, reopening, finding and reading many small objects, beside
// plain stdio transfers of the same bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Sof.h"

namespace {

constexpr int32_t OBJECTS = 10000;
constexpr int32_t VALUES = 4;  // 16 bytes of data per object

std::string benchPath(const char* name) {
  return std::string("/tmp/sof_bench_") + std::to_string(getpid()) + "_" + name;
}

SysString wide(const std::string& s) {
  return SysString(reinterpret_cast<const unsigned char*>(s.c_str()));
}

void writeObjects(const std::string& path, File::TYPE type, int32_t count) {
  Sof sof;
  sof.open(wide(path), File::WRITE_ONLY, type);
  int32_t values[VALUES] = {1, 2, 3, 4};
  for (int32_t tag = 0; tag < count; tag++) {
    if (type == File::BINARY) {
      sof.put(L"obj", tag, sizeof(values));
      sof.write(values, sizeof(int32_t), VALUES);
    } else {
      sof.put(L"obj", tag, -1);
      sof.puts(L"value = 1, 2, 3, 4;\n");
    }
  }
  sof.close();
}

int64_t readObjects(const std::string& path, int32_t count) {
  Sof sof;
  sof.open(wide(path));
  int32_t index = sof.getSymbolTable().getIndex(L"obj");
  int64_t sum = 0;
  int32_t values[VALUES];
  SysString line;
  for (int32_t tag = 0; tag < count; tag++) {
    if (!sof.find(index, tag)) std::abort();
    if (sof.isBinary()) {
      sof.read(values, sizeof(int32_t), VALUES);
      sum += values[3];
    } else {
      sof.gets(line, 8192);
      sum += line.length();
    }
  }
  sof.close();
  return sum;
}

void BM_SofWriteRead(benchmark::State& state, File::TYPE type) {
  std::string path = benchPath(type == File::BINARY ? "bin.sof" : "text.sof");
  for (auto _ : state) {
    writeObjects(path, type, OBJECTS);
    benchmark::DoNotOptimize(readObjects(path, OBJECTS));
  }
  state.SetItemsProcessed(state.iterations() * OBJECTS);
  std::remove(path.c_str());
}
BENCHMARK_CAPTURE(BM_SofWriteRead, binary, File::BINARY)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SofWriteRead, text, File::TEXT)->Unit(benchmark::kMillisecond);

// The same data bytes through plain fwrite and fread, for comparison.
void BM_PlainWriteRead(benchmark::State& state) {
  std::string path = benchPath("plain.bin");
  int32_t values[VALUES] = {1, 2, 3, 4};
  for (auto _ : state) {
    FILE* out = std::fopen(path.c_str(), "wb");
    for (int32_t k = 0; k < OBJECTS; k++) std::fwrite(values, sizeof(int32_t), VALUES, out);
    std::fclose(out);
    FILE* in = std::fopen(path.c_str(), "rb");
    int64_t sum = 0;
    for (int32_t k = 0; k < OBJECTS; k++) {
      if (std::fread(values, sizeof(int32_t), VALUES, in) != VALUES) std::abort();
      sum += values[3];
    }
    std::fclose(in);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * OBJECTS);
  std::remove(path.c_str());
}
BENCHMARK(BM_PlainWriteRead)->Unit(benchmark::kMillisecond);

// Opening a binary file of n objects and finding each: should grow as n log n.
void BM_SofOpenFindBinary(benchmark::State& state) {
  int32_t count = static_cast<int32_t>(state.range(0));
  std::string path = benchPath("open.sof");
  writeObjects(path, File::BINARY, count);
  for (auto _ : state) benchmark::DoNotOptimize(readObjects(path, count));
  state.SetComplexityN(count);
  state.SetItemsProcessed(state.iterations() * count);
  std::remove(path.c_str());
}
BENCHMARK(BM_SofOpenFindBinary)
    ->RangeMultiplier(2)
    ->Range(12500, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace
