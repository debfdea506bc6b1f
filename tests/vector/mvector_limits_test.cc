// MVector limits (limit, limitMin, limitMax, limitMag, centerClip) and random
// fills over the nine instances.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include "ChildProcess.h"
#include "MVector.h"
#include "Random.h"
#include "TestHelpers.h"
#include "mvector_support.h"

namespace {

// Empty fixture; each test runs once per instance in Instances.
template <typename I>
class MVectorLimits : public ::testing::Test {};
TYPED_TEST_SUITE(MVectorLimits, Instances);

template <typename T>
constexpr bool kSigned = std::is_signed_v<T>;
template <typename T>
constexpr bool kReal = std::is_floating_point_v<T>;

// One limit applied in place and from a source, with the values it gives.
template <typename Vec>
struct LimitCase {
  const char* name;
  // Both operations are stored as captureless lambdas converted to function pointers, one for the
  // in-place form and one for the source form.
  bool (*inPlace)(Vec&);
  bool (*fromSource)(Vec&, const Vec&);
  // Kept as long double and converted to T in checkLimits, so one table serves every instance of
  // the same signedness.
  std::vector<long double> expected;
};

// Each case in place, from a separate source (into targets of length 2 and
// 9, the source left as it was) and from the vector itself as source.
template <typename I>
void checkLimits(std::initializer_list<long double> input,
                 const std::vector<LimitCase<typename I::Vec>>& cases) {
  using Vec = typename I::Vec;
  using T = typename I::Integral;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<T> expected;
    // Converting here lets the comparison below use the element type's own values.
    for (long double x : c.expected) expected.push_back(T(x));
    Vec v;
    fill(v, input);
    EXPECT_TRUE(c.inPlace(v));
    EXPECT_EQ(elements(v), expected);
    // Lengths 2 and 9 lie below and above the 5-element inputs, so the source form has to resize
    // the target both ways to match the expected values.
    for (int32_t length : {2, 9}) {
      Vec source, target(length);
      fill(source, input);
      EXPECT_TRUE(c.fromSource(target, source));
      EXPECT_EQ(elements(target), expected);
      // A fresh fill of the same input, used to show that the source kept its values.
      Vec again;
      fill(again, input);
      EXPECT_EQ(elements(source), elements(again));
    }
    Vec self;
    fill(self, input);
    // The vector serves as both target and source; the expected result is the same as in place.
    EXPECT_TRUE(c.fromSource(self, self));
    EXPECT_EQ(elements(self), expected);
  }
}

TYPED_TEST(MVectorLimits, SignedValues) {
  using Vec = typename TypeParam::Vec;
  // if constexpr discards the body for unsigned instances, so the negative literals never reach an
  // unsigned type.
  if constexpr (kSigned<typename TypeParam::Integral>) {
    // Traces: limitMag(5, 0) turns every element of magnitude 5 or more into 0 (5, 7, -9);
    // centerClip(-4, 4) moves -1 and 3, which lie inside, to the bound on their side of midpoint
    // 0; limit(5, 0) expects 3, 5 and 7, all above 0, to become 0, and -1 and -9 to become 5.
    checkLimits<TypeParam>({-1, 3, 5, 7, -9},
                           {
                               {"limit 0 5",
                                [](Vec& v) { return v.limit(0, 5); },
                                [](Vec& t, const Vec& s) { return t.limit(0, 5, s); },
                                {0, 3, 5, 5, 0}},
                               {"limitMin 0",
                                [](Vec& v) { return v.limitMin(0); },
                                [](Vec& t, const Vec& s) { return t.limitMin(0, s); },
                                {0, 3, 5, 7, 0}},
                               {"limitMax 5",
                                [](Vec& v) { return v.limitMax(5); },
                                [](Vec& t, const Vec& s) { return t.limitMax(5, s); },
                                {-1, 3, 5, 5, -9}},
                               {"limitMag 5 0",
                                [](Vec& v) { return v.limitMag(5, 0); },
                                [](Vec& t, const Vec& s) { return t.limitMag(5, 0, s); },
                                {-1, 3, 0, 0, 0}},
                               {"centerClip -4 4",
                                [](Vec& v) { return v.centerClip(-4, 4); },
                                [](Vec& t, const Vec& s) { return t.centerClip(-4, 4, s); },
                                {-4, 4, 5, 7, -9}},
                               // With min above max every element becomes one of them.
                               {"limit 5 0",
                                [](Vec& v) { return v.limit(5, 0); },
                                [](Vec& t, const Vec& s) { return t.limit(5, 0, s); },
                                {5, 0, 0, 0, 5}},
                           });
  }
}

TYPED_TEST(MVectorLimits, UnsignedValues) {
  using Vec = typename TypeParam::Vec;
  if constexpr (!kSigned<typename TypeParam::Integral>) {
    // Traces: limit(2, 6) raises 1 and lowers 7 and 27; limitMag(5, 0) zeroes 5, 7 and 27;
    // centerClip(0, 6) sends 1, below midpoint 3, to 0 and sends 3 and 5 to 6, while 7 and 27 lie
    // outside and stay.
    checkLimits<TypeParam>({1, 3, 5, 7, 27},
                           {
                               {"limit 2 6",
                                [](Vec& v) { return v.limit(2, 6); },
                                [](Vec& t, const Vec& s) { return t.limit(2, 6, s); },
                                {2, 3, 5, 6, 6}},
                               {"limitMin 4",
                                [](Vec& v) { return v.limitMin(4); },
                                [](Vec& t, const Vec& s) { return t.limitMin(4, s); },
                                {4, 4, 5, 7, 27}},
                               {"limitMax 6",
                                [](Vec& v) { return v.limitMax(6); },
                                [](Vec& t, const Vec& s) { return t.limitMax(6, s); },
                                {1, 3, 5, 6, 6}},
                               {"limitMag 5 0",
                                [](Vec& v) { return v.limitMag(5, 0); },
                                [](Vec& t, const Vec& s) { return t.limitMag(5, 0, s); },
                                {1, 3, 0, 0, 0}},
                               // Midpoint 3: 3 is not below it.
                               {"centerClip 0 6",
                                [](Vec& v) { return v.centerClip(0, 6); },
                                [](Vec& t, const Vec& s) { return t.centerClip(0, 6, s); },
                                {0, 6, 6, 7, 27}},
                           });
  }
}

TEST(MVectorLimitsUnsigned, ComparisonsAreUnsigned) {
  MVector<Ullong, uint64_t> v;
  v.assign(2, UINT64_MAX);
  v(1) = 1;
  // UINT64_MAX is above 2^63 only as an unsigned value; read as signed it would be -1 and stay
  // unchanged.
  EXPECT_TRUE(v.limitMax(uint64_t(1) << 63));
  EXPECT_EQ(elements(v), (std::vector<uint64_t>{uint64_t(1) << 63, 1}));
  // 1 lies below 2 and rises to 2; 2^63 stays.
  EXPECT_TRUE(v.limitMin(2));
  EXPECT_EQ(elements(v), (std::vector<uint64_t>{uint64_t(1) << 63, 2}));
  MVector<Byte, uint8_t> b;
  fill(b, {255, 0});
  // 255 reaches 200 and is replaced by 7; 0 stays.
  EXPECT_TRUE(b.limitMag(200, 7));
  EXPECT_EQ(elements(b), (std::vector<uint8_t>{7, 0}));
}

TYPED_TEST(MVectorLimits, NotANumberMeetsLimitMinAndLimitMax) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  if constexpr (kReal<T>) {
    Vec v;
    fill(v, {1, 2});
    v(0) = std::numeric_limits<T>::quiet_NaN();
    // The expected result keeps the NaN under limitMin while 2 rises to 5.
    EXPECT_TRUE(v.limitMin(T(5)));
    EXPECT_TRUE(std::isnan(T(v(0))));
    EXPECT_EQ(T(v(1)), T(5));
    // limitMax is expected to replace the NaN with 3 as well as lower 5 to 3.
    EXPECT_TRUE(v.limitMax(T(3)));
    EXPECT_EQ(elements(v), values<T>({3, 3}));
  }
}

TYPED_TEST(MVectorLimits, CenterClipWithMaxBelowMin) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  Vec empty;
  // An empty vector accepts the reversed bounds and returns true.
  EXPECT_TRUE(empty.centerClip(T(6), T(0)));
  // With elements present, the fatal report is expected from the element class's centerClip, not
  // from MVector.
  expectFatal(
      [] {
        Vec v;
        fill(v, {1, 2});
        v.centerClip(T(6), T(0));
      },
      fatalReport("mscl_05", "MScalar", "centerClip", 52, "Invalid argument"));
}

// ---- random fill ----

// The vector's fill against the element's own draws from a generator seeded
// alike; afterwards both generators stand at the same place.
template <typename I, typename Fill, typename Draw>
void checkDraws(int32_t length, Random& generator, Fill fill, Draw draw) {
  using Vec = typename I::Vec;
  using T = typename I::Integral;
  using S = typename I::Scalar;
  // A copy of the generator draws the same sequence, one draw per element, for the expected
  // values.
  Random reference = generator;
  Vec v(length);
  EXPECT_TRUE(fill(v));
  EXPECT_EQ(v.length(), length);
  // Each expected element is one draw by a fresh scalar from the reference, taken in index order.
  for (int32_t i = 0; i < length; i++) {
    S scalar;
    const T expected = draw(scalar, reference);
    const T got = v(i);
    if (expected != got) {
      ADD_FAILURE() << "element " << i;
      // Stops at the first mismatch, so an 80000-element vector yields one failure rather than
      // thousands.
      break;
    }
  }
  // The next draws agree only if the fill consumed exactly as many draws as the loop took from the
  // reference.
  EXPECT_EQ(generator.compute(), reference.compute());
}

TYPED_TEST(MVectorLimits, RandomFillsDrawOncePerElementInOrder) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  using S = typename TypeParam::Scalar;
  // Length 0 checks that an empty fill takes no draw at all.
  for (int32_t length : {0, 1, 80000}) {
    SCOPED_TRACE(length);
    Random uniform(27);
    checkDraws<TypeParam>(
        length, uniform, [&](Vec& v) { return v.rand(uniform); },
        [](S& s, Random& g) { return s.rand(g); });
    Random bounded(5);
    checkDraws<TypeParam>(
        length, bounded, [&](Vec& v) { return v.rand(T(3), T(20), bounded); },
        [](S& s, Random& g) { return s.rand(T(3), T(20), g); });
    Random gauss(27);
    // The generator is set up before checkDraws copies it, so the reference draws with the same
    // algorithm and implementation.
    gauss.setAlgorithm(Random::GAUSSIAN);
    gauss.setImplementation(Random::TRANSFORM);
    checkDraws<TypeParam>(
        length, gauss, [&](Vec& v) { return v.grand(T(100), T(30), gauss); },
        [](S& s, Random& g) { return s.grand(T(100), T(30), g); });
  }
}

TYPED_TEST(MVectorLimits, RandomFillsTakeTheGlobalGenerators) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  using S = typename TypeParam::Scalar;
  // The forms without a generator are expected to draw from GLOBAL_UNIFORM, or from
  // GLOBAL_GAUSSIAN for grand; checkDraws copies the global before the fill runs.
  checkDraws<TypeParam>(
      100, Random::GLOBAL_UNIFORM, [](Vec& v) { return v.rand(); },
      [](S& s, Random& g) { return s.rand(g); });
  checkDraws<TypeParam>(
      100, Random::GLOBAL_UNIFORM, [](Vec& v) { return v.rand(T(3), T(20)); },
      [](S& s, Random& g) { return s.rand(T(3), T(20), g); });
  checkDraws<TypeParam>(
      100, Random::GLOBAL_GAUSSIAN, [](Vec& v) { return v.grand(T(0), T(1)); },
      [](S& s, Random& g) { return s.grand(T(0), T(1), g); });
}

// round((r - 0.5) * 2^64), halves away from zero, for a draw r of at least
// 2^-70, in 128-bit integers: r is m * 2^e with m an integer below 2^53.
int64_t exactLlongDraw(double r) {
  // frexp gives f in [0.5, 1) with r = f × 2^e; f × 2^53 is then an integer m, since a double's
  // significand has 53 bits.
  int e = 0;
  const auto m = static_cast<__int128>(std::ldexp(std::frexp(r, &e), 53));
  const int shift = e - 53 + 64;  // r * 2^64 = m * 2^shift
  const __int128 middle = static_cast<__int128>(1) << 63;
  // shift >= 0 means r >= 2^-12 and the product is an exact integer. For r = 0.5: f 0.5, e 0, m
  // 2^52, shift 11, m << 11 = 2^63, giving 0.
  if (shift >= 0) return static_cast<int64_t>((m << shift) - middle);
  // A negative value: halves go down.
  const __int128 below = (middle << -shift) - m;
  // Adding half of 2^-shift before shifting right rounds the magnitude half up, so the negated
  // result rounds halves away from zero. The 2^-70 bound keeps -shift at most 58, so middle <<
  // -shift is at most 2^121.
  const __int128 half = static_cast<__int128>(1) << (-shift - 1);
  return static_cast<int64_t>(-((below + half) >> -shift));
}

TEST(MVectorRandom, LlongWholeRangeFillKeepsEveryBit) {
  MVector<Llong, int64_t> v(4000);
  Random generator(27);
  // The twin yields the same uniform draws the fill consumes.
  Random twin = generator;
  EXPECT_TRUE(v.rand(generator));
  // These flags record whether the draws reached below 0.25, near 0.5 and above 0.999, so the
  // comparison covered both signs and values near the ends.
  bool low = false, middle = false, high = false;
  for (int32_t i = 0; i < v.length(); i++) {
    const double r = twin.compute();
    low |= r < 0.25;
    middle |= std::fabs(r - 0.5) < 0.001;
    high |= r > 0.999;
    if (v(i) != exactLlongDraw(r)) {
      ADD_FAILURE() << "element " << i << " draw " << r;
      break;
    }
  }
  EXPECT_TRUE(low && middle && high);
  // A fixed input and its expected output check exactLlongDraw apart from any generator.
  EXPECT_EQ(exactLlongDraw(0.462866461), -684992890484112384);
}

TYPED_TEST(MVectorLimits, RandomWithinARange) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  Vec v(1000);
  Random generator(27);
  EXPECT_TRUE(v.rand(T(3), T(20), generator));
  T low = v(0), high = v(0);
  for (int32_t i = 0; i < v.length(); i++) {
    low = std::min<T>(low, v(i));
    high = std::max<T>(high, v(i));
  }
  EXPECT_GE(low, T(3));
  // Real draws are expected in [3, 20); integer draws in 3 to 19, with 1000 draws expected to hit
  // both ends.
  if constexpr (kReal<T>) {
    EXPECT_LT(high, T(20));
  } else {
    EXPECT_EQ(low, T(3));
    EXPECT_EQ(high, T(19));
  }
  // Two generators seeded alike give the same vector.
  Vec w(1000);
  Random twin(27);
  EXPECT_TRUE(w.rand(T(3), T(20), twin));
  // Generators seeded alike are expected to give equal vectors element by element.
  EXPECT_TRUE(v.eq(w));
}

TYPED_TEST(MVectorLimits, RandomWithMaxBelowMin) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  Vec empty;
  Random generator(27);
  Random reference = generator;
  EXPECT_TRUE(empty.rand(T(20), T(3), generator));
  // Reversed bounds on an empty vector return true and take no draw, so both generators still
  // agree.
  EXPECT_EQ(generator.compute(), reference.compute());
  // With 3 elements the fatal report is expected from the element class's rand; this call draws
  // from the global generator.
  expectFatal([] { Vec(3).rand(T(20), T(3)); },
              fatalReport("mscl_00", "MScalar", "rand", 52, "Invalid argument"));
}

}  // namespace
