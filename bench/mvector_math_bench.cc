// MVector element-wise add, mult and sqrt over 1,000,000 Long and Double
// elements,
// each beside a plain loop over std::vector doing the same work in the same
// run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "MVector.h"

namespace {

constexpr int32_t N = 1000000;

template <typename T>
std::vector<T> plainValues() {
  std::vector<T> v(N);
  uint32_t x = 12345;
  for (auto& e : v) {
    x = x * 1664525u + 1013904223u;
    // x >> 12 leaves 0 to 1,048,575, non-negative and exact in both int32_t and double, so sqrt
    // never sees a negative value.
    e = static_cast<T>(x >> 12);
  }
  return v;
}

template <typename S, typename T>
MVector<S, T> vectorValues() {
  const auto plain = plainValues<T>();
  MVector<S, T> v;
  // Same fill as the plain side, so each MVector benchmark and its plain loop start from equal
  // values.
  MVectorMethods::assign(v, N, plain.data());
  return v;
}

// Wrapping integer arithmetic in a plain loop, as the element types define it.
template <typename T>
T plainAdd(T a, T b) {
  if constexpr (std::is_integral_v<T>) {
    // Unsigned arithmetic wraps modulo 2^32 instead of overflowing, and the cast back gives the
    // two's-complement value, so 2,147,483,647 + 1 gives -2,147,483,648.
    return static_cast<T>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
  } else {
    return a + b;
  }
}
template <typename T>
T plainMult(T a, T b) {
  if constexpr (std::is_integral_v<T>) {
    // Products wrap the same way, though here only the constant 3 is used and the largest product,
    // 3,145,725, never wraps.
    return static_cast<T>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
  } else {
    return a * b;
  }
}

template <typename S, typename T>
void BM_AddMVector(benchmark::State& state) {
  const auto a = vectorValues<S, T>();
  const auto b = vectorValues<S, T>();
  // target starts as a copy of a and each iteration adds b again, so it grows: after k passes an
  // element holds a + k*b, and with values up to 1,048,575 the int32_t sums wrap after about 2,048
  // passes.
  MVector<S, T> target(a);
  for (auto _ : state) {
    target.add(b);
    benchmark::DoNotOptimize(target(N - 1));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * N);
}

template <typename T>
void BM_AddPlainLoop(benchmark::State& state) {
  const auto b = plainValues<T>();
  // Accumulates in place like target.add, so the plain side also grows from pass to pass and
  // reaches the same wrapped values.
  auto target = plainValues<T>();
  for (auto _ : state) {
    for (size_t i = 0; i < target.size(); i++) target[i] = plainAdd(target[i], b[i]);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * N);
}

template <typename S, typename T>
void BM_MultMVector(benchmark::State& state) {
  const auto a = vectorValues<S, T>();
  MVector<S, T> target;
  for (auto _ : state) {
    // Recomputed from a on each pass, so the result is the same every iteration.
    target.mult(a, T(3));
    benchmark::DoNotOptimize(target(N - 1));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * N);
}

template <typename T>
void BM_MultPlainLoop(benchmark::State& state) {
  const auto a = plainValues<T>();
  std::vector<T> target(N);
  for (auto _ : state) {
    for (size_t i = 0; i < a.size(); i++) target[i] = plainMult(a[i], T(3));
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * N);
}

// The root as the element types define it: the nearest integer root for the
// integer types (the values here are not negative).
template <typename T>
T plainSqrt(T a) {
  if constexpr (std::is_integral_v<T>) {
    // Adding 0.5 before truncation rounds to the nearest integer: 12 gives 3.46 + 0.5, truncated
    // to 3, and 13 gives 3.61 + 0.5, truncated to 4.
    return static_cast<T>(std::sqrt(static_cast<double>(a)) + 0.5);
  } else {
    return std::sqrt(a);
  }
}

template <typename S, typename T>
void BM_SqrtMVector(benchmark::State& state) {
  const auto a = vectorValues<S, T>();
  MVector<S, T> target;
  for (auto _ : state) {
    // Each iteration fills target from a, so no pass depends on the one before.
    target.sqrt(a);
    benchmark::DoNotOptimize(target(N - 1));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * N);
}

template <typename T>
void BM_SqrtPlainLoop(benchmark::State& state) {
  const auto a = plainValues<T>();
  std::vector<T> target(N);
  for (auto _ : state) {
    for (size_t i = 0; i < a.size(); i++) target[i] = plainSqrt(a[i]);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * N);
}

// Each MVector instantiation is followed by the plain loop over its element type, Long with
// int32_t and Double with double.
BENCHMARK(BM_AddMVector<Long, int32_t>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddPlainLoop<int32_t>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddMVector<Double, double>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddPlainLoop<double>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MultMVector<Long, int32_t>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MultPlainLoop<int32_t>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MultMVector<Double, double>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MultPlainLoop<double>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqrtMVector<Long, int32_t>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqrtPlainLoop<int32_t>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqrtMVector<Double, double>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqrtPlainLoop<double>)->Unit(benchmark::kMicrosecond);

}  // namespace
