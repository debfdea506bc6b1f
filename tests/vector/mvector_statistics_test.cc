// MVector statistics (sums, mean, rms, variance, deviation, dot product,
// distances, counts) and ramps over the nine instances.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include "ChildProcess.h"
#include "MVector.h"
#include "TestHelpers.h"
#include "mvector_support.h"

namespace {

// Typed fixture with no members, run over every entry of Instances like the sort suite.
template <typename I>
class MVectorStatistics : public ::testing::Test {};
TYPED_TEST_SUITE(MVectorStatistics, Instances);

// True for float and double too, so the signed-only tests cover the real types.
template <typename T>
constexpr bool kSigned = std::is_signed_v<T>;
template <typename T>
constexpr bool kReal = std::is_floating_point_v<T>;

// ---- reductions ----

// -1, 3, 5, 7, -9 (and 1, 2, 3, 4, 5 as the other vector) on the signed and
// real types; the integer roots are the nearest integers.
TYPED_TEST(MVectorStatistics, SignedValues) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  // Runs for the signed integers and for float and double.
  if constexpr (kSigned<T>) {
    Vec v, w;
    fill(v, {-1, 3, 5, 7, -9});
    fill(w, {1, 2, 3, 4, 5});
    // Sum -1 + 3 + 5 + 7 - 9 = 5. Squares 1 + 9 + 25 + 49 + 81 = 165. Mean 5 / 5 = 1.
    EXPECT_EQ(v.sum(), T(5));
    EXPECT_EQ(v.sumSquare(), T(165));
    EXPECT_EQ(v.mean(), T(1));
    // Deviations from 1 are -2, 2, 4, 6, -10, whose squares sum to 160; dividing by the count 5
    // gives 32.
    EXPECT_EQ(v.var(), T(32));
    // Dot product -1 + 6 + 15 + 28 - 45 = 3. Differences from w are -2, 1, 2, 3, -14, whose
    // squares sum to 214.
    EXPECT_EQ(v.dotProduct(w), T(3));
    EXPECT_EQ(v.normSquare(w), T(214));
    EXPECT_EQ(v.numNotEqual(T(3)), 4);
    EXPECT_EQ(v.numEqual(T(3)), 1);
    if constexpr (kReal<T>) {
      // rms is sqrt(165 / 5) = sqrt(33), stdev is sqrt(32), and norm is sqrt(214).
      EXPECT_EQ(v.rms(), T(5.744562646538029));
      EXPECT_EQ(v.stdev(), T(5.656854249492381));
      EXPECT_EQ(v.norm(w), T(14.628738838327793));
    } else {
      // 5.74, 5.66 and 14.63 round to 6, 6 and 15.
      EXPECT_EQ(v.rms(), T(6));
      EXPECT_EQ(v.stdev(), T(6));
      EXPECT_EQ(v.norm(w), T(15));
    }
    // The reductions leave the vector unchanged.
    EXPECT_EQ(elements(v), values<T>({-1, 3, 5, 7, -9}));
  }
}

// 1, 3, 5, 7, 27: the byte keeps every square and sum modulo 256.
TYPED_TEST(MVectorStatistics, UnsignedValues) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  if constexpr (!kSigned<T>) {
    Vec v;
    fill(v, {1, 3, 5, 7, 27});
    const bool byte = sizeof(T) == 1;
    EXPECT_EQ(v.sum(), T(43));
    // 43 / 5 truncates to 8.
    EXPECT_EQ(v.mean(), T(8));
    // 813 (45 modulo 256); deviations from 8 wrap, their squares do not care.
    EXPECT_EQ(v.sumSquare(), T(byte ? 45 : 813));
    // rms: 813 / 5 = 162, whose root 12.7 rounds to 13. For the byte, 45 / 5 = 9 gives 3.
    EXPECT_EQ(v.rms(), T(byte ? 3 : 13));
    // Deviations -7, -5, -3, -1, 19 square to a total of 445, and 445 / 5 = 89. For the byte, 445
    // modulo 256 is 189, and 189 / 5 truncates to 37.
    EXPECT_EQ(v.var(), T(byte ? 37 : 89));
    // sqrt(89) = 9.4 gives 9; sqrt(37) = 6.1 gives 6.
    EXPECT_EQ(v.stdev(), T(byte ? 6 : 9));
  }
}

TYPED_TEST(MVectorStatistics, IntegerMeansAndVariancesTruncate) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  Vec v;
  fill(v, {1, 2});
  // Integer types: 3 / 2 = 1; deviations 0 and 1 give a variance of 1 / 2 = 0.
  EXPECT_EQ(v.mean(), T(kReal<T> ? 1.5 : 1));
  EXPECT_EQ(v.var(), T(kReal<T> ? 0.25 : 0));
  if constexpr (kSigned<T>) {
    fill(v, {-3, 2});
    // The integer sum -1 divided by 2 truncates toward zero, to 0. The deviations -3 and 2 square
    // to 13, and 13 / 2 = 6. Real types: a mean of -0.5 and deviations of ±2.5 give 6.25.
    EXPECT_EQ(v.mean(), T(kReal<T> ? -0.5 : 0));
    EXPECT_EQ(v.var(), T(kReal<T> ? 6.25 : 6));
  }
}

TEST(MVectorStatisticsByte, SumsWrapModulo256) {
  MVector<Byte, uint8_t> v;
  fill(v, {200, 100});
  // 300 modulo 256 = 44, and 44 / 2 = 22.
  EXPECT_EQ(v.sum(), 44);
  EXPECT_EQ(v.mean(), 22);
  // 256 ones: the sum wraps to 0 and the divisor is the whole length.
  v.assign(256, 1);
  EXPECT_EQ(v.sum(), 0);
  EXPECT_EQ(v.mean(), 0);
  fill(v, {0, 40});
  EXPECT_EQ(v.mean(), 20);
  // The mean is 20, and each deviation squares to 400, which is 144 modulo 256 even when 0 - 20
  // wraps to 236. 288 modulo 256 = 32, and 32 / 2 = 16, whose root is 4.
  EXPECT_EQ(v.var(), 16);
  EXPECT_EQ(v.stdev(), 4);
  fill(v, {1, 3});
  // The mean is 2, and the deviations ±1 give 2 / 2 = 1.
  EXPECT_EQ(v.var(), 1);
}

TEST(MVectorStatisticsWide, SixtyFourBitSumsWrap) {
  MVector<Ullong, uint64_t> u;
  u.assign(2, UINT64_MAX);
  u(1) = 2;
  // UINT64_MAX + 2 wraps to 1, and 1 / 2 = 0.
  EXPECT_EQ(u.sum(), 1u);
  EXPECT_EQ(u.mean(), 0u);
  EXPECT_EQ(u.dotProduct(u), 5u);  // (2^64 - 1)^2 + 4 modulo 2^64
  MVector<Llong, int64_t> l;
  l.assign(2, INT64_MAX);
  l(1) = 1;
  // INT64_MAX + 1 wraps to INT64_MIN, and the mean divides that wrapped sum by 2.
  EXPECT_EQ(l.sum(), INT64_MIN);
  EXPECT_EQ(l.mean(), INT64_MIN / 2);
  MVector<Ushort, uint16_t> s;
  s.assign(1, 65535);
  EXPECT_EQ(s.sumSquare(), 1);  // 65535^2 modulo 2^16
  MVector<Long, int32_t> big;
  big.assign(3, INT32_MAX);
  EXPECT_EQ(big.sum(), INT32_MAX - 2);  // 3 * (2^31 - 1) modulo 2^32
}

TEST(MVectorStatisticsWide, RootOfAWrappedNegativeSumIsZero) {
  MVector<Short, int16_t> v;
  v.assign(1, 200);  // 40000 wraps to -25536
  EXPECT_EQ(v.sumSquare(), -25536);
  // The mean square -25536 has no real root, and the root is reported as 0.
  EXPECT_EQ(v.rms(), 0);
}

TYPED_TEST(MVectorStatistics, EmptyAndMismatchedVectors) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  Vec empty, other;
  // Empty vectors sum and count to zero without ending the process, unlike the divided statistics
  // below.
  EXPECT_EQ(empty.sum(), T(0));
  EXPECT_EQ(empty.sumSquare(), T(0));
  EXPECT_EQ(empty.dotProduct(other), T(0));
  EXPECT_EQ(empty.normSquare(other), T(0));
  EXPECT_EQ(empty.numEqual(T(0)), 0);
  EXPECT_EQ(empty.numNotEqual(T(0)), 0);

  struct Case {
    const char* method;
    int code;
    const char* message;
    void (*call)();
  };
  // stdev reports under "var" and norm under "normSquare". A length mismatch gives 22001 from
  // dotProduct but 52 from normSquare.
  const Case cases[] = {
      {"mean", 22001, "invalid length for operation", [] { Vec().mean(); }},
      {"rms", 22001, "invalid length for operation", [] { Vec().rms(); }},
      {"var", 22001, "invalid length for operation", [] { Vec().var(); }},
      {"var", 22001, "invalid length for operation", [] { Vec().stdev(); }},
      {"dotProduct", 22001, "invalid length for operation", [] { Vec(3).dotProduct(Vec(4)); }},
      {"normSquare", 52, "Invalid argument", [] { Vec(3).normSquare(Vec(4)); }},
      {"normSquare", 52, "Invalid argument", [] { Vec(3).norm(Vec(4)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    // Every report here comes from unit mvec_06.
    expectFatal(c.call, fatalReport("mvec_06", "MVector", c.method, c.code, c.message));
  }
}

TYPED_TEST(MVectorStatistics, NotANumberDiffersFromEverything) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  if constexpr (kReal<T>) {
    const T nan = std::numeric_limits<T>::quiet_NaN();
    Vec v;
    fill(v, {1, 2, 2});
    v(0) = nan;
    // NaN equals nothing, itself included, so all three elements count as not equal to it.
    EXPECT_EQ(v.numNotEqual(nan), 3);
    EXPECT_EQ(v.numEqual(nan), 0);
    // Among the others, only the NaN differs from 2.
    EXPECT_EQ(v.numNotEqual(T(2)), 1);
    EXPECT_EQ(v.numEqual(T(2)), 2);
  }
}

// ---- ramps ----

TYPED_TEST(MVectorStatistics, RampsToAnEnd) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  // Values are held as long double and converted to T at each call. Cases marked signedOnly are
  // skipped for the unsigned types.
  struct Case {
    long double offset, incr, end;
    std::vector<long double> expected;
    bool signedOnly;
  };
  std::vector<long double> odd;
  for (int x = 5; x <= 53; x += 2) odd.push_back(x);
  // The cases give floor((end - offset) / incr) + 1 elements, with the last one set to end. For
  // example, (53 - 5) / 2 = 24 gives 25 odd values, and 10 / 3 = 3 gives 0, 3, 6, then 10. With
  // (0, 10, 5) the single element is the end, 5. An increment that moves away from the end, as in
  // (10, 3, 0), gives none.
  const Case cases[] = {
      {5, 2, 53, odd, false}, {0, 3, 10, {0, 3, 6, 10}, false},
      {0, 10, 5, {5}, false}, {7, 2, 7, {7}, false},
      {10, 3, 0, {}, false},  {10, -3, 0, {10, 7, 4, 0}, true},
      {0, 0, -5, {}, true},
  };
  for (const auto& c : cases) {
    if (c.signedOnly && !kSigned<T>) continue;
    SCOPED_TRACE(testing::Message() << c.offset << " " << c.incr << " " << c.end);
    Vec v;
    // The 28 nines show that ramp replaces both the length and the contents.
    fill(v, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    EXPECT_TRUE(v.ramp(T(c.offset), T(c.incr), T(c.end)));
    std::vector<T> expected;
    for (long double x : c.expected) expected.push_back(T(x));
    EXPECT_EQ(elements(v), expected);
  }
}

TYPED_TEST(MVectorStatistics, RampsInPlace) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  Vec v(25);
  // Without an end, the ramp keeps the vector's length and writes 5 + 2i into each element.
  EXPECT_TRUE(v.ramp(T(5), T(2)));
  EXPECT_EQ(v.length(), 25);
  for (int32_t i = 0; i < 25; i++) EXPECT_EQ(T(v(i)), T(5 + 2 * i));
  Vec empty;
  EXPECT_TRUE(empty.ramp(T(5), T(2)));
  EXPECT_EQ(empty.length(), 0);
}

TEST(MVectorStatisticsRamp, StepsInTheElementType) {
  MVector<Byte, uint8_t> b(4);
  // 253 + 3 wraps to 0 in the byte.
  EXPECT_TRUE(b.ramp(250, 3));
  EXPECT_EQ(elements(b), (std::vector<uint8_t>{250, 253, 0, 3}));
  MVector<Long, int32_t> l(3);
  EXPECT_TRUE(l.ramp(INT32_MAX, INT32_MAX));
  // INT32_MAX + INT32_MAX wraps to -2, and -2 + INT32_MAX gives INT32_MAX - 2.
  EXPECT_EQ(elements(l), (std::vector<int32_t>{INT32_MAX, -2, INT32_MAX - 2}));
  MVector<Double, double> d;
  // Real steps of 0.5 from 0 to 2 give 5 elements, both ends included.
  EXPECT_TRUE(d.ramp(0, 0.5, 2));
  EXPECT_EQ(elements(d), (std::vector<double>{0, 0.5, 1, 1.5, 2}));
  // The last step is shorter: the end value closes the ramp.
  MVector<Short, int16_t> s;
  EXPECT_TRUE(s.ramp(-7, 2, 0));
  // Three steps from -7 reach -3; the fourth element is the end, 0.
  EXPECT_EQ(elements(s), (std::vector<int16_t>{-7, -5, -3, 0}));
}

TYPED_TEST(MVectorStatistics, RampsWithoutALengthEndTheProcess) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  // A ramp whose length cannot be set fails in setLength. This covers a zero step whether or not
  // the end equals the offset, 1e30 tiny steps, and a NaN offset.
  const std::string report = fatalReport("mvec_00", "MVector", "setLength", 52, "Invalid argument");
  expectFatal([] { Vec().ramp(T(0), T(0), T(5)); }, report);
  expectFatal([] { Vec().ramp(T(4), T(0), T(4)); }, report);
  if constexpr (kReal<T>) {
    expectFatal([] { Vec().ramp(T(0), T(1e-30), T(1)); }, report);
    expectFatal([] { Vec().ramp(std::numeric_limits<T>::quiet_NaN(), T(1), T(1)); }, report);
  }
}

TEST(MVectorStatisticsRamp, CountsAtTheLimitOfALength) {
  // A floor of 2^31 - 1 steps or more leaves no length to ask for.
  const std::string report = fatalReport("mvec_00", "MVector", "setLength", 52, "Invalid argument");
  expectFatal([] { MVector<Long, int32_t>().ramp(0, 1, INT32_MAX); }, report);
  // 2^40 steps exceed any int32 length even in a 64-bit instance.
  expectFatal([] { MVector<Llong, int64_t>().ramp(0, 1, int64_t(1) << 40); }, report);
}

}  // namespace
