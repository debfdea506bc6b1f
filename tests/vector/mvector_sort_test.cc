// MVector sorting, indexing, search and reordering over the nine instances,
// with the draws the sort takes from the global uniform generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "MVector.h"
#include "Random.h"
#include "TestHelpers.h"
#include "mvector_support.h"

namespace {

// Typed fixture with no members: each TYPED_TEST below runs once for every entry of Instances, and
// TypeParam supplies the vector type as Vec and its element type as Integral.
template <typename I>
class MVectorSort : public ::testing::Test {};
TYPED_TEST_SUITE(MVectorSort, Instances);

using Positions = MVector<Long, int32_t>;

// std::is_signed is true for float and double as well, so tests guarded by kSigned run on the real
// instances too.
template <typename T>
constexpr bool kSigned = std::is_signed_v<T>;

// Whether the global uniform generator stands `draws` values past `before`.
::testing::AssertionResult drewFromGlobal(Random before, int32_t draws) {
  // `before` is a copy taken by value, so advancing it here leaves the global generator untouched;
  // afterwards it should stand where the global does if exactly `draws` values were taken.
  for (int32_t i = 0; i < draws; i++) before.compute();
  // The global is copied again so that the comparing draw below does not advance it either.
  Random now = Random::GLOBAL_UNIFORM;
  // One matching next value is taken as proof that both generators are in the same state.
  if (now.compute() == before.compute()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "not " << draws << " draws";
}

// `n` values drawn uniformly over the element type from a seeded generator.
template <typename Vec>
Vec randomValues(int32_t n, int32_t seed) {
  // The seed fixes the values, so a second call with the same n and seed rebuilds an identical
  // vector; the tests use this to check that a source was left unchanged.
  Vec v(n);
  Random generator(seed);
  v.rand(generator);
  return v;
}

// Builds an index vector from a brace list, e.g. {1, 2, 4, 0, 3} gives p(0) = 1 through p(4) = 3,
// for use with reorder.
Positions positions(std::initializer_list<int32_t> list) {
  Positions p(static_cast<int32_t>(list.size()));
  int32_t k = 0;
  for (int32_t x : list) p(k++) = x;
  return p;
}

// ---- sort ----

TYPED_TEST(MVectorSort, NothingToSortDrawsNothing) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  // Snapshot taken before any call, so the final check covers the two sorts and the index
  // together.
  const Random before = Random::GLOBAL_UNIFORM;
  Vec empty, one;
  fill(one, {7});
  EXPECT_TRUE(empty.sort(Integral::ASCENDING));
  EXPECT_TRUE(one.sort(Integral::DESCENDING));
  Positions index;
  // Indexing an empty vector succeeds and leaves the index empty too.
  EXPECT_TRUE(empty.index(index));
  EXPECT_EQ(index.length(), 0);
  EXPECT_EQ(elements(one), values<T>({7}));
  EXPECT_TRUE(drewFromGlobal(before, 0));
}

// Every partition splits a range into two non-empty parts (the generator's
// values lie below 1), so n elements take n - 1 draws, sorted or indexed.
TYPED_TEST(MVectorSort, OneDrawPerPartitionedRange) {
  using Vec = typename TypeParam::Vec;
  // n doubles as the seed, so each size sorts its own values.
  for (int32_t n : {2, 3, 11, 1000}) {
    SCOPED_TRACE(n);
    Vec v = randomValues<Vec>(n, n);
    // The snapshot is retaken before each call so that each call's draws are counted on their own.
    Random before = Random::GLOBAL_UNIFORM;
    Positions index;
    EXPECT_TRUE(v.index(index));
    EXPECT_TRUE(drewFromGlobal(before, n - 1));
    before = Random::GLOBAL_UNIFORM;
    EXPECT_TRUE(v.sort(Integral::DESCENDING));
    EXPECT_TRUE(drewFromGlobal(before, n - 1));
    // A fresh vector is all zeros: equal values still cost n - 1 draws.
    Vec same(n);
    before = Random::GLOBAL_UNIFORM;
    EXPECT_TRUE(same.sort(Integral::ASCENDING));
    EXPECT_TRUE(drewFromGlobal(before, n - 1));
  }
}

TYPED_TEST(MVectorSort, RandomValuesInBothOrders) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  const Vec source = randomValues<Vec>(1000, 27);
  std::vector<T> ascending = elements(source);
  std::sort(ascending.begin(), ascending.end());
  // The descending reference is the ascending one reversed.
  std::vector<T> descending(ascending.rbegin(), ascending.rend());

  Vec v(source);
  EXPECT_TRUE(v.sort(Integral::ASCENDING));
  EXPECT_EQ(elements(v), ascending);
  EXPECT_TRUE(v.sort(Integral::DESCENDING));
  EXPECT_EQ(elements(v), descending);
  // Any order other than DESCENDING sorts ascending.
  EXPECT_TRUE(v.sort(static_cast<Integral::ORDER>(7)));
  EXPECT_EQ(elements(v), ascending);

  // The target takes the source's length whatever it had: 3 grows to 1000 and 2000 shrinks to
  // 1000.
  Vec shorter(3), longer(2000);
  EXPECT_TRUE(shorter.sort(source, Integral::DESCENDING));
  EXPECT_TRUE(longer.sort(source, Integral::ASCENDING));
  EXPECT_EQ(elements(shorter), descending);
  EXPECT_EQ(elements(longer), ascending);
  // Sorting from a source leaves the source as generated.
  EXPECT_TRUE(source.eq(randomValues<Vec>(1000, 27)));
}

// Elements compare by their own type: the unsigned types as unsigned.
TYPED_TEST(MVectorSort, OrderOfTheElementType) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  // lowest() rather than min(), so the real types get their most negative value instead of the
  // smallest positive one.
  const T top = std::numeric_limits<T>::max();
  const T bottom = std::numeric_limits<T>::lowest();
  Vec v;
  v.assign(5, T(0));
  v(0) = T(3);
  v(1) = top;
  v(2) = bottom;
  v(3) = T(kSigned<T> ? -1 : 1);
  EXPECT_TRUE(v.sort(Integral::ASCENDING));
  // Signed: 3, max, lowest, -1, 0 sorts to lowest, -1, 0, 3, max. Unsigned: 3, max, 0, 1, 0 sorts
  // to 0, 0, 1, 3, max.
  std::vector<T> expected = {bottom, T(kSigned<T> ? -1 : 0), T(kSigned<T> ? 0 : 1), T(3), top};
  EXPECT_EQ(elements(v), expected);
}

TEST(MVectorSortBytes, BytesAndUllongsSortUnsigned) {
  MVector<Byte, uint8_t> b;
  fill(b, {200, 3, 255, 0, 128, 127});
  EXPECT_TRUE(b.sort(Integral::DESCENDING));
  EXPECT_EQ(elements(b), (std::vector<uint8_t>{255, 200, 128, 127, 3, 0}));
  MVector<Ullong, uint64_t> u;
  u.assign(3, UINT64_MAX);
  // 2^63 lands between 1 and UINT64_MAX only when compared as unsigned; read as signed it would
  // sort first.
  u(1) = uint64_t(1) << 63;
  u(2) = 1;
  EXPECT_TRUE(u.sort(Integral::ASCENDING));
  EXPECT_EQ(elements(u), (std::vector<uint64_t>{1, uint64_t(1) << 63, UINT64_MAX}));
}

TYPED_TEST(MVectorSort, EqualElements) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  Vec v;
  v.assign(100, T(5));
  EXPECT_TRUE(v.sort(Integral::ASCENDING));
  EXPECT_TRUE(v.sort(Integral::DESCENDING));
  EXPECT_TRUE(v.eq(T(5)));
  EXPECT_EQ(v.length(), 100);
  Positions index;
  EXPECT_TRUE(v.index(index));
  // After sorting, the index must hold exactly 0 to 99, so equal keys still give each position
  // once.
  std::vector<int32_t> seen = elements(index);
  std::sort(seen.begin(), seen.end());
  for (int32_t k = 0; k < 100; k++) EXPECT_EQ(seen[k], k);
}

TYPED_TEST(MVectorSort, NotANumberStaysInsideTheVector) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  if constexpr (std::is_floating_point_v<T>) {
    Vec v = randomValues<Vec>(200, 3);
    // Every seventh position from 0 to 196 gets NaN: 29 of them.
    for (int32_t k = 0; k < 200; k += 7) v(k) = std::numeric_limits<T>::quiet_NaN();
    EXPECT_TRUE(v.sort(Integral::ASCENDING));
    EXPECT_TRUE(v.sort(Integral::DESCENDING));
    Positions index;
    EXPECT_TRUE(v.index(index));
    EXPECT_EQ(v.length(), 200);
    // NaN counts as not equal to 0, so the two counts together cover each of the 200 elements.
    EXPECT_EQ(v.numEqual(T(0)) + v.numNotEqual(T(0)), 200);
    int32_t nans = 0;
    for (int32_t k = 0; k < 200; k++) nans += std::isnan(T(v(k)));
    // All 29 NaNs survive both sorts and the index: none is lost or copied over another element.
    EXPECT_EQ(nans, 29);
  }
}

// ---- index and reorder ----

TYPED_TEST(MVectorSort, IndexThenReorderSorts) {
  using Vec = typename TypeParam::Vec;
  const Vec source = randomValues<Vec>(1000, 11);
  // A length-3 index is resized to the source's 1000.
  Positions index(3);
  EXPECT_TRUE(source.index(index));
  EXPECT_EQ(index.length(), 1000);
  EXPECT_TRUE(source.eq(randomValues<Vec>(1000, 11)));
  Vec reordered, sorted(source);
  // reordered starts empty and takes the index's length; output k is source(index(k)), so the
  // index lists source positions in ascending order of value.
  EXPECT_TRUE(reordered.reorder(source, index));
  EXPECT_TRUE(sorted.sort(Integral::ASCENDING));
  EXPECT_EQ(elements(reordered), elements(sorted));
}

TEST(MVectorSortIndex, ALongVectorIndexedIntoItself) {
  Positions v = positions({30, 10, 20});
  // The sorted order of 30, 10, 20 is positions 1, 2, 0; the result is right even though the index
  // overwrites its own keys.
  EXPECT_TRUE(v.index(v));
  EXPECT_EQ(elements(v), (std::vector<int32_t>{1, 2, 0}));
}

TYPED_TEST(MVectorSort, Reorder) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  Vec v;
  fill(v, {1, 3, 5, 7, 9});
  // Element k becomes the old element at index(k): positions 1, 2, 4, 0, 3 pick 3, 5, 9, 1, 7.
  EXPECT_TRUE(v.reorder(positions({1, 2, 4, 0, 3})));
  EXPECT_EQ(elements(v), values<T>({3, 5, 9, 1, 7}));
  // From a source, into the source itself, and with repeated positions.
  Vec source, target(7);
  fill(source, {1, 3, 5, 7, 9});
  // target had length 7 and ends with the index's 5.
  EXPECT_TRUE(target.reorder(source, positions({1, 2, 4, 0, 3})));
  EXPECT_EQ(elements(target), values<T>({3, 5, 9, 1, 7}));
  EXPECT_TRUE(source.reorder(source, positions({1, 2, 4, 0, 3})));
  EXPECT_EQ(elements(source), values<T>({3, 5, 9, 1, 7}));
  fill(source, {4, 5, 6});
  // Positions may repeat, so reorder need not be a permutation; target shrinks from 5 to 3.
  EXPECT_TRUE(target.reorder(source, positions({0, 0, 0})));
  EXPECT_EQ(elements(target), values<T>({4, 4, 4}));
}

TEST(MVectorSortIndex, ReorderedByItself) {
  Positions v = positions({2, 0, 1});
  // Each new v(k) is old v(old v(k)): v(0) = old v(2) = 1, v(1) = old v(0) = 2, v(2) = old v(1) =
  // 0.
  EXPECT_TRUE(v.reorder(v));
  EXPECT_EQ(elements(v), (std::vector<int32_t>{1, 2, 0}));
}

TYPED_TEST(MVectorSort, ReorderRefusals) {
  using Vec = typename TypeParam::Vec;
  expectFatal(
      [] {
        Vec v(3);
        // An index shorter than the vector ends the process with code 22001.
        v.reorder(positions({0, 1}));
      },
      fatalReport("mvec_10", "MVector", "reorder", 22001, "invalid length for operation"));
  expectFatal(
      [] {
        Vec t, s(3);
        // The index is checked against the source's length 3, not the empty target's.
        t.reorder(s, positions({0, 1, 2, 0}));
      },
      fatalReport("mvec_10", "MVector", "reorder", 22001, "invalid length for operation"));
  // -1 and 3 both fall outside positions 0 to 2 of a length-3 vector and give code 52 instead.
  for (int32_t bad : {-1, 3}) {
    expectFatal(
        [bad] {
          Vec v(3);
          v.reorder(positions({0, bad, 1}));
        },
        fatalReport("mvec_10", "MVector", "reorder", 52, "Invalid argument"));
  }
}

// ---- first and last ----

TYPED_TEST(MVectorSort, FirstAndLast) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  Vec v;
  // Value 3 sits at positions 1, 3 and 8; value 2 at 0, 7 and 9; value 20 at 2 only.
  fill(v, {2, 3, 20, 3, 15, 32, 6, 2, 3, 2, 7});
  struct Case {
    bool last;
    int value, start, expected;
  };
  // A start of -1, -2 or the length 11 makes first search from the beginning; last searches the
  // whole vector for -1 or 11, but finds nothing for -2. Other starts bound the search: first(3,
  // 4) gives 8, and last(2, 8) gives 7.
  const Case cases[] = {
      {false, 3, -1, 1}, {false, 3, 2, 3},  {false, 3, 4, 8},    {false, 3, 9, -1},
      {false, 3, 11, 1}, {false, 3, -2, 1}, {false, 99, -1, -1}, {true, 2, -1, 9},
      {true, 2, 8, 7},   {true, 2, 6, 0},   {true, 2, -2, -1},   {true, 2, 11, 9},
      {true, 20, 1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.last ? "last " : "first ") << c.value << " " << c.start);
    EXPECT_EQ(c.last ? v.last(T(c.value), c.start) : v.first(T(c.value), c.start), c.expected);
  }
  Vec empty;
  // An empty vector gives -1 for every start tried, including -1.
  for (int32_t start : {-1, 0, 3}) {
    EXPECT_EQ(empty.first(T(0), start), -1);
    EXPECT_EQ(empty.last(T(0), start), -1);
  }
}

}  // namespace
