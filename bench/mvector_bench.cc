// MVector: copy, Long-to-Double conversion and assignment from text of
// 1,000,000 elements, each beside a plain loop over std::vector doing the same
// work in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "MVector.h"

namespace {

constexpr int32_t N = 1000000;

std::vector<int32_t> plainValues() {
  std::vector<int32_t> v(N);
  uint32_t x = 12345;
  for (auto& e : v) {
    x = x * 1664525u + 1013904223u;
    // The seed is fixed, so each call returns the same values; the signed shift by 8 keeps them
    // within -8,388,608 to 8,388,607.
    e = static_cast<int32_t>(x) >> 8;
  }
  return v;
}

MVector<Long, int32_t> vectorValues() {
  const auto plain = plainValues();
  MVector<Long, int32_t> v;
  // Filled from the plain values, so the MVector and std::vector benchmarks work on the same
  // numbers.
  MVectorMethods::assign(v, N, plain.data());
  return v;
}

void BM_CopyMVector(benchmark::State& state) {
  const auto source = vectorValues();
  // target lives outside the loop, so every iteration assigns into the same object, as the plain
  // loop refills one already sized vector.
  MVector<Long, int32_t> target;
  for (auto _ : state) {
    target.assign(source);
    benchmark::DoNotOptimize(target(N - 1));
    // ClobberMemory makes the stores count as visible, so the copy cannot be elided.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * N);
}

void BM_CopyPlainLoop(benchmark::State& state) {
  const auto source = plainValues();
  std::vector<int32_t> target(N);
  for (auto _ : state) {
    // resize finds the size already right after construction; it keeps the plain side's
    // per-iteration steps parallel to assign.
    target.resize(source.size());
    for (size_t i = 0; i < source.size(); i++) target[i] = source[i];
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * N);
}

void BM_ConvertLongToDoubleMVector(benchmark::State& state) {
  const auto source = vectorValues();
  MVector<Double, double> target;
  for (auto _ : state) {
    // Long elements go into a Double vector, so each iteration converts all N values.
    target.assign(source);
    benchmark::DoNotOptimize(target(N - 1));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * N);
}

void BM_ConvertLongToDoublePlainLoop(benchmark::State& state) {
  const auto source = plainValues();
  std::vector<double> target(N);
  for (auto _ : state) {
    target.resize(source.size());
    // Every value is below 2^23 in magnitude, so each conversion to double is exact.
    for (size_t i = 0; i < source.size(); i++) target[i] = static_cast<double>(source[i]);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * N);
}

// "v0, v1, ..." with the values above.
std::wstring listText() {
  // Each number takes up to 8 characters plus the two-character separator, so the text holds up to
  // about ten million wide characters.
  std::wstring text;
  for (int32_t x : plainValues()) {
    if (!text.empty()) text += L", ";
    text += std::to_wstring(x);
  }
  return text;
}

void BM_AssignTextMVector(benchmark::State& state) {
  const SysString text(listText().c_str());
  MVector<Long, int32_t> target;
  for (auto _ : state) {
    // Parses the whole text with ',' as separator each iteration; target(N - 1) reads the last
    // element.
    target.assign(text, L',');
    benchmark::DoNotOptimize(target(N - 1));
  }
  state.SetItemsProcessed(state.iterations() * N);
}

void BM_AssignTextPlainLoop(benchmark::State& state) {
  const std::wstring text = listText();
  std::vector<int32_t> target;
  for (auto _ : state) {
    target.clear();
    const wchar_t* p = text.c_str();
    while (*p != L'\0') {
      wchar_t* end = nullptr;
      // wcstol stops at the comma and leaves end there; the loop below steps over ", " to the next
      // number, and the outer loop ends at the terminator.
      target.push_back(static_cast<int32_t>(std::wcstol(p, &end, 10)));
      p = end;
      while (*p == L',' || *p == L' ') p++;
    }
    benchmark::DoNotOptimize(target.data());
  }
  state.SetItemsProcessed(state.iterations() * N);
}

BENCHMARK(BM_CopyMVector)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyPlainLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConvertLongToDoubleMVector)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConvertLongToDoublePlainLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AssignTextMVector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssignTextPlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace
