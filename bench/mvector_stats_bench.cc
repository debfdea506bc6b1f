// MVector: sorting 1,000,000 Double and Long values beside std::sort of the
// same values, and sum, mean and var beside plain loops over std::vector, in
// the same run. Each sort iteration copies the unsorted values in first, on
// both sides.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "MVector.h"

namespace {

constexpr int32_t N = 1000000;

// The same pseudo-random values for every benchmark.
template <typename T>
std::vector<T> plainValues() {
  std::vector<T> v(N);
  uint32_t x = 12345;
  for (auto& e : v) {
    x = x * 1664525u + 1013904223u;
    // The arithmetic shift by 4 leaves values from -134,217,728 to 134,217,727; for double they
    // are divided by 3, so most get fractional parts.
    e = static_cast<T>(static_cast<int32_t>(x) >> 4);
    if constexpr (std::is_floating_point_v<T>) e /= 3;
  }
  return v;
}

template <typename TScalar, typename TIntegral>
MVector<TScalar, TIntegral> vectorValues() {
  const auto plain = plainValues<TIntegral>();
  MVector<TScalar, TIntegral> v;
  // Same fill as the plain side, so each MVector benchmark and its std counterpart see equal
  // values.
  MVectorMethods::assign(v, N, plain.data());
  return v;
}

template <typename TScalar, typename TIntegral>
void BM_SortMVector(benchmark::State& state) {
  const auto source = vectorValues<TScalar, TIntegral>();
  MVector<TScalar, TIntegral> target;
  for (auto _ : state) {
    // target(N - 1), the last element in ascending order, is kept as the visible result.
    target.sort(source, Integral::ASCENDING);
    benchmark::DoNotOptimize(target(N - 1));
  }
  state.SetItemsProcessed(state.iterations() * N);
}

template <typename T>
void BM_SortStd(benchmark::State& state) {
  const auto source = plainValues<T>();
  std::vector<T> target(N);
  for (auto _ : state) {
    std::copy(source.begin(), source.end(), target.begin());
    std::sort(target.begin(), target.end());
    benchmark::DoNotOptimize(target.data());
  }
  state.SetItemsProcessed(state.iterations() * N);
}

template <typename Reduce>
void runReduction(benchmark::State& state, Reduce reduce) {
  // Each benchmark passes its computation as a lambda; DoNotOptimize on its return keeps the work,
  // and throughput counts N elements per call.
  for (auto _ : state) benchmark::DoNotOptimize(reduce());
  state.SetItemsProcessed(state.iterations() * N);
}

void BM_SumMVector(benchmark::State& state) {
  const auto v = vectorValues<Double, double>();
  runReduction(state, [&] { return v.sum(); });
}

void BM_SumPlainLoop(benchmark::State& state) {
  const auto v = plainValues<double>();
  runReduction(state, [&] {
    double s = 0;
    for (double x : v) s += x;
    return s;
  });
}

void BM_MeanMVector(benchmark::State& state) {
  const auto v = vectorValues<Long, int32_t>();
  runReduction(state, [&] { return v.mean(); });
}

void BM_MeanPlainLoop(benchmark::State& state) {
  const auto v = plainValues<int32_t>();
  runReduction(state, [&] {
    // The sum runs in uint32_t, so it wraps modulo 2^32 rather than overflowing; values up to
    // 134,217,727 in magnitude reach 2^31 after about 16 same-signed terms.
    uint32_t s = 0;
    for (int32_t x : v) s += static_cast<uint32_t>(x);
    // The wrapped sum is read back as int32_t and divided with truncation toward zero, so -7 / 2
    // would give -3.
    return static_cast<int32_t>(s) / static_cast<int32_t>(v.size());
  });
}

void BM_VarMVector(benchmark::State& state) {
  const auto v = vectorValues<Double, double>();
  runReduction(state, [&] { return v.var(); });
}

void BM_VarPlainLoop(benchmark::State& state) {
  const auto v = plainValues<double>();
  runReduction(state, [&] {
    double s = 0;
    for (double x : v) s += x;
    // Two passes: the mean first, then the squared deviations from it, divided by n, not n - 1, so
    // this is the population variance.
    const double m = s / static_cast<double>(v.size());
    double q = 0;
    for (double x : v) q += (x - m) * (x - m);
    return q / static_cast<double>(v.size());
  });
}

// Sorts are reported in milliseconds and the single-pass reductions in microseconds; each MVector
// entry sits next to its plain counterpart.
BENCHMARK(BM_SortMVector<Double, double>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortStd<double>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortMVector<Long, int32_t>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortStd<int32_t>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumMVector)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SumPlainLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeanMVector)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeanPlainLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VarMVector)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VarPlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
