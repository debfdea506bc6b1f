// Pooled allocation through a class's operator new / delete against plain
// malloc / free of the same size, on one mixed pattern of a million objects.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "MemoryManager.h"

namespace {

class Item {
 public:
  static const SysString CLASS_NAME;
  static MemoryManager mgr_d;

  static void* operator new(size_t size) { return mgr_d.getObject(size, CLASS_NAME); }
  static void operator delete(void* ptr) { mgr_d.release(ptr); }

  int64_t value[3];
};
inline const SysString Item::CLASS_NAME{L"Item"};
inline MemoryManager Item::mgr_d{sizeof(Item), Item::CLASS_NAME, 1024};

constexpr int32_t NUM_OBJECTS = 1000000;
constexpr size_t MAX_LIVE = 20000;

// -1: make an object and append it to the live list; k >= 0: free live[k]
// (the last live object moves into its place). Ends with every object freed.
const std::vector<int32_t>& pattern() {
  static const std::vector<int32_t> ops = [] {
    std::vector<int32_t> out;
    std::mt19937 gen(27);
    size_t live = 0;
    int32_t made = 0;
    while (made < NUM_OBJECTS) {
      if (live == 0 || (live < MAX_LIVE && gen() % 100 < 55)) {
        out.push_back(-1);
        live++;
        made++;
      } else {
        out.push_back(static_cast<int32_t>(gen() % live));
        live--;
      }
    }
    while (live > 0) out.push_back(static_cast<int32_t>(--live));
    return out;
  }();
  return ops;
}

template <typename Make, typename Free>
void run(benchmark::State& state, Make make, Free release) {
  const std::vector<int32_t>& ops = pattern();
  std::vector<Item*> live;
  live.reserve(MAX_LIVE);
  for (auto _ : state) {
    for (int32_t op : ops) {
      if (op < 0) {
        Item* item = make();
        item->value[0] = op;
        live.push_back(item);
      } else {
        Item* item = live[static_cast<size_t>(op)];
        live[static_cast<size_t>(op)] = live.back();
        live.pop_back();
        benchmark::DoNotOptimize(item->value[0]);
        release(item);
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * NUM_OBJECTS);
}

void BM_PoolNewDelete(benchmark::State& state) {
  run(
      state, [] { return new Item; }, [](Item* item) { delete item; });
}
BENCHMARK(BM_PoolNewDelete)->Unit(benchmark::kMillisecond);

void BM_MallocFree(benchmark::State& state) {
  run(
      state, [] { return static_cast<Item*>(std::malloc(sizeof(Item))); },
      [](Item* item) { std::free(item); });
}
BENCHMARK(BM_MallocFree)->Unit(benchmark::kMillisecond);

}  // namespace
