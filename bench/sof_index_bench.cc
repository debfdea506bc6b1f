// Object index: adding entries with ascending tags (as a binary object file
// loads them), finding each in a shuffled order and walking every name, per
// entry; beside std::map doing the same over the same keys.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "SofList.h"

namespace {

constexpr int32_t NUM_NAMES = 4;

// The tags in the order they are looked up: every tag once, shuffled.
std::vector<int32_t> shuffledTags(int32_t count) {
  std::vector<int32_t> tags(static_cast<size_t>(count));
  for (int32_t tag = 0; tag < count; tag++) tags[static_cast<size_t>(tag)] = tag;
  std::shuffle(tags.begin(), tags.end(), std::mt19937(27));
  return tags;
}

void perEntry(benchmark::State& state, int32_t count) {
  state.counters["per_entry"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void BM_SofIndexAddFindWalk(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  const std::vector<int32_t> order = shuffledTags(count);
  for (auto _ : state) {
    SofList index;
    // Names from the highest down and tags ascending within each, the order of
    // a binary file's index part.
    for (int32_t name = NUM_NAMES - 1; name >= 0; name--) {
      for (int32_t tag = name; tag < count; tag += NUM_NAMES) index.add(name, tag, tag, 1);
    }
    int64_t found = 0;
    for (int32_t tag : order) found += index.find(tag % NUM_NAMES, tag) ? index.getSize() : 0;
    int64_t walked = 0;
    for (int32_t name = 0; name < NUM_NAMES; name++) {
      for (int32_t tag = index.first(name); tag != SofList::NO_TAG; tag = index.next(name, tag)) {
        walked += index.getPosition();
      }
    }
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(walked);
  }
  perEntry(state, count);
}

// The same adds, finds and walks on std::map keyed by (name, tag).
void BM_StdMapAddFindWalk(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  const std::vector<int32_t> order = shuffledTags(count);
  using Key = std::pair<int32_t, int32_t>;
  using Entry = std::pair<int32_t, int32_t>;  // position, size
  for (auto _ : state) {
    std::map<Key, Entry> index;
    for (int32_t name = NUM_NAMES - 1; name >= 0; name--) {
      for (int32_t tag = name; tag < count; tag += NUM_NAMES) {
        index.emplace(Key{name, tag}, Entry{tag, 1});
      }
    }
    int64_t found = 0;
    for (int32_t tag : order) {
      auto it = index.find(Key{tag % NUM_NAMES, tag});
      found += it != index.end() ? it->second.second : 0;
    }
    int64_t walked = 0;
    for (int32_t name = 0; name < NUM_NAMES; name++) {
      for (auto it = index.lower_bound(Key{name, INT32_MIN});
           it != index.end() && it->first.first == name; ++it) {
        walked += it->second.first;
      }
    }
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(walked);
  }
  perEntry(state, count);
}

BENCHMARK(BM_SofIndexAddFindWalk)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StdMapAddFindWalk)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
