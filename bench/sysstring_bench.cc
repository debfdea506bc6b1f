// SysString: conversion between 8-bit and wide text against plain loops, and
// the text operations a record parser runs on every line.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "SysString.h"

namespace {

// The one input line every benchmark in this file works on; its byte length is what each byte rate
// is counted against.
const std::string kLine =
    "sw02005-A_000000-000123 0.000000 1.230000 uh yeah i think that's right [noise]";

void BM_DecodeAssign(benchmark::State& state) {
  // The string is made once, outside the loop, so each iteration times only the decode into an
  // existing object.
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
    // Casting through unsigned char keeps bytes above 127 from becoming negative wide values; out
    // has room for the line plus its terminator.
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
    // Only the conversion to a byte pointer is timed, yet the whole line length is credited as
    // bytes processed.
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

void BM_TokenizeLine(benchmark::State& state) {
  SysString line(reinterpret_cast<const unsigned char*>(kLine.c_str()));
  SysString token;
  for (auto _ : state) {
    // Both counters restart every iteration, so tokenize walks the whole line from the start each
    // time until it returns false.
    int32_t pos = 0;
    int32_t count = 0;
    while (line.tokenize(token, pos)) count++;
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_TokenizeLine);

void BM_CleanWord(benchmark::State& state) {
  SysString line(reinterpret_cast<const unsigned char*>(kLine.c_str()));
  SysString word;
  const SysString noise(L"[noise]");
  for (auto _ : state) {
    // word is cut from line again every iteration, so trim and toLower always start from the same
    // text.
    line.substr(word, 40, -1);
    word.trim();
    word.toLower();
    benchmark::DoNotOptimize(word.firstStr(noise));
  }
}
BENCHMARK(BM_CleanWord);

// replaceAll over a text of n repetitions of a unit: linear in n whether the
// replacement shrinks the text (runs of blanks collapse) or grows it.
void BM_ReplaceAll(benchmark::State& state, const wchar_t* unit, const wchar_t* old_text,
                   const wchar_t* new_text) {
  std::wstring text;
  // Built once outside the timed loop: 256 units of "w  " make 768 characters.
  for (int64_t i = 0; i < state.range(0); i++) text += unit;
  const SysString from(old_text);
  const SysString to(new_text);
  for (auto _ : state) {
    // A fresh copy each iteration, because replaceAll changes s; the copy is timed too.
    SysString s(text.c_str());
    s.replaceAll(from, to);
    benchmark::DoNotOptimize(s.getValue());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK_CAPTURE(BM_ReplaceAll, blanks, L"w  ", L"  ", L" ")
    ->RangeMultiplier(4)
    ->Range(256, 65536)
    ->Complexity();
// Each "a," becomes "a ; ", so n units grow from 2n to 4n characters.
BENCHMARK_CAPTURE(BM_ReplaceAll, growing, L"a,", L",", L" ; ")
    ->RangeMultiplier(4)
    ->Range(256, 65536)
    ->Complexity();

}  // namespace
