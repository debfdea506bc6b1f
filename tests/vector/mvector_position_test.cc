// MVector positioning (move, shift, concat, deleteRange, setRange) over the
// nine instances.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChildProcess.h"
#include "MVector.h"
#include "TestHelpers.h"
#include "mvector_support.h"

namespace {

// Each TYPED_TEST below runs once per type in Instances, which supplies the Vec and Integral
// aliases used in the bodies.
template <typename I>
class MVectorPosition : public ::testing::Test {};
TYPED_TEST_SUITE(MVectorPosition, Instances);

// The vector 0, 1, ..., n - 1.
template <typename Vec>
Vec upTo(int32_t n) {
  Vec v(n);
  for (int32_t i = 0; i < n; i++) v(i) = i;
  return v;
}

TYPED_TEST(MVectorPosition, Move) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  Vec v(5), source;
  fill(source, {40, 41, 42, 43, 44});
  // Copies source elements 1 to 4 into the same positions, so v(0) keeps its 0; the next call then
  // overwrites positions 0 and 1 with 41 and 42.
  EXPECT_TRUE(v.move(source, 4, 1, 1));
  EXPECT_EQ(elements(v), values<T>({0, 41, 42, 43, 44}));
  EXPECT_TRUE(v.move(source, 2, 1, 0));
  EXPECT_EQ(elements(v), values<T>({41, 42, 42, 43, 44}));
  EXPECT_EQ(elements(source), values<T>({40, 41, 42, 43, 44}));

  struct Case {
    int32_t count, source_offset, offset;
    std::initializer_list<long double> expected;
  };
  // Each case moves from s = {7, 8} into t = {1, 2, 3}. If offset + count is past t's end, t grows
  // to that length, e.g. 1 + 3 = 4 in the first case, and positions with no source element become
  // 0. A source offset past s's end is accepted.
  const Case cases[] = {
      {3, 1, 1, {1, 8, 0, 0}},     // grown by one; no source element for the last two
      {3, 2, 1, {1, 0, 0, 0}},     // nothing left in the source
      {3, 5, 1, {1, 0, 0, 0}},     //
      {2, 0, 3, {1, 2, 3, 7, 8}},  // at the length: appends
      {-1, 0, 1, {1, 2, 3}},       // a negative count changes nothing
      {0, 9, 3, {1, 2, 3}},        //
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " " << c.source_offset << " " << c.offset);
    Vec t, s;
    fill(t, {1, 2, 3});
    fill(s, {7, 8});
    EXPECT_TRUE(t.move(s, c.count, c.source_offset, c.offset));
    EXPECT_EQ(elements(t), values<T>(c.expected));
  }
}

TYPED_TEST(MVectorPosition, MoveWithinOneVector) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  Vec v;
  fill(v, {1, 2, 3, 4, 5});
  EXPECT_TRUE(v.move(v, 3, 2, 0));
  EXPECT_EQ(elements(v), values<T>({3, 4, 5, 4, 5}));
  // Towards higher positions over an overlapping block, as from a copy.
  fill(v, {1, 2, 3, 4, 5});
  // A plain front-to-back element loop would reread positions it had already overwritten, giving
  // 1, 2, 1, 2, 1.
  EXPECT_TRUE(v.move(v, 3, 0, 2));
  EXPECT_EQ(elements(v), values<T>({1, 2, 1, 2, 3}));
  // Growing the vector first: the source is read from the grown storage.
  fill(v, {1, 2, 3});
  // Offset 2 plus count 3 grows v from 3 to 5, yet source positions 0 to 2 still read as 1, 2, 3.
  EXPECT_TRUE(v.move(v, 3, 0, 2));
  EXPECT_EQ(elements(v), values<T>({1, 2, 1, 2, 3}));
}

TYPED_TEST(MVectorPosition, MoveRefusesBadOffsets) {
  using Vec = typename TypeParam::Vec;
  struct Case {
    int32_t count, source_offset, offset;
  };
  // With t of length 3: a negative source offset, a negative offset, an offset one past t's length
  // (refused even for count 0), and INT32_MAX added to offset 3, which overflows int32_t.
  const Case cases[] = {{1, -1, 0}, {1, 0, -1}, {1, 0, 4}, {0, 0, 4}, {INT32_MAX, 0, 3}};
  for (const auto& c : cases) {
    expectFatal(
        [&] {
          Vec t(3), s(2);
          t.move(s, c.count, c.source_offset, c.offset);
        },
        fatalReport("mvec_09", "MVector", "move", 52, "Invalid argument"));
  }
}

TYPED_TEST(MVectorPosition, Shift) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  Vec v;
  fill(v, {43, 43, 0, 0, 0});
  // Positive places move elements towards higher positions and zero the vacated front, while the
  // length stays 5.
  EXPECT_TRUE(v.shift(2));
  EXPECT_EQ(elements(v), values<T>({0, 0, 43, 43, 0}));
  EXPECT_TRUE(v.shift(-1));
  EXPECT_EQ(elements(v), values<T>({0, 43, 43, 0, 0}));
  EXPECT_TRUE(v.shift(0));
  EXPECT_EQ(elements(v), values<T>({0, 43, 43, 0, 0}));
  // Any magnitude reaching the length clears every element, INT32_MIN included, whose negation
  // does not fit in int32_t.
  for (int32_t places : {5, -5, 6, -6, INT32_MAX, INT32_MIN}) {
    SCOPED_TRACE(places);
    fill(v, {1, 2, 3, 4, 5});
    EXPECT_TRUE(v.shift(places));
    EXPECT_EQ(elements(v), values<T>({0, 0, 0, 0, 0}));
  }
}

TYPED_TEST(MVectorPosition, ShiftFromASource) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  struct Case {
    int32_t places;
    std::initializer_list<long double> expected;
  };
  const Case cases[] = {
      {2, {0, 0, 1, 2, 3}}, {-2, {3, 4, 5, 0, 0}}, {0, {1, 2, 3, 4, 5}}, {7, {0, 0, 0, 0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.places);
    // Targets shorter and longer than the source both end with the source's length of 5, and self
    // shifts from itself.
    Vec source, shorter(2), longer(9), self;
    fill(source, {1, 2, 3, 4, 5});
    fill(self, {1, 2, 3, 4, 5});
    EXPECT_TRUE(shorter.shift(source, c.places));
    EXPECT_TRUE(longer.shift(source, c.places));
    EXPECT_TRUE(self.shift(self, c.places));
    EXPECT_EQ(elements(shorter), values<T>(c.expected));
    EXPECT_EQ(elements(longer), values<T>(c.expected));
    EXPECT_EQ(elements(self), values<T>(c.expected));
    EXPECT_EQ(elements(source), values<T>({1, 2, 3, 4, 5}));
  }
}

TYPED_TEST(MVectorPosition, Concat) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  Vec v, w, empty;
  fill(v, {0, 0});
  fill(w, {40, 41, 42});
  EXPECT_TRUE(v.concat(w));
  EXPECT_EQ(elements(v), values<T>({0, 0, 40, 41, 42}));
  EXPECT_TRUE(v.concat(empty));
  EXPECT_EQ(elements(v), values<T>({0, 0, 40, 41, 42}));
  fill(v, {1, 2});
  EXPECT_TRUE(v.concat(v));
  EXPECT_EQ(elements(v), values<T>({1, 2, 1, 2}));

  Vec first, second, target;
  fill(first, {1, 2});
  fill(second, {3});
  fill(target, {9, 9, 9, 9, 9, 9});
  // The two-source form replaces the target's six 9s with first then second. The next call reuses
  // the vector named empty, which is still empty here.
  EXPECT_TRUE(target.concat(first, second));
  EXPECT_EQ(elements(target), values<T>({1, 2, 3}));
  EXPECT_TRUE(empty.concat(first, second));
  EXPECT_EQ(elements(empty), values<T>({1, 2, 3}));
  EXPECT_EQ(elements(first), values<T>({1, 2}));
  EXPECT_EQ(elements(second), values<T>({3}));
}

TYPED_TEST(MVectorPosition, ConcatIntoOneOfItsSources) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  Vec first, second;
  fill(first, {1, 2});
  fill(second, {3});
  EXPECT_TRUE(first.concat(first, second));
  EXPECT_EQ(elements(first), values<T>({1, 2, 3}));
  fill(first, {1, 2});
  // second is both the target and the later source, yet its original 3 still lands after 1 and 2.
  EXPECT_TRUE(second.concat(first, second));
  EXPECT_EQ(elements(second), values<T>({1, 2, 3}));
  fill(first, {1, 2});
  EXPECT_TRUE(first.concat(first, first));
  EXPECT_EQ(elements(first), values<T>({1, 2, 1, 2}));
}

TYPED_TEST(MVectorPosition, DeleteRange) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  struct Case {
    int32_t offset, count;
    std::initializer_list<long double> expected;
  };
  // Ranges of 0..9; {6, 4} ends exactly at the length, and a count of 0 is accepted even at offset
  // 50.
  const Case cases[] = {
      {0, 3, {3, 4, 5, 6, 7, 8, 9}},
      {2, 3, {0, 1, 5, 6, 7, 8, 9}},
      {6, 4, {0, 1, 2, 3, 4, 5}},
      {50, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << " " << c.count);
    Vec v = upTo<Vec>(10);
    EXPECT_TRUE(v.deleteRange(c.offset, c.count));
    EXPECT_EQ(elements(v), values<T>(c.expected));
    const Vec source = upTo<Vec>(10);
    Vec target;
    fill(target, {9, 9, 9});
    // Target becomes the source minus the range, replacing its own 9s, while source stays as it
    // was.
    EXPECT_TRUE(target.deleteRange(source, c.offset, c.count));
    // Skipped for count 0, since then target keeps 9, 9, 9, as the check after the loop shows.
    if (c.count != 0) {
      EXPECT_EQ(elements(target), values<T>(c.expected));
    }
    EXPECT_TRUE(source.eq(upTo<Vec>(10)));
  }
  // A count of 0 leaves even a separate target untouched.
  Vec target;
  fill(target, {9, 9, 9});
  EXPECT_TRUE(target.deleteRange(upTo<Vec>(10), 2, 0));
  EXPECT_EQ(elements(target), values<T>({9, 9, 9}));
}

TYPED_TEST(MVectorPosition, DeleteRangeRefusesBadRanges) {
  using Vec = typename TypeParam::Vec;
  struct Case {
    int32_t offset, count;
  };
  // Against length 10: a range ending at 11, a range starting at the length, a negative offset, a
  // negative count (which move accepts) and an int32_t overflow.
  const Case cases[] = {{7, 4}, {10, 1}, {-1, 1}, {2, -1}, {1, INT32_MAX}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << " " << c.count);
    expectFatal([&] { upTo<Vec>(10).deleteRange(c.offset, c.count); },
                fatalReport("mvec_09", "MVector", "deleteRange", 52, "Invalid argument"));
    expectFatal([&] { Vec().deleteRange(upTo<Vec>(10), c.offset, c.count); },
                fatalReport("mvec_09", "MVector", "deleteRange", 52, "Invalid argument"));
  }
}

TYPED_TEST(MVectorPosition, SetRange) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  struct Case {
    int32_t offset, count;
    std::initializer_list<long double> expected;
  };
  // Positions offset to offset + count - 1 become 7. A count of 0 changes nothing for any offset,
  // even a negative one.
  const Case cases[] = {
      {0, 3, {7, 7, 7, 3, 4, 5}}, {2, 3, {0, 1, 7, 7, 7, 5}},  {5, 1, {0, 1, 2, 3, 4, 7}},
      {9, 0, {0, 1, 2, 3, 4, 5}}, {-4, 0, {0, 1, 2, 3, 4, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << " " << c.count);
    Vec v = upTo<Vec>(6);
    EXPECT_TRUE(v.setRange(c.offset, c.count, T(7)));
    EXPECT_EQ(elements(v), values<T>(c.expected));
  }
  // With a nonzero count: an offset at the length 6, a range ending at 7, a negative offset, and a
  // negative count.
  for (const auto& c : std::vector<std::pair<int32_t, int32_t>>{{6, 1}, {4, 3}, {-1, 1}, {0, -1}}) {
    expectFatal([&] { upTo<Vec>(6).setRange(c.first, c.second, T(7)); },
                fatalReport("mvec_09", "MVector", "setRange", 52, "Invalid argument"));
  }
}

}  // namespace
