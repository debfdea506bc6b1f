// Vector sorting: the random-pivot quicksort of 100,000 texts of 20 to 80
// characters against std::sort of the same texts, in the same run. Each
// iteration sorts a fresh copy of the unsorted texts (each text in a buffer
// of exactly its length, as texts are when they are read); making and
// freeing the copies is not timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "String.h"
#include "Vector.h"

namespace {

constexpr int32_t kCount = 100000;

// The same texts for both sorts: lower-case letters and blanks, 20 to 80
// characters, from a fixed seed.
const std::vector<std::wstring>& texts() {
  static const std::vector<std::wstring> all = [] {
    std::mt19937 gen(27);
    std::uniform_int_distribution<int> length(20, 80);
    std::uniform_int_distribution<int> letter(0, 26);
    std::vector<std::wstring> out;
    out.reserve(kCount);
    for (int32_t i = 0; i < kCount; i++) {
      std::wstring text(static_cast<size_t>(length(gen)), L' ');
      for (wchar_t& c : text) {
        int k = letter(gen);
        c = k == 26 ? L' ' : static_cast<wchar_t>(L'a' + k);
      }
      out.push_back(text);
    }
    return out;
  }();
  return all;
}

void BM_VectorRandQuickSort(benchmark::State& state) {
  Vector<String> unsorted(kCount);
  for (int32_t i = 0; i < kCount; i++) unsorted(i).assign(texts()[i].c_str());
  std::unique_ptr<Vector<String>> v;
  for (auto _ : state) {
    state.PauseTiming();
    v = std::make_unique<Vector<String>>(unsorted);
    state.ResumeTiming();
    v->sort(Integral::ASCENDING, DstrBase::RAND_QUICK);
    benchmark::DoNotOptimize((*v)(0).getValue());
    state.PauseTiming();
    v.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_VectorRandQuickSort)->Unit(benchmark::kMillisecond);

void BM_StdSort(benchmark::State& state) {
  std::unique_ptr<std::vector<std::wstring>> v;
  for (auto _ : state) {
    state.PauseTiming();
    v = std::make_unique<std::vector<std::wstring>>(texts());
    state.ResumeTiming();
    std::sort(v->begin(), v->end());
    benchmark::DoNotOptimize(v->front().data());
    state.PauseTiming();
    v.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_StdSort)->Unit(benchmark::kMillisecond);

}  // namespace
