// MVector element-wise mathematical functions over the nine instances.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <type_traits>
#include <vector>

#include "ChildProcess.h"
#include "MVector.h"
#include "TestHelpers.h"
#include "mvector_support.h"

namespace {

// Empty fixture; each test runs once per instance in Instances.
template <typename I>
class MVectorMath : public ::testing::Test {};
TYPED_TEST_SUITE(MVectorMath, Instances);

// Member-function pointer types; assigning an overloaded name to one selects the overload with
// that signature.
template <typename V>
using FromSource = bool (V::*)(const V&);
template <typename V>
using InPlace = bool (V::*)();

// Integer results: the real result rounded (exp, log, sqrt families) or exact.
struct IntegerCase {
  const char* name;
  // An index into the enum below, which selects the entry in both tables.
  int function;
  long double x;
  long double expected;
};

// The order has to match both tables in integerFunction and integerFunctionInPlace, since these
// values index them directly.
enum { EXP, EXP2, EXP10, LOG, LOG1P, LOG2, LOG10, SQRT, SQUARE, INVERSE, FACTORIAL };

// Traces: exp 4 is about 54.6, giving 55; log 55 is about 4.007, giving 4; log1p 54 is log 55,
// giving 4; sqrt 80 is about 8.94, giving 9; inverse 27 is about 0.037, giving 0.
const IntegerCase kIntegerCases[] = {
    {"log 55", LOG, 55, 4},
    {"exp 4", EXP, 4, 55},
    {"log1p 54", LOG1P, 54, 4},
    {"log2 64", LOG2, 64, 6},
    {"exp2 6", EXP2, 6, 64},
    {"log10 100", LOG10, 100, 2},
    {"exp10 2", EXP10, 2, 100},
    {"sqrt 81", SQRT, 81, 9},
    {"sqrt 80", SQRT, 80, 9},
    {"square 9", SQUARE, 9, 81},
    {"inverse 27", INVERSE, 27, 0},
    {"inverse 1", INVERSE, 1, 1},
    {"factorial 5", FACTORIAL, 5, 120},
    {"factorial 0", FACTORIAL, 0, 1},
};

template <typename V>
FromSource<V> integerFunction(int f) {
  // Each name is overloaded; the array's element type picks the form that takes a source.
  const FromSource<V> table[] = {&V::exp,    &V::exp2,    &V::exp10,    &V::log,
                                 &V::log1p,  &V::log2,    &V::log10,    &V::sqrt,
                                 &V::square, &V::inverse, &V::factorial};
  return table[f];
}
template <typename V>
InPlace<V> integerFunctionInPlace(int f) {
  // The same names in enum order, picking the forms without arguments.
  const InPlace<V> table[] = {&V::exp,   &V::exp2, &V::exp10,  &V::log,     &V::log1p,    &V::log2,
                              &V::log10, &V::sqrt, &V::square, &V::inverse, &V::factorial};
  return table[f];
}

TYPED_TEST(MVectorMath, IntegerResults) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  if constexpr (std::is_integral_v<T>) {
    for (const auto& c : kIntegerCases) {
      SCOPED_TRACE(c.name);
      Vec source, target, in_place;
      fill(source, {c.x, c.x});
      // The target starts with 5 elements and is expected to end with 2 while its capacity stays
      // 5.
      fill(target, {1, 2, 3, 4, 5});
      EXPECT_TRUE((target.*integerFunction<Vec>(c.function))(source));
      EXPECT_EQ(elements(target), values<T>({c.expected, c.expected}));
      EXPECT_EQ(target.getCapacity(), 5);
      EXPECT_EQ(elements(source), values<T>({c.x, c.x}));
      fill(in_place, {c.x});
      EXPECT_TRUE((in_place.*integerFunctionInPlace<Vec>(c.function))());
      EXPECT_EQ(elements(in_place), values<T>({c.expected}));
    }
  }
}

// Every function gives, element by element, what the element class's member
// of the same name gives for that value: same rounding, same conversions,
// bit for bit (NaN matches NaN).
template <typename V, typename S, typename T>
struct Function {
  const char* name;
  // The three pointers use the same member name; each field's type selects a different overload.
  bool (V::*from_source)(const V&);
  bool (V::*in_place)();
  // The element class's member takes the input value and returns the result in the element type.
  T (S::*element)(T);
};

template <typename V, typename S, typename T>
std::vector<Function<V, S, T>> allFunctions() {
// F stringizes the name for tracing and uses the same name three times; the fields of Function
// choose the overloads.
#define F(f) \
  { #f, &V::f, &V::f, &S::f }
  return {F(exp),  F(exp2),   F(exp10),   F(log),       F(log1p),    F(log2), F(log10),
          F(sqrt), F(square), F(inverse), F(factorial), F(abs),      F(sign), F(round),
          F(ceil), F(floor),  F(rceil),   F(rfloor),    F(fraction), F(sin),  F(cos),
          F(tan),  F(asin),   F(acos),    F(atan),      F(neg)};
#undef F
}

template <typename T>
std::vector<T> sampleInputs() {
  using L = std::numeric_limits<T>;
  if constexpr (std::is_floating_point_v<T>) {
    // The real samples include both zeros, NaN, both infinities and the half-way values 0.5 and
    // -2.5.
    return {0,        -T(0),   T(0.5),         T(2.4),        T(-2.5),
            T(-20.3), T(1e10), L::quiet_NaN(), L::infinity(), -L::infinity(),
            T(1000),  T(-1),   T(1),           T(7.5),        T(0.99)};
  } else if constexpr (std::is_signed_v<T>) {
    // The signed samples end with the type's max and min, where negation and magnitude leave the
    // range.
    return {0, 1, 2, 3, 5, 27, 55, 81, 100, -1, -5, -20, -64, L::max(), L::min()};
  } else {
    return {0, 1, 2, 3, 5, 27, 55, 81, 100, 200, 255, L::max()};
  }
}

template <typename T>
bool same(T a, T b) {
  if constexpr (std::is_floating_point_v<T>) {
    // a != a is true only for NaN, so any NaN matches any NaN.
    if (a != a) return b != b;
    // Compared byte by byte, so 0 and -0 differ here although == treats them as equal.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  } else {
    return a == b;
  }
}

TYPED_TEST(MVectorMath, ResultsAreTheElementMembers) {
  using Vec = typename TypeParam::Vec;
  using S = typename TypeParam::Scalar;
  using T = typename TypeParam::Integral;
  for (const auto& f : allFunctions<Vec, S, T>()) {
    SCOPED_TRACE(f.name);
    // Integer inverse of 0 is fatal (tested apart).
    std::vector<T> inputs;
    for (T x : sampleInputs<T>()) {
      // Integer inverse of 0 is left out, so one fatal input does not stop the other checks.
      if (!(std::is_integral_v<T> && x == 0 && std::string(f.name) == "inverse")) {
        inputs.push_back(x);
      }
    }
    Vec source, target, in_place;
    MVectorMethods::assign(source, static_cast<int32_t>(inputs.size()), inputs.data());
    in_place.assign(source);
    EXPECT_TRUE((target.*f.from_source)(source));
    EXPECT_TRUE((in_place.*f.in_place)());
    ASSERT_EQ(target.length(), source.length());
    for (size_t i = 0; i < inputs.size(); i++) {
      // A scalar built from 0 supplies the member to call; the input goes in as its argument.
      S element(T(0));
      T expected = (element.*f.element)(inputs[i]);
      // The wider unsigned types do not negate: the element stays, and the
      // vector is the source.
      if (std::string(f.name) == "neg" && !MScalarTraits<T>::NEG_STORES) expected = inputs[i];
      // The unary + promotes one-byte types so they print as numbers, not characters.
      EXPECT_TRUE(same(static_cast<T>(target(static_cast<int32_t>(i))), expected))
          << "x " << +inputs[i] << " vector " << +static_cast<T>(target(static_cast<int32_t>(i)))
          << " element " << +expected;
      EXPECT_TRUE(same(static_cast<T>(in_place(static_cast<int32_t>(i))), expected));
      EXPECT_TRUE(same(static_cast<T>(source(static_cast<int32_t>(i))), inputs[i]));
    }
  }
}

TYPED_TEST(MVectorMath, IntegerRoundingAndTrigonometry) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  if constexpr (std::is_integral_v<T>) {
    Vec v;
    // Signed instances get -20; unsigned ones get 20, since they cannot hold a negative value.
    const long double low = std::is_signed_v<T> ? -20 : 20;
    // round, floor and ceil are expected to leave integers as they are.
    const InPlace<Vec> kept[] = {&Vec::round, &Vec::floor, &Vec::ceil};
    for (InPlace<Vec> f : kept) {
      fill(v, {2, low});
      EXPECT_TRUE((v.*f)());
      EXPECT_EQ(elements(v), values<T>({2, low}));
    }
    // rfloor, rceil and fraction of an integer are expected to give 0; sin 2 is about 0.91 and sin
    // of ±20 about ±0.91, and 0 is expected for these as well.
    const InPlace<Vec> zero[] = {&Vec::rfloor, &Vec::rceil, &Vec::fraction, &Vec::sin};
    for (InPlace<Vec> f : zero) {
      fill(v, {2, low});
      EXPECT_TRUE((v.*f)());
      EXPECT_EQ(elements(v), values<T>({0, 0}));
    }
    fill(v, {0, 1, 2});
    EXPECT_TRUE(v.cos());
    // cos 0 is 1; cos 1 is about 0.54 and cos 2 about -0.42, both expected as 0.
    EXPECT_EQ(elements(v), values<T>({1, 0, 0}));
    fill(v, {1});
    EXPECT_TRUE(v.atan());
    EXPECT_EQ(elements(v), values<T>({0}));
    if constexpr (std::is_signed_v<T>) {
      fill(v, {-1});
      EXPECT_TRUE(v.acos());
      // acos(-1) is about 3.14 and is expected as 3.
      EXPECT_EQ(elements(v), values<T>({3}));
    }
  }
}

TYPED_TEST(MVectorMath, SignAndEmptyVectors) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  Vec v;
  fill(v, {0, 5});
  EXPECT_TRUE(v.sign());
  // The sign of 0 is expected as 1, not 0.
  EXPECT_EQ(elements(v), values<T>({1, 1}));
  if constexpr (std::is_signed_v<T>) {
    fill(v, {-5, 0});
    EXPECT_TRUE(v.sign());
    EXPECT_EQ(elements(v), values<T>({-1, 1}));
  }
  Vec empty;
  // The empty calls return true, including abs with the vector as its own source.
  EXPECT_TRUE(empty.sqrt());
  EXPECT_TRUE(empty.abs(empty));
  EXPECT_EQ(empty.length(), 0);
}

TYPED_TEST(MVectorMath, NegatingKeepsOrCopies) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  Vec source, target;
  fill(source, {7, 0});
  fill(target, {1, 2, 3});
  EXPECT_TRUE(target.neg(source));
  EXPECT_TRUE(source.neg());
  if constexpr (std::is_signed_v<T>) {
    EXPECT_EQ(elements(target), values<T>({-7, 0}));
    EXPECT_EQ(elements(source), values<T>({-7, 0}));
  } else if constexpr (sizeof(T) == 1) {
    // 7 negated modulo 256 is 249.
    EXPECT_EQ(elements(target), values<T>({249, 0}));
    EXPECT_EQ(elements(source), values<T>({249, 0}));
  } else {
    // The wider unsigned elements do not negate: a copy, and no change.
    EXPECT_EQ(elements(target), values<T>({7, 0}));
    EXPECT_EQ(elements(source), values<T>({7, 0}));
  }
}

TEST(MVectorMathEdges, MagnitudesAndNegation) {
  MVector<Short, int16_t> s, a;
  fill(s, {-32768, -5, 5});
  EXPECT_TRUE(a.abs(s));
  // The magnitude of -32768 stays -32768, since +32768 does not fit in int16.
  EXPECT_EQ(elements(a), values<int16_t>({-32768, 5, 5}));
  MVector<Long, int32_t> l;
  fill(l, {-5, INT32_MIN});
  EXPECT_TRUE(l.abs());
  // INT32_MIN likewise keeps its value.
  EXPECT_EQ(elements(l), values<int32_t>({5, INT32_MIN}));
  MVector<Byte, uint8_t> b;
  fill(b, {200});
  EXPECT_TRUE(b.neg());
  // 200 negated modulo 256 is 56.
  EXPECT_EQ(elements(b), values<uint8_t>({56}));
}

// Double results: exact where the maths is exact, else within 1e-12.
struct RealCase {
  const char* name;
  bool (MVector<Double, double>::*function)();
  double x;
  double expected;
};

// Traces: round takes halves away from zero (2.5 to 3, -2.5 to -3); rfloor expects floor(x) - x,
// so 2 - 2.4 is -0.4 and -21 + 20.3 is -0.7; rceil expects ceil(x) - x, giving 0.6 and 0.3;
// fraction keeps the sign (-34.1 to -0.1); factorial drops the fraction (5.5 to 5! = 120, 1.9 to
// 1).
const RealCase kRealCases[] = {
    {"round 2.4", &MVector<Double, double>::round, 2.4, 2},
    {"round 2.6", &MVector<Double, double>::round, 2.6, 3},
    {"round 2.5", &MVector<Double, double>::round, 2.5, 3},
    {"round -2.5", &MVector<Double, double>::round, -2.5, -3},
    {"floor 2.4", &MVector<Double, double>::floor, 2.4, 2},
    {"floor -20.3", &MVector<Double, double>::floor, -20.3, -21},
    {"ceil 2.4", &MVector<Double, double>::ceil, 2.4, 3},
    {"ceil -20.3", &MVector<Double, double>::ceil, -20.3, -20},
    {"rfloor 2.4", &MVector<Double, double>::rfloor, 2.4, -0.4},
    {"rfloor -20.3", &MVector<Double, double>::rfloor, -20.3, -0.7},
    {"rceil 2.4", &MVector<Double, double>::rceil, 2.4, 0.6},
    {"rceil -20.3", &MVector<Double, double>::rceil, -20.3, 0.3},
    {"fraction 2.4", &MVector<Double, double>::fraction, 2.4, 0.4},
    {"fraction -34.1", &MVector<Double, double>::fraction, -34.1, -0.1},
    {"sin pi/6", &MVector<Double, double>::sin, std::numbers::pi / 6, 0.5},
    {"cos pi/3", &MVector<Double, double>::cos, std::numbers::pi / 3, 0.5},
    {"tan pi/4", &MVector<Double, double>::tan, std::numbers::pi / 4, 1},
    {"asin 0.5", &MVector<Double, double>::asin, 0.5, std::numbers::pi / 6},
    {"acos 0.5", &MVector<Double, double>::acos, 0.5, std::numbers::pi / 3},
    {"atan 1", &MVector<Double, double>::atan, 1, std::numbers::pi / 4},
    {"exp2 10", &MVector<Double, double>::exp2, 10, 1024},
    {"log2 1024", &MVector<Double, double>::log2, 1024, 10},
    {"log10 1000", &MVector<Double, double>::log10, 1000, 3},
    {"sqrt 2", &MVector<Double, double>::sqrt, 2, std::numbers::sqrt2},
    {"inverse 4", &MVector<Double, double>::inverse, 4, 0.25},
    {"factorial 5.5", &MVector<Double, double>::factorial, 5.5, 120},
    {"factorial 1.9", &MVector<Double, double>::factorial, 1.9, 1},
};

TEST(MVectorMathEdges, DoubleResults) {
  for (const auto& c : kRealCases) {
    SCOPED_TRACE(c.name);
    MVector<Double, double> v;
    fill(v, {c.x});
    EXPECT_TRUE((v.*c.function)());
    // The tolerance absorbs rounding in the results built from pi and in the subtractions.
    EXPECT_NEAR(v(0), c.expected, 1e-12);
  }
}

TEST(MVectorMathEdges, RealSpecialValues) {
  MVector<Double, double> d;
  fill(d, {0, -0.0});
  EXPECT_TRUE(d.round());
  EXPECT_TRUE(std::signbit(static_cast<double>(d(0))));
  EXPECT_TRUE(d.inverse());
  EXPECT_EQ(d(0), -std::numeric_limits<double>::infinity());
  MVector<Float, float> f;
  fill(f, {0, -1});
  EXPECT_TRUE(f.round());
  EXPECT_TRUE(std::signbit(static_cast<float>(f(0))));
  EXPECT_TRUE(f.sqrt());
  // The square root of -1 is expected to be NaN.
  EXPECT_TRUE(std::isnan(static_cast<float>(f(1))));
  fill(f, {1000});
  EXPECT_TRUE(f.factorial());
  // 1000! exceeds the float range and is expected as +infinity.
  EXPECT_EQ(f(0), std::numeric_limits<float>::infinity());
}

TEST(MVectorMathEdges, IntegerInverseOfZeroEndsTheProcess) {
  // The body runs through runInChild, and endsFatally checks the result against the expected
  // report.
  ChildResult r = runInChild([] {
    MVector<Long, int32_t> v;
    fill(v, {2, 0});
    // The second element, 0, is expected to end the process with the report from the element
    // class's inverse.
    v.inverse();
  });
  EXPECT_TRUE(
      endsFatally(r, fatalReport("include/MScalar", "MScalar", "inverse", 52, "Invalid argument")));
}

}  // namespace
