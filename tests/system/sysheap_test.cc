// SysHeap: address order, growth and shrinking of the array, extraction,
// search, clearing, debug lines and the reports.
#include "SysHeap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TestHelpers.h"

namespace {

void* addr(uintptr_t a) { return reinterpret_cast<void*>(a); }

// Delivers every entry by extractMax, largest first.
std::vector<uintptr_t> drain(SysHeap& heap) {
  std::vector<uintptr_t> out;
  void* p = nullptr;
  while (heap.length() > 0 && heap.extractMax(p)) out.push_back(reinterpret_cast<uintptr_t>(p));
  return out;
}

// The console wraps lines at 79 columns, continuing with ">"; the report
// texts are checked with the breaks taken out.
bool isHeap(const SysHeap& heap) {
  for (int32_t i = 1; i < heap.length(); i++) {
    auto child = reinterpret_cast<uintptr_t>(heap.getEntry(i));
    auto parent = reinterpret_cast<uintptr_t>(heap.getEntry((i + 1) / 2 - 1));
    if (child > parent) return false;
  }
  return true;
}

}  // namespace

TEST(SysHeap, ArrayGrowsTenTwentyForty) {
  SysHeap heap;
  EXPECT_EQ(heap.getCapacity(), 0);
  const struct {
    int inserts;
    int32_t capacity;
  } steps[] = {{1, 10}, {9, 10}, {1, 20}, {9, 20}, {1, 40}};
  uintptr_t next = 0x1000;
  for (const auto& s : steps) {
    for (int i = 0; i < s.inserts; i++) heap.insert(addr(next += 0x10));
    EXPECT_EQ(heap.getCapacity(), s.capacity) << "after " << heap.length() << " inserts";
  }
  EXPECT_EQ(heap.length(), 21);
  EXPECT_TRUE(isHeap(heap));
}

TEST(SysHeap, LargestAddressFirstThenWarningWhenEmpty) {
  ChildResult r = runInChild([] {
    SysHeap heap;
    heap.insert(addr(0x1000));
    heap.insert(addr(0x3000));
    heap.insert(addr(0x2000));
    if (heap.getEntry(0) != addr(0x3000)) std::exit(3);
    for (uintptr_t expected : {0x3000, 0x2000, 0x1000}) {
      void* p = nullptr;
      if (!heap.extractMax(p) || p != addr(expected)) std::exit(4);
    }
    void* p = addr(0x55);
    if (heap.extractMax(p)) std::exit(5);
    if (p != addr(0x55)) std::exit(6);
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(
      printsExactly(r.out, errorLine("sh_01", "SysHeap", "extractMax", 1701, "Heap is empty")));
}

TEST(SysHeap, AddressesCompareUnsigned) {
  SysHeap heap;
  uintptr_t high = ~uintptr_t{0} - 0xF;
  heap.insert(addr(0x10));
  heap.insert(addr(high));
  heap.insert(addr(0x20));
  EXPECT_EQ(drain(heap), (std::vector<uintptr_t>{high, 0x20, 0x10}));
}

TEST(SysHeap, ExtractLastOnlyShortens) {
  SysHeap heap;
  for (uintptr_t a : {0x3000, 0x2000, 0x1000}) heap.insert(addr(a));
  ASSERT_EQ(heap.getEntry(2), addr(0x1000));
  EXPECT_TRUE(heap.extract(addr(0x1000)));
  EXPECT_EQ(heap.length(), 2);
  EXPECT_EQ(heap.getEntry(0), addr(0x3000));
  EXPECT_EQ(heap.getEntry(1), addr(0x2000));
}

TEST(SysHeap, ExtractTopMovesLastUpAndSiftsDown) {
  SysHeap heap;
  for (uintptr_t a : {0x1000, 0x3000, 0x2000}) heap.insert(addr(a));
  // Layout 0x3000, 0x1000, 0x2000: the last entry replaces the top and stays.
  ASSERT_EQ(heap.getEntry(1), addr(0x1000));
  EXPECT_TRUE(heap.extract(addr(0x3000)));
  EXPECT_EQ(heap.length(), 2);
  EXPECT_EQ(heap.getEntry(0), addr(0x2000));
  EXPECT_EQ(heap.getEntry(1), addr(0x1000));

  // Layout 0x3000, 0x2000, 0x1000: the moved entry sinks below 0x2000.
  SysHeap other;
  for (uintptr_t a : {0x3000, 0x2000, 0x1000}) other.insert(addr(a));
  EXPECT_TRUE(other.extract(nullptr, 0));
  EXPECT_EQ(other.getEntry(0), addr(0x2000));
  EXPECT_EQ(other.getEntry(1), addr(0x1000));
}

// Removing from the middle of a deep heap must keep the largest at the top:
// the entry moved into the hole can belong several levels higher up.
TEST(SysHeap, MiddleRemovalKeepsHeapOrder) {
  SysHeap heap;
  // Left subtree small, right subtree large: the last entry (right side) is
  // larger than everything on the left.
  for (uintptr_t a : {0x1000, 0x100, 0x900, 0x10, 0x20, 0x800, 0x700, 0x1, 0x2, 0x3, 0x4, 0x600})
    heap.insert(addr(a));
  ASSERT_TRUE(isHeap(heap));
  int32_t deep = heap.find(addr(0x1));
  ASSERT_GE(deep, 7);
  EXPECT_TRUE(heap.extract(addr(0x1)));
  EXPECT_TRUE(isHeap(heap));

  std::mt19937 gen(27);
  for (int round = 0; round < 200; round++) {
    SysHeap h;
    std::vector<uintptr_t> live;
    for (int i = 0; i < 60; i++) {
      uintptr_t a = (gen() % 100000 + 1) * 16;
      if (std::find(live.begin(), live.end(), a) != live.end()) continue;
      h.insert(addr(a));
      live.push_back(a);
    }
    for (int i = 0; i < 25; i++) {
      size_t k = gen() % live.size();
      ASSERT_TRUE(h.extract(addr(live[k])));
      live.erase(live.begin() + static_cast<long>(k));
      ASSERT_TRUE(isHeap(h)) << "round " << round;
    }
    std::sort(live.rbegin(), live.rend());
    EXPECT_EQ(drain(h), live);
  }
}

TEST(SysHeap, ExtractMissingAddressWarnsAndLeavesHeap) {
  ChildResult r = runInChild([] {
    SysHeap heap;
    for (uintptr_t a : {0x1000, 0x3000, 0x2000}) heap.insert(addr(a));
    if (heap.extract(addr(0x2500))) std::exit(3);
    if (heap.length() != 3 || heap.getEntry(0) != addr(0x3000)) std::exit(4);
    SysHeap empty;
    if (empty.extract(addr(0x10))) std::exit(5);
    if (heap.extract(nullptr, 3) || heap.extract(nullptr, -1)) std::exit(6);
  });
  EXPECT_EQ(r.status, 0);
  std::string expected =
      errorLine("sh_01", "SysHeap", "extract", 1702,
                "Attempt to extract pointer which is not on heap") +
      errorLine("sh_01", "SysHeap", "extract", 1701, "Heap is empty") +
      errorLine("sh_01", "SysHeap", "extract", 1700, "SysHeap class general error") +
      errorLine("sh_01", "SysHeap", "extract", 1700, "SysHeap class general error");
  EXPECT_TRUE(printsExactly(r.out, expected));
}

TEST(SysHeap, FindSearchesTheSubtree) {
  SysHeap heap;
  for (uintptr_t a : {0x7000, 0x6000, 0x5000, 0x4000, 0x3000}) heap.insert(addr(a));
  // Layout: 0x7000 | 0x6000 0x5000 | 0x4000 0x3000
  EXPECT_EQ(heap.find(addr(0x7000)), 0);
  EXPECT_EQ(heap.find(addr(0x3000)), 4);
  EXPECT_EQ(heap.find(addr(0x3000), 1), 4);
  EXPECT_EQ(heap.find(addr(0x3000), 2), -1);
  EXPECT_EQ(heap.find(addr(0x5000), 1), -1);
  EXPECT_EQ(heap.find(addr(0x1234)), -1);
  EXPECT_EQ(heap.find(addr(0x7000), 9), -1);
}

TEST(SysHeap, ClearModes) {
  SysHeap heap;
  for (int i = 1; i <= 21; i++) heap.insert(addr(0x100 * i));
  ASSERT_EQ(heap.getCapacity(), 40);
  heap.setGrow(3);
  EXPECT_TRUE(heap.clear(Integral::RESET));
  EXPECT_EQ(heap.length(), 0);
  EXPECT_EQ(heap.getCapacity(), 13);  // one step down by the factor then in use
  EXPECT_EQ(heap.getGrow(), 2);

  for (int i = 1; i <= 5; i++) heap.insert(addr(0x100 * i));
  EXPECT_TRUE(heap.clear(Integral::RETAIN));
  EXPECT_EQ(heap.getCapacity(), 6);

  heap.insert(addr(0x100));
  EXPECT_TRUE(heap.clear(Integral::RELEASE));
  EXPECT_EQ(heap.getCapacity(), 0);
  EXPECT_EQ(heap.length(), 0);

  // An unknown mode leaves the entries but still resets the factor.
  heap.insert(addr(0x100));
  heap.setGrow(4);
  EXPECT_TRUE(heap.clear(static_cast<Integral::CMODE>(9)));
  EXPECT_EQ(heap.length(), 1);
  EXPECT_EQ(heap.getGrow(), 2);
}

TEST(SysHeap, ClearResetOnFortyLeavesTwenty) {
  SysHeap heap;
  for (int i = 1; i <= 21; i++) heap.insert(addr(0x100 * i));
  ASSERT_EQ(heap.getCapacity(), 40);
  heap.clear(Integral::RESET);
  EXPECT_EQ(heap.getCapacity(), 20);
  EXPECT_EQ(heap.length(), 0);
}

// The leak checker of the sanitizer build sees any block not freed.
TEST(SysHeap, ClearFreeFreesTheEntries) {
  SysHeap heap;
  for (int i = 0; i < 12; i++) heap.insert(std::malloc(32));
  heap.insert(nullptr);
  EXPECT_TRUE(heap.clear(Integral::FREE));
  EXPECT_EQ(heap.length(), 0);
  EXPECT_EQ(heap.getCapacity(), 0);
}

TEST(SysHeap, LengthAndCapacity) {
  SysHeap heap;
  for (int i = 1; i <= 10; i++) heap.insert(addr(0x10 * i));
  heap.insert(addr(0x1000));
  ASSERT_EQ(heap.getCapacity(), 20);
  ASSERT_EQ(heap.length(), 11);
  heap.setLength(10);
  EXPECT_EQ(heap.getCapacity(), 20);
  EXPECT_TRUE(heap.setLength(3));
  EXPECT_EQ(heap.length(), 3);
  EXPECT_EQ(heap.getCapacity(), 10);
  EXPECT_EQ(heap.getEntry(0), addr(0x1000));

  // Growth by setLength fills the new entries with null.
  EXPECT_TRUE(heap.setLength(12));
  EXPECT_EQ(heap.getCapacity(), 20);
  for (int32_t i = 3; i < 12; i++) EXPECT_EQ(heap.getEntry(i), nullptr);

  // A capacity below the count drops the entries beyond it.
  EXPECT_TRUE(heap.setCapacity(2));
  EXPECT_EQ(heap.length(), 2);
  EXPECT_EQ(heap.getEntry(0), addr(0x1000));
  EXPECT_TRUE(heap.setCapacity(0));
  EXPECT_EQ(heap.length(), 0);
}

TEST(SysHeap, GrowFactor) {
  SysHeap heap;
  EXPECT_TRUE(heap.setGrow(3));
  for (int i = 1; i <= 11; i++) heap.insert(addr(0x10 * i));
  EXPECT_EQ(heap.getCapacity(), 30);
}

// Extreme arguments stay defined: an index far past the entries has nothing
// below it, and a huge factor only means the array is not shrunk in steps.
TEST(SysHeap, HugeIndexAndFactor) {
  SysHeap heap;
  for (uintptr_t a : {0x1000, 0x3000, 0x2000}) heap.insert(addr(a));
  EXPECT_TRUE(heap.heapify(INT32_MAX));
  EXPECT_TRUE(heap.heapify(2));
  EXPECT_EQ(heap.find(addr(0x1000), INT32_MAX), -1);
  EXPECT_TRUE(isHeap(heap));

  EXPECT_TRUE(heap.setGrow(INT32_MAX));
  EXPECT_TRUE(heap.setLength(1));  // 1 > 10 / (2 * factor): only the count drops
  EXPECT_EQ(heap.length(), 1);
  EXPECT_EQ(heap.getCapacity(), 10);
  EXPECT_TRUE(heap.setLength(0));  // 0 is not above it: one step down to 10 / factor
  EXPECT_EQ(heap.getCapacity(), 0);
}

TEST(SysHeap, EqMeansSameStorage) {
  SysHeap a;
  SysHeap b;
  EXPECT_TRUE(a.eq(b));  // both without an array
  a.insert(addr(0x10));
  b.insert(addr(0x10));
  EXPECT_FALSE(a.eq(b));  // equal contents, different arrays
  EXPECT_TRUE(a.eq(a));
}

TEST(SysHeap, BuildMakesAHeap) {
  SysHeap heap;
  heap.setLength(6);  // six null entries
  EXPECT_TRUE(heap.build());
  EXPECT_TRUE(isHeap(heap));
  EXPECT_STREQ(static_cast<wchar_t*>(SysHeap::name()), L"SysHeap");
}

TEST(SysHeap, DebugLines) {
  ChildResult r = runInChild([] {
    SysHeap heap;
    heap.insert(addr(0x1000));
    heap.insert(addr(0x2a0));
    heap.debug(L"brief");
    SysHeap::debug_level_d = Integral::ALL;
    heap.debug(L"all");
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "<SysHeap::brief> num_elements_d = 2\n"
            "<SysHeap::brief> capacity_d = 10\n"
            "<SysHeap::brief> grow_factor_d = 2\n"
            "<SysHeap::all> data_d[0] = 0x1000\n"
            "<SysHeap::all> data_d[1] = 0x2a0\n"
            "<SysHeap::all> num_elements_d = 2\n"
            "<SysHeap::all> capacity_d = 10\n"
            "<SysHeap::all> grow_factor_d = 2\n");
}

TEST(SysHeap, FatalReports) {
  const struct {
    const char* unit;
    const char* method;
    int code;
    const char* message;
    std::function<void(SysHeap&)> body;
  } cases[] = {
      {"sh_01", "find", 52, "Invalid argument", [](SysHeap& h) { h.find(addr(0x10), -1); }},
      {"sh_01", "find", 1701, "Heap is empty", [](SysHeap& h) { h.find(addr(0x10)); }},
      {"sh_03", "parent", 1700, "SysHeap class general error",
       [](SysHeap& h) {
         h.insert(addr(0x10));
         h.bubbleUp(-1);
       }},
      {"sh_04", "setLength", 52, "Invalid argument", [](SysHeap& h) { h.setLength(-1); }},
      {"sh_04", "setCapacity", 52, "Invalid argument", [](SysHeap& h) { h.setCapacity(-1); }},
      {"sh_04", "setGrow", 52, "Invalid argument", [](SysHeap& h) { h.setGrow(1); }},
  };
  for (const auto& c : cases) {
    ChildResult r = runInChild([&] {
      SysHeap heap;
      c.body(heap);
    });
    EXPECT_TRUE(endsFatally(r, fatalReport(c.unit, "SysHeap", c.method, c.code, c.message)));
  }
}
