// MVector pow with one exponent, the extremes and memSize over the nine
// instances.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ChildProcess.h"
#include "MVector.h"
#include "TestHelpers.h"
#include "mvector_support.h"

namespace {

// Empty fixture; the typed suite runs each test once for every instance in Instances, each
// instance supplying Vec, Integral and Scalar.
template <typename I>
class MVectorExtremes : public ::testing::Test {};
TYPED_TEST_SUITE(MVectorExtremes, Instances);

template <typename T>
constexpr bool kSigned = std::is_signed_v<T>;
template <typename T>
constexpr bool kReal = std::is_floating_point_v<T>;

// The four extremes of a vector with their positions, and the forms without
// a position giving the same values.
template <typename Vec, typename T>
void expectExtremes(const Vec& v, T max, int32_t at_max, T min, int32_t at_min, T max_mag,
                    int32_t at_max_mag, T min_mag, int32_t at_min_mag) {
  // Starts at -5, a position no call here should report, so a method that left pos unwritten fails
  // the check that follows it.
  int32_t pos = -5;
  EXPECT_EQ(v.max(pos), max);
  EXPECT_EQ(pos, at_max);
  EXPECT_EQ(v.min(pos), min);
  EXPECT_EQ(pos, at_min);
  EXPECT_EQ(v.maxMag(pos), max_mag);
  EXPECT_EQ(pos, at_max_mag);
  EXPECT_EQ(v.minMag(pos), min_mag);
  EXPECT_EQ(pos, at_min_mag);
  EXPECT_EQ(v.max(), max);
  EXPECT_EQ(v.min(), min);
  EXPECT_EQ(v.maxMag(), max_mag);
  EXPECT_EQ(v.minMag(), min_mag);
}

TYPED_TEST(MVectorExtremes, Extremes) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  Vec v;
  // For {-1, 3, 5, 7, -9} the expected values are max 7 at 3, min -9 at 4, largest magnitude 9 at
  // 4 and smallest magnitude 1 at 0.
  if constexpr (kSigned<T>) {
    fill(v, {-1, 3, 5, 7, -9});
    expectExtremes(v, T(7), 3, T(-9), 4, T(9), 4, T(1), 0);
    // 3 and -3 have equal magnitude, so both magnitude extremes expect the first of them, at index
    // 0.
    fill(v, {3, -3});
    expectExtremes(v, T(3), 0, T(-3), 1, T(3), 0, T(3), 0);
  } else {
    // Unsigned instances get only non-negative input, so each magnitude extreme equals the value
    // extreme at the same position.
    fill(v, {1, 3, 5, 7, 27});
    expectExtremes(v, T(27), 4, T(1), 0, T(27), 4, T(1), 0);
  }
  // Among equal extremes the first wins.
  fill(v, {4, 9, 9, 2, 2});
  expectExtremes(v, T(9), 1, T(2), 3, T(9), 1, T(2), 3);
  // A single element is every extreme, always at position 0.
  fill(v, {6});
  expectExtremes(v, T(6), 0, T(6), 0, T(6), 0, T(6), 0);
}

TYPED_TEST(MVectorExtremes, ExtremesOfAnEmptyVectorEndTheProcess) {
  using Vec = typename TypeParam::Vec;
  struct Case {
    const char* method;
    // A plain function pointer, which captureless lambdas convert to; each lambda builds its own
    // empty vector.
    void (*call)();
  };
  const Case cases[] = {
      {"max", [] { Vec().max(); }},
      {"min", [] { Vec().min(); }},
      {"maxMag",
       [] {
         int32_t pos;
         // maxMag goes through its position form and the others through the positionless form, so
         // both kinds of call reach the empty case.
         Vec().maxMag(pos);
       }},
      {"minMag", [] { Vec().minMag(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    // Each method expects the same report, differing only in the method name.
    expectFatal(c.call, fatalReport("mvec_11", "MVector", c.method, 52, "Invalid argument"));
  }
}

TYPED_TEST(MVectorExtremes, NotANumberNeverReplacesTheExtreme) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  if constexpr (kReal<T>) {
    const T nan = std::numeric_limits<T>::quiet_NaN();
    Vec v;
    fill(v, {1, 0, -3});
    // The vector becomes {1, NaN, -3}, and the expected extremes pass over the NaN: minMag gives 1
    // at 0 rather than the NaN at 1.
    v(1) = nan;
    int32_t pos;
    EXPECT_EQ(v.max(pos), T(1));
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(v.minMag(pos), T(1));
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(v.min(pos), T(-3));
    EXPECT_EQ(pos, 2);
    // With NaN at position 0 too, the expected max and maxMag are the NaN at 0: the later -3 does
    // not replace it.
    v(0) = nan;
    EXPECT_TRUE(std::isnan(v.max(pos)));
    EXPECT_EQ(pos, 0);
    EXPECT_TRUE(std::isnan(v.maxMag(pos)));
    EXPECT_EQ(pos, 0);
  }
}

TEST(MVectorExtremesWide, MagnitudesAtTheEndsOfTheRange) {
  MVector<Ullong, uint64_t> u;
  // Both values lie above INT64_MAX, so the expected order holds only under unsigned comparison.
  u.assign(2, UINT64_MAX);
  u(1) = UINT64_MAX - 1;
  int32_t pos;
  EXPECT_EQ(u.maxMag(pos), UINT64_MAX);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(u.minMag(pos), UINT64_MAX - 1);
  EXPECT_EQ(pos, 1);
  // The most negative value is its own magnitude.
  MVector<Short, int16_t> s;
  fill(s, {5, -32768});
  // -32768 has no positive int16 counterpart, so its magnitude stays -32768, below 5, and it is
  // expected as the smallest magnitude.
  EXPECT_EQ(s.minMag(pos), -32768);
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(s.maxMag(pos), 5);
  EXPECT_EQ(pos, 0);
}

// ---- pow ----

TYPED_TEST(MVectorExtremes, Pow) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  // signedOnly skips instances that cannot hold -2; integerOnly skips real instances, where 5 to
  // the 2.9 is about 106.7, not 25.
  struct Case {
    long double base;
    double exponent;
    long double expected;
    bool signedOnly, integerOnly;
  };
  // -2 to the power 3 rounds to nearest: -8 for the integer types too.
  const Case cases[] = {
      {5, 3, 125, false, false}, {5, 2.9, 25, false, true}, {-2, 3, -8, true, false},
      {0, 0, 1, false, false},   {7, 0, 1, false, false},
  };
  for (const auto& c : cases) {
    // For integer instances the expected 25 is 5 squared, so the exponent 2.9 acts as 2 there.
    if ((c.signedOnly && !kSigned<T>) || (c.integerOnly && kReal<T>)) continue;
    SCOPED_TRACE(testing::Message() << c.base << " " << c.exponent);
    // target starts with 4 elements and is expected to end with the source's 2.
    Vec v, source, target(4);
    fill(v, {c.base, c.base});
    fill(source, {c.base, c.base});
    EXPECT_TRUE(v.pow(c.exponent));
    EXPECT_TRUE(target.pow(source, c.exponent));
    EXPECT_EQ(elements(v), values<T>({c.expected, c.expected}));
    EXPECT_EQ(elements(target), values<T>({c.expected, c.expected}));
    // The source form leaves its operand as it was.
    EXPECT_EQ(elements(source), values<T>({c.base, c.base}));
  }
}

TEST(MVectorExtremesPow, ExponentsAndResultsInTheElementType) {
  MVector<Double, double> d;
  fill(d, {5, 4});
  EXPECT_TRUE(d.pow(0.5));
  EXPECT_EQ(elements(d), (std::vector<double>{std::pow(5.0, 0.5), 2}));
  // Float rounds the exponent to single precision first.
  MVector<Float, float> f;
  fill(f, {2});
  EXPECT_TRUE(f.pow(0.1));
  // The expected value is built from 0.1f widened to double, not from 0.1 itself.
  EXPECT_EQ(f(0), static_cast<float>(std::pow(2.0, static_cast<double>(0.1f))));
  // Integers round the power to nearest: 2^-1 is 0.5, which gives 1.
  MVector<Long, int32_t> l;
  fill(l, {2, 3, 10});
  // 3^-1 is about 0.33 and 10^-1 is 0.1; both are expected to round to 0.
  EXPECT_TRUE(l.pow(-1));
  EXPECT_EQ(elements(l), (std::vector<int32_t>{1, 0, 0}));
  fill(l, {2});
  EXPECT_TRUE(l.pow(40));
  // 2^40 does not fit in int32, and the expected result is INT32_MAX.
  EXPECT_EQ(elements(l), (std::vector<int32_t>{INT32_MAX}));
  MVector<Byte, uint8_t> b;
  fill(b, {2, 3});
  EXPECT_TRUE(b.pow(300));  // the exponent saturates at 255; so do the powers
  EXPECT_EQ(elements(b), (std::vector<uint8_t>{255, 255}));
}

// ---- memSize ----

TYPED_TEST(MVectorExtremes, MemSize) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  Vec v;
  // An empty vector is expected to take 8 bytes, whatever the instance.
  EXPECT_EQ(v.memSize(), 8);
  v.setCapacity(10, false);
  EXPECT_EQ(v.memSize(), 8 + 10 * static_cast<int32_t>(sizeof(T)));
  v.setLength(10, false);
  // Shrinking the length from 10 to 3 keeps the capacity at 10, so memSize stays the same.
  v.setLength(3, true);
  EXPECT_EQ(v.memSize(), 8 + 10 * static_cast<int32_t>(sizeof(T)));
}

TEST(MVectorExtremesMemSize, Figures) {
  MVector<Double, double> d;
  d.setCapacity(10, false);
  // 8 + 10 × 8 bytes for double elements.
  EXPECT_EQ(d.memSize(), 88);
  MVector<Byte, uint8_t> b;
  b.setCapacity(10, false);
  // 8 + 10 × 1 byte for uint8_t elements.
  EXPECT_EQ(b.memSize(), 18);
}

}  // namespace
