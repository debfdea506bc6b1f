// Object index: adding entries with ascending tags (as a binary object file
// loads them), finding each and walking every name, per entry.
#include <benchmark/benchmark.h>

#include "SofList.h"

namespace {

constexpr int32_t NUM_NAMES = 4;

void BM_SofIndexAddFindWalk(benchmark::State& state) {
  const int32_t count = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    SofList index;
    // Names from the highest down and tags ascending within each, the order of
    // a binary file's index part.
    for (int32_t name = NUM_NAMES - 1; name >= 0; name--) {
      for (int32_t tag = name; tag < count; tag += NUM_NAMES) index.add(name, tag, tag, 1);
    }
    int64_t found = 0;
    for (int32_t tag = 0; tag < count; tag++) found += index.find(tag % NUM_NAMES, tag);
    int64_t walked = 0;
    for (int32_t name = 0; name < NUM_NAMES; name++) {
      for (int32_t tag = index.first(name); tag != SofList::NO_TAG; tag = index.next(name, tag)) {
        walked += index.getPosition();
      }
    }
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(walked);
  }
  state.counters["per_entry"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

BENCHMARK(BM_SofIndexAddFindWalk)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
