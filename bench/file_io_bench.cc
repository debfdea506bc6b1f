// File: line reads and text writes of a 64 MiB text file, against plain
// fgets / fputs on byte buffers.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "File.h"

namespace {

// Lines are added until the total reaches this size, so the file can end up to 141 bytes past it;
// reported throughput uses this constant.
constexpr size_t FILE_BYTES = 64u << 20;
// The longest generated line is 141 bytes with its newline, so at this limit every read returns
// one whole line.
constexpr int32_t LIMIT = 8192;

// A text of lines of 20 to 140 characters, made once per run.
struct Corpus {
  std::string dir;
  std::string input;
  std::string output;
  std::vector<SysString> lines;

  Corpus() {
    char tmpl[] = "/tmp/file_io_bench_XXXXXX";
    dir = mkdtemp(tmpl);
    input = dir + "/input.text";
    output = dir + "/output.text";
    FILE* fp = fopen(input.c_str(), "w");
    // The seed is fixed, so every run writes the same text; (seed >> 16) % 121 gives lengths 20 to
    // 140, and character i is 'a' + (seed + 7i) % 26, so a seed of 5 would start a line with 'f',
    // 'm', 't'.
    unsigned seed = 27;
    size_t written = 0;
    std::string line;
    while (written < FILE_BYTES) {
      seed = seed * 1103515245u + 12345u;
      size_t len = 20 + (seed >> 16) % 121;
      line.clear();
      for (size_t i = 0; i < len; i++) line.push_back(static_cast<char>('a' + (seed + i * 7) % 26));
      line.push_back('\n');
      fputs(line.c_str(), fp);
      written += line.size();
    }
    fclose(fp);
  }
  ~Corpus() {
    // Runs at program exit, since the corpus is a function-local static; unlink's error is ignored
    // when no write benchmark made the output file.
    unlink(input.c_str());
    unlink(output.c_str());
    rmdir(dir.c_str());
  }

  SysString name(const std::string& path) const {
    return SysString(reinterpret_cast<const unsigned char*>(path.c_str()));
  }
};

Corpus& corpus() {
  // Built on first use, so the file is generated once per run and outside any timed loop.
  static Corpus c;
  return c;
}

void setBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(FILE_BYTES));
}

void BM_FileGet(benchmark::State& state) {
  Corpus& c = corpus();
  for (auto _ : state) {
    File file;
    file.open(c.name(c.input), File::READ_ONLY);
    SysString line;
    // n gives the read loop a result to keep; open and close sit inside the timed iteration, as
    // fopen and fclose do below.
    int64_t n = 0;
    while (file.get(line, LIMIT)) n += line.length();
    file.close();
    benchmark::DoNotOptimize(n);
  }
  setBytes(state);
}

void BM_Fgets(benchmark::State& state) {
  Corpus& c = corpus();
  std::vector<char> buf(LIMIT);
  for (auto _ : state) {
    FILE* fp = fopen(c.input.c_str(), "r");
    // Only the first character of each line is summed, just enough to keep the fgets work from
    // being dropped.
    int64_t n = 0;
    while (fgets(buf.data(), LIMIT, fp) != nullptr) n += buf[0];
    fclose(fp);
    benchmark::DoNotOptimize(n);
  }
  setBytes(state);
}

// The lines to write, read once with File::get.
std::vector<SysString>& wideLines() {
  Corpus& c = corpus();
  // Filled once into the corpus and then reused; the appended '\n' makes each written line end
  // like the fgets lines kept for fputs.
  if (c.lines.empty()) {
    File file;
    file.open(c.name(c.input), File::READ_ONLY);
    SysString line;
    while (file.get(line, LIMIT)) {
      line.concat(L'\n');
      c.lines.push_back(line);
    }
    file.close();
  }
  return c.lines;
}

std::vector<std::string>& byteLines() {
  // fgets keeps the newline, so these strings are written back unchanged.
  static std::vector<std::string> lines;
  if (lines.empty()) {
    FILE* fp = fopen(corpus().input.c_str(), "r");
    char buf[LIMIT];
    while (fgets(buf, LIMIT, fp) != nullptr) lines.emplace_back(buf);
    fclose(fp);
  }
  return lines;
}

void BM_FilePut(benchmark::State& state) {
  Corpus& c = corpus();
  std::vector<SysString>& lines = wideLines();
  for (auto _ : state) {
    File file;
    // Both write benchmarks reopen the same output path each iteration; the line lists are built
    // before the loop, so only opening, writing and closing are timed.
    file.open(c.name(c.output), File::WRITE_ONLY);
    for (const SysString& line : lines) file.put(line);
    file.close();
  }
  setBytes(state);
}

void BM_Fputs(benchmark::State& state) {
  Corpus& c = corpus();
  std::vector<std::string>& lines = byteLines();
  for (auto _ : state) {
    FILE* fp = fopen(c.output.c_str(), "w");
    for (const std::string& line : lines) fputs(line.c_str(), fp);
    fclose(fp);
  }
  setBytes(state);
}

BENCHMARK(BM_FileGet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fgets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilePut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fputs)->Unit(benchmark::kMillisecond);

}  // namespace
