// String and Boolean objects made with new: the class pools against the
// system heap doing the same work (the same text copied into a new object of
// the same size), in batches of live objects freed in order. A copy's text
// buffer comes from the system heap either way; with pooled objects nothing
// small lies between the freed buffers, so glibc may trim the heap's top on
// every batch (compare GLIBC_TUNABLES=glibc.malloc.trim_threshold=1000000000).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Boolean.h"
#include "String.h"

namespace {

constexpr int32_t BATCH = 4096;

// A SysString-sized object from the system heap: String without its pool.
struct HeapText : SysString {
  explicit HeapText(const SysString& text) : SysString(text) {}
};
struct HeapFlag {
  bool value_d = false;
};

template <typename T, typename Make>
void run(benchmark::State& state, Make make) {
  std::vector<T*> live(BATCH);
  for (auto _ : state) {
    for (T*& p : live) p = make();
    benchmark::ClobberMemory();
    for (T* p : live) delete p;
  }
  state.SetItemsProcessed(state.iterations() * BATCH);
}

const String& text() {
  static const String t(L"a record text of forty characters, say..");
  return t;
}

void BM_StringPoolNewCopy(benchmark::State& state) {
  run<String>(state, [] { return new String(text()); });
}
BENCHMARK(BM_StringPoolNewCopy);

void BM_StringHeapNewCopy(benchmark::State& state) {
  run<HeapText>(state, [] { return new HeapText(text()); });
}
BENCHMARK(BM_StringHeapNewCopy);

void BM_StringPoolNewEmpty(benchmark::State& state) {
  run<String>(state, [] { return new String; });
}
BENCHMARK(BM_StringPoolNewEmpty);

void BM_StringHeapNewEmpty(benchmark::State& state) {
  run<HeapText>(state, [] { return new HeapText(String::getEmptyString()); });
}
BENCHMARK(BM_StringHeapNewEmpty);

void BM_BooleanPoolNew(benchmark::State& state) {
  run<Boolean>(state, [] { return new Boolean(true); });
}
BENCHMARK(BM_BooleanPoolNew);

void BM_BooleanHeapNew(benchmark::State& state) {
  run<HeapFlag>(state, [] { return new HeapFlag{true}; });
}
BENCHMARK(BM_BooleanHeapNew);

}  // namespace
