// Shell: output names from input names and the parse of a command line,
// against the same work done with std::wstring and a plain option scan.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Filename.h"

namespace {

const wchar_t kPath[] = L"/data/raw/conv/20/2005/sw02005-a-drel-phone.text";

void BM_FilenameTransform(benchmark::State& state) {
  const String new_dir(L"/out/");
  const String new_ext(L"sof");
  Filename fn;
  for (auto _ : state) {
    fn.SysString::assign(kPath);
    fn.transform(new_dir, new_ext, 2);
    benchmark::DoNotOptimize(fn.getValue());
  }
}
BENCHMARK(BM_FilenameTransform);

// The same output name with std::wstring: trim the directory, keep two
// levels of the old one, swap the extension.
void BM_WstringTransform(benchmark::State& state) {
  const std::wstring new_dir(L"/out/");
  const std::wstring new_ext(L"sof");
  for (auto _ : state) {
    std::wstring path(kPath);
    size_t slash = path.rfind(L'/');
    std::wstring dir = path.substr(0, slash);
    std::wstring base = path.substr(slash + 1);
    size_t dot = base.rfind(L'.');
    std::wstring name = base.substr(0, dot);
    std::wstring target = new_dir;
    while (!target.empty() && target.back() == L'/') target.pop_back();
    size_t cut = dir.rfind(L'/', dir.rfind(L'/') - 1);
    std::wstring out = target + L"/" + dir.substr(cut + 1) + L"/" + name + L"." + new_ext;
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_WstringTransform);

const char* const kWords[] = {"prog", "-blanks", "3", "a.txt", "b.txt", "-echo", "c.txt"};
constexpr int kCount = sizeof(kWords) / sizeof(kWords[0]);

void BM_CommandLineParse(benchmark::State& state) {
  for (auto _ : state) {
    CommandLine cmdl;
    Long blanks;
    cmdl.addOptionParam(blanks, String(L"blanks"), 0);
    Boolean echo;
    cmdl.addOptionParam(&echo, Boolean::name(), String(L"echo"));
    cmdl.parse(kCount, const_cast<const char**>(kWords));
    benchmark::DoNotOptimize(cmdl.numArguments());
  }
}
BENCHMARK(BM_CommandLineParse);

// A plain prefix scan over the same options into std::string arguments.
void BM_PlainParse(benchmark::State& state) {
  const char* const names[] = {"help", "usage", "version", "echo_cmdl", "blanks", "echo"};
  for (auto _ : state) {
    std::vector<std::string> args;
    args.reserve(8);
    long blanks = 0;
    bool echo = false;
    for (int i = 1; i < kCount; i++) {
      const char* w = kWords[i];
      if (w[0] != '-') {
        args.emplace_back(w);
        continue;
      }
      int match = -1;
      for (int k = 0; k < 6; k++) {
        if (std::strcmp(names[k], w + 1) == 0) {
          match = k;
          break;
        }
        if (std::strncmp(names[k], w + 1, std::strlen(w + 1)) == 0) match = k;
      }
      if (match == 4) blanks = std::strtol(kWords[++i], nullptr, 10);
      if (match == 5) echo = true;
    }
    benchmark::DoNotOptimize(args.data());
    benchmark::DoNotOptimize(blanks);
    benchmark::DoNotOptimize(echo);
  }
}
BENCHMARK(BM_PlainParse);

}  // namespace
