// Scalar addition: Double::add and Long::add over ten million values against
// the plain + of the same values, as a running sum and element by element.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Double.h"
#include "Long.h"

namespace {

constexpr size_t NUM_VALUES = 10000000;

// Values small enough that no 32-bit sum of them overflows.
template <typename T>
const std::vector<T>& values() {
  static const std::vector<T> v = [] {
    std::vector<T> out(NUM_VALUES);
    std::mt19937 gen(27);
    for (T& x : out) x = static_cast<T>(gen() % 100);
    return out;
  }();
  return v;
}

// A running sum through the object's add: value_d = value_d + v[i].
template <typename X, typename T>
void BM_AddSum(benchmark::State& state) {
  const std::vector<T>& v = values<T>();
  for (auto _ : state) {
    X s(0);
    for (T x : v) s.add(s, x);
    // The value escapes, as the plain sum's does; the object's address
    // escaping would make every element load a possible alias of it.
    T result = s;
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * NUM_VALUES));
}

template <typename T>
void BM_PlusSum(benchmark::State& state) {
  const std::vector<T>& v = values<T>();
  for (auto _ : state) {
    T s = 0;
    for (T x : v) s = s + x;
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * NUM_VALUES));
}

// Element by element into an array of objects: out[i] = v[i] + v[i].
template <typename X, typename T>
void BM_AddEach(benchmark::State& state) {
  const std::vector<T>& v = values<T>();
  std::vector<X> out(NUM_VALUES);
  for (auto _ : state) {
    for (size_t i = 0; i < NUM_VALUES; i++) out[i].add(v[i], v[i]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * NUM_VALUES));
}

template <typename T>
void BM_PlusEach(benchmark::State& state) {
  const std::vector<T>& v = values<T>();
  std::vector<T> out(NUM_VALUES);
  for (auto _ : state) {
    for (size_t i = 0; i < NUM_VALUES; i++) out[i] = v[i] + v[i];
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * NUM_VALUES));
}

BENCHMARK(BM_AddSum<Double, double>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlusSum<double>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddSum<Long, int32_t>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlusSum<int32_t>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddEach<Double, double>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlusEach<double>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddEach<Long, int32_t>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlusEach<int32_t>)->Unit(benchmark::kMillisecond);

}  // namespace
