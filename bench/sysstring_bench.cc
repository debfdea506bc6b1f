// SysString conversion between 8-bit and wide text, against plain loops.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "SysString.h"

namespace {

const std::string kLine =
    "sw02005-A_000000-000123 0.000000 1.230000 uh yeah i think that's right [noise]";

void BM_DecodeAssign(benchmark::State& state) {
  SysString s(128);
  const auto* bytes = reinterpret_cast<const unsigned char*>(kLine.c_str());
  for (auto _ : state) {
    s.assign(bytes, SysString::DEF_DECODE_MAX);
    benchmark::DoNotOptimize(s.getValue());
  }
  state.SetBytesProcessed(state.iterations() * kLine.size());
}
BENCHMARK(BM_DecodeAssign);

void BM_PlainWiden(benchmark::State& state) {
  wchar_t out[256];
  for (auto _ : state) {
    size_t n = kLine.size();
    for (size_t i = 0; i < n; i++) out[i] = static_cast<unsigned char>(kLine[i]);
    out[n] = L'\0';
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(state.iterations() * kLine.size());
}
BENCHMARK(BM_PlainWiden);

void BM_ByteCast(benchmark::State& state) {
  SysString s(reinterpret_cast<const unsigned char*>(kLine.c_str()));
  for (auto _ : state) {
    const unsigned char* p = s;
    benchmark::DoNotOptimize(p);
  }
  state.SetBytesProcessed(state.iterations() * kLine.size());
}
BENCHMARK(BM_ByteCast);

void BM_AssignWide(benchmark::State& state) {
  SysString src(reinterpret_cast<const unsigned char*>(kLine.c_str()));
  SysString dst;
  for (auto _ : state) {
    dst.assign(src);
    benchmark::DoNotOptimize(dst.getValue());
  }
}
BENCHMARK(BM_AssignWide);

}  // namespace
