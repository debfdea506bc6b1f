// Scalar limiters: limit, limitMag and centerClip on every kind of element.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "Byte.h"
#include "ChildProcess.h"
#include "Double.h"
#include "Float.h"
#include "Llong.h"
#include "Long.h"
#include "Short.h"
#include "Ullong.h"
#include "Ulong.h"
#include "Ushort.h"

namespace {

// Typed fixture with no members; the five classes listed next each run the same table, so every
// expected value must hold for integer and real classes alike.
template <typename X>
class SignedLimits : public ::testing::Test {};
using SignedClasses = ::testing::Types<Short, Long, Llong, Float, Double>;
TYPED_TEST_SUITE(SignedLimits, SignedClasses);

// Traced with the bands in the comment below: limitMag gives -5 once the magnitude reaches 30, so
// -30 and 200 become -5 while 24 and 0 stay; centerClip leaves inputs outside [-50, 50] as they
// are (200, -51) and sends the others to the end on their side of the midpoint 0, with 0 itself
// going up to 50.
TYPED_TEST(SignedLimits, LimitLimitMagAndCenterClip) {
  using X = TypeParam;
  struct Case {
    int input, limit, mag, clip;
  };
  // limit [0, 100]; limitMag threshold 30, output -5; centerClip [-50, 50].
  const Case cases[] = {
      {24, 24, 24, 50},  {200, 100, -5, 200}, {-34, 0, -5, -50},
      {-30, 0, -5, -50}, {0, 0, 0, 50},       {-51, 0, -5, -51},
  };
  for (const Case& c : cases) {
    // x starts at 7, a value no case expects, so each check of x shows that the three-argument
    // call stored its result instead of keeping the old one.
    X x(7);
    EXPECT_EQ(x.limit(0, 100, c.input), c.limit) << c.input;
    EXPECT_EQ(x, c.limit);
    EXPECT_EQ(x.limitMag(30, -5, c.input), c.mag) << c.input;
    EXPECT_EQ(x, c.mag);
    EXPECT_EQ(x.centerClip(-50, 50, c.input), c.clip) << c.input;
    EXPECT_EQ(x, c.clip);
    // The two-argument forms act on the value.
    X y(c.input);
    // Each two-argument call gets its own object built from the input, so no earlier call's stored
    // result can become its input.
    EXPECT_EQ(y.centerClip(-50, 50), c.clip);
    X z(c.input);
    EXPECT_EQ(z.limit(0, 100), c.limit);
    X w(c.input);
    EXPECT_EQ(w.limitMag(30, -5), c.mag);
  }
}

template <typename X>
class UnsignedLimits : public ::testing::Test {};
using UnsignedClasses = ::testing::Types<Byte, Ushort, Ulong, Ullong>;
TYPED_TEST_SUITE(UnsignedLimits, UnsignedClasses);

// For unsigned classes the magnitude is the value itself: 24 stays below 30, while 30 and 200
// reach it and become 222; in [10, 20] the midpoint is 15, so 15 goes to 20 and 14 to 10.
TYPED_TEST(UnsignedLimits, MagnitudeIsTheValue) {
  using X = TypeParam;
  X x;
  EXPECT_EQ(x.limitMag(30, 222, 24), 24u);
  EXPECT_EQ(x.limitMag(30, 222, 200), 222u);
  EXPECT_EQ(x.limitMag(30, 222, 30), 222u);
  EXPECT_EQ(x.centerClip(10, 20, 15), 20u);
  EXPECT_EQ(x.centerClip(10, 20, 14), 10u);
  EXPECT_EQ(x.limit(10, 20, 0), 10u);
}

// In [-3, 0] the midpoint -1.5 becomes -1, not -2: -2 lies below it and goes to -3, while -1 meets
// it and goes to 0.
TEST(ScalarLimits, MidpointTruncatesTowardZero) {
  Long l;
  EXPECT_EQ(l.centerClip(-3, 0, -2), -3);
  EXPECT_EQ(l.centerClip(-3, 0, -1), 0);
  EXPECT_EQ(l.centerClip(4, 4, 4), 4);  // a band of one point
}

TEST(ScalarLimits, MidpointOfBandsNearTheEndsOfTheRange) {
  const int32_t lmax = std::numeric_limits<int32_t>::max();
  Long l;
  // Adding the two ends in 32 bits would overflow; the expected values need the midpoint lmax - 5,
  // so lmax - 6 goes to the lower end and lmax - 5 to the upper.
  EXPECT_EQ(l.centerClip(lmax - 10, lmax, lmax - 6), lmax - 10);
  EXPECT_EQ(l.centerClip(lmax - 10, lmax, lmax - 5), lmax);
  const uint64_t umax = std::numeric_limits<uint64_t>::max();
  Ullong u;
  EXPECT_EQ(u.centerClip(umax - 10, umax, umax - 6), umax - 10);
  EXPECT_EQ(u.centerClip(umax - 10, umax, umax - 5), umax);
  const int64_t smin = std::numeric_limits<int64_t>::min();
  Llong s;
  EXPECT_EQ(s.centerClip(smin, smin + 10, smin + 4), smin);
  EXPECT_EQ(s.centerClip(smin, smin + 10, smin + 5), smin + 10);
  Byte b;
  EXPECT_EQ(b.centerClip(250, 255, 251), 250);  // midpoint 252
  EXPECT_EQ(b.centerClip(250, 255, 252), 255);
}

// The real midpoint is formed wider than the element: a band at the top of
// the range has a finite midpoint, and a band of two neighbouring values
// sends each end to itself. The band [2^(e-1), max] (max just below 2^e) has
// its midpoint just below 1.5 * 2^(e-1).
template <typename X>
class RealLimits : public ::testing::Test {};
using RealClasses = ::testing::Types<Float, Double>;
TYPED_TEST_SUITE(RealLimits, RealClasses);

TYPED_TEST(RealLimits, MidpointOfBandsNearTheEndsOfTheRange) {
  using T = decltype(TypeParam().centerClip(0, 0, 0));
  const T max = std::numeric_limits<T>::max();
  // max_exponent is one above the largest binary exponent, so half is the largest power of two not
  // above max.
  const T half = std::ldexp(T(1), std::numeric_limits<T>::max_exponent - 1);  // 2^(e-1)
  struct Case {
    T min, max, input, clip;
  };
  // In [-max, max] the midpoint is 0, so -1 goes to -max and 0 to max; 1.25 * half lies below the
  // midpoint of the top band and 1.75 * half above it.
  const Case cases[] = {
      {half, max, half, half},
      {half, max, T(1.25) * half, half},
      {half, max, T(1.75) * half, max},
      {half, max, max, max},
      {-max, -half, -max, -max},
      {-max, -half, T(-1.75) * half, -max},
      {-max, -half, T(-1.25) * half, -half},
      {-max, max, T(-1), -max},
      {-max, max, T(0), max},
      {T(1), std::nextafter(T(1), T(2)), T(1), T(1)},
      {T(1), std::nextafter(T(1), T(2)), std::nextafter(T(1), T(2)), std::nextafter(T(1), T(2))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << " " << c.max << " " << c.input);
    TypeParam x;
    EXPECT_EQ(x.centerClip(c.min, c.max, c.input), c.clip);
    EXPECT_EQ(x, c.clip);
  }
}

TEST(ScalarLimits, MostNegativeThresholdIsNegatedWide) {
  const int32_t lmin = std::numeric_limits<int32_t>::min();
  Long l;
  // -threshold is 2^31: every negative input reaches it, positive ones too
  // (input >= threshold).
  EXPECT_EQ(l.limitMag(lmin, 9, -5), 9);
  EXPECT_EQ(l.limitMag(lmin, 9, 5), 9);
  // With threshold -3 the input 0 is kept, so sending 5 to 9 above comes from the most negative
  // threshold, not from negative thresholds in general.
  EXPECT_EQ(l.limitMag(-3, 9, 0), 0);
  const int64_t smin = std::numeric_limits<int64_t>::min();
  Llong s;
  EXPECT_EQ(s.limitMag(smin, 9, -5), 9);
}

// The expected values show limit and limitMag passing NaN through, while centerClip sends it to
// the upper end of the band on both Double and Float.
TEST(ScalarLimits, NanInputs) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Double d;
  EXPECT_TRUE(std::isnan(d.limit(0, 1, nan)));
  EXPECT_TRUE(std::isnan(d.limitMag(1, 5, nan)));
  EXPECT_EQ(d.centerClip(-1, 1, nan), 1.0);
  Float f;
  EXPECT_EQ(f.centerClip(-1, 2, std::nanf("")), 2.0f);
}

// An inverted band (min 5 above max 4) is not clipped: the run ends with a fatal report from
// centerClip carrying 52 and Invalid argument.
TEST(ScalarLimits, AnInvertedBandEndsTheRun) {
  expectFatal([] { Long().centerClip(5, 4, 1); },
              fatalReport("mscl_05", "MScalar", "centerClip", 52, "Invalid argument"));
}

}  // namespace
