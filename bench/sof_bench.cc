// Sof: writing, reopening, finding and reading many small objects, beside
// plain stdio transfers of the same objects, with the system calls that File
// made per object.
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

// The system calls File made per object during the timed iterations.
class SysCallCounter {
 public:
  SysCallCounter() : start_(total()) {}
  void report(benchmark::State& state, int64_t objects) const {
    state.counters["syscalls_per_object"] =
        static_cast<double>(total() - start_) / static_cast<double>(state.iterations() * objects);
  }

 private:
  static uint64_t total() {
    const File::SysCalls& calls = File::sysCalls();
    return calls.reads + calls.writes + calls.others;
  }
  uint64_t start_;
};

void BM_SofWriteRead(benchmark::State& state, File::TYPE type) {
  const auto count = static_cast<int32_t>(state.range(0));
  std::string path = benchPath(type == File::BINARY ? "bin.sof" : "text.sof");
  SysCallCounter calls;
  for (auto _ : state) {
    writeObjects(path, type, count);
    benchmark::DoNotOptimize(readObjects(path, count));
  }
  calls.report(state, count);
  state.SetItemsProcessed(state.iterations() * count);
  std::remove(path.c_str());
}
BENCHMARK_CAPTURE(BM_SofWriteRead, binary, File::BINARY)
    ->Arg(OBJECTS)
    ->Arg(10 * OBJECTS)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SofWriteRead, text, File::TEXT)
    ->Arg(OBJECTS)
    ->Arg(10 * OBJECTS)
    ->Unit(benchmark::kMillisecond);

// The baseline: the same objects through plain stdio, per object one fwrite
// of its data and one of an index record (position, tag, size and name, as a
// binary file keeps them), then one fread of each back.
void BM_PlainWriteRead(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  std::string data_path = benchPath("plain.bin");
  std::string index_path = benchPath("plain.idx");
  int32_t values[VALUES] = {1, 2, 3, 4};
  int32_t record[4] = {};
  for (auto _ : state) {
    FILE* data = std::fopen(data_path.c_str(), "wb");
    FILE* index = std::fopen(index_path.c_str(), "wb");
    for (int32_t tag = 0; tag < count; tag++) {
      record[0] = static_cast<int32_t>(sizeof(values)) * tag;
      record[1] = tag;
      record[2] = sizeof(values);
      std::fwrite(values, sizeof(int32_t), VALUES, data);
      std::fwrite(record, sizeof(record), 1, index);
    }
    std::fclose(data);
    std::fclose(index);
    data = std::fopen(data_path.c_str(), "rb");
    index = std::fopen(index_path.c_str(), "rb");
    int64_t sum = 0;
    for (int32_t tag = 0; tag < count; tag++) {
      if (std::fread(values, sizeof(int32_t), VALUES, data) != VALUES ||
          std::fread(record, sizeof(record), 1, index) != 1) {
        std::abort();
      }
      sum += values[3] + record[1];
    }
    std::fclose(data);
    std::fclose(index);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * count);
  std::remove(data_path.c_str());
  std::remove(index_path.c_str());
}
BENCHMARK(BM_PlainWriteRead)->Arg(OBJECTS)->Arg(10 * OBJECTS)->Unit(benchmark::kMillisecond);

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
