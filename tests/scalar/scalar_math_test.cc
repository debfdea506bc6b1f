// Scalar mathematics: the present and truncating rules, exact integer
// rounding, per-type negation and sign, factorial, extremes and reals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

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

// Shared NaN and infinity used as inputs and expected results in the tests below.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();

// sqrt 80 (8.94) gives 9 and exp 4 (54.6) gives 55, so those round to nearest, while sin 1 (0.84),
// tan 1 (1.56), acos -1 (3.14) and inverse 2 (0.5) drop the fraction; log 0 and exp 100 saturate
// to the int32 ends and sqrt -1 gives 0.
TEST(ScalarMath, LongFunctionsBringRealResultsBack) {
  struct Case {
    const char* what;
    // A plain function pointer, to which the capture-free lambdas convert, lets each case call a
    // different member on the same kind of fresh Long.
    int32_t (*f)(Long&);
    int32_t want;
  };
  const Case cases[] = {
      {"sqrt 81", [](Long& l) { return l.sqrt(81); }, 9},
      {"sqrt 80", [](Long& l) { return l.sqrt(80); }, 9},
      {"sqrt 3", [](Long& l) { return l.sqrt(3); }, 2},
      {"sqrt 2", [](Long& l) { return l.sqrt(2); }, 1},
      {"pow 5 3", [](Long& l) { return l.pow(5, 3); }, 125},
      {"pow -2 3", [](Long& l) { return l.pow(-2, 3); }, -8},
      {"log 55", [](Long& l) { return l.log(55); }, 4},
      {"exp 4", [](Long& l) { return l.exp(4); }, 55},
      {"log2 64", [](Long& l) { return l.log2(64); }, 6},
      {"exp2 6", [](Long& l) { return l.exp2(6); }, 64},
      {"log10 100", [](Long& l) { return l.log10(100); }, 2},
      {"exp10 2", [](Long& l) { return l.exp10(2); }, 100},
      {"log1p 54", [](Long& l) { return l.log1p(54); }, 4},
      {"sin 1", [](Long& l) { return l.sin(1); }, 0},
      {"cos 0", [](Long& l) { return l.cos(0); }, 1},
      {"tan 1", [](Long& l) { return l.tan(1); }, 1},
      {"asin 1", [](Long& l) { return l.asin(1); }, 1},
      {"acos -1", [](Long& l) { return l.acos(-1); }, 3},
      {"atan -100", [](Long& l) { return l.atan(-100); }, -1},
      {"inverse 2", [](Long& l) { return l.inverse(2); }, 0},
      {"inverse -1", [](Long& l) { return l.inverse(-1); }, -1},
      {"inverse 1", [](Long& l) { return l.inverse(1); }, 1},
      {"abs -5", [](Long& l) { return l.abs(-5); }, 5},
      {"sign 0", [](Long& l) { return l.sign(0); }, 1},
      {"sign -3", [](Long& l) { return l.sign(-3); }, -1},
      {"round 7", [](Long& l) { return l.round(7); }, 7},
      {"rceil 7", [](Long& l) { return l.rceil(7); }, 0},
      {"rfloor 7", [](Long& l) { return l.rfloor(7); }, 0},
      {"fraction 7", [](Long& l) { return l.fraction(7); }, 0},
      {"log 0", [](Long& l) { return l.log(0); }, std::numeric_limits<int32_t>::min()},
      {"sqrt -1", [](Long& l) { return l.sqrt(-1); }, 0},
      {"exp 100", [](Long& l) { return l.exp(100); }, std::numeric_limits<int32_t>::max()},
      {"max 3 7", [](Long& l) { return l.max(3, 7); }, 7},
      {"min 3 7", [](Long& l) { return l.min(3, 7); }, 3},
  };
  for (const Case& c : cases) {
    // Starting at 11, which no case expects, lets the second check show that each call stored its
    // result.
    Long l(11);
    EXPECT_EQ(c.f(l), c.want) << c.what;
    EXPECT_EQ(int32_t(l), c.want) << c.what << " stores";
  }
  // The argument-free forms work on the value.
  Long v(81);
  // The argument-free forms store too: after sqrt the value is 9, so pow(2) gives 81, and exp2 of
  // 81 saturates; min(3) leaves 3, so max(5) gives 5 and max(4) keeps 5.
  EXPECT_EQ(v.sqrt(), 9);
  EXPECT_EQ(v.pow(2), 81);
  EXPECT_EQ(v.exp2(), 2147483647);  // saturates
  Long m(7);
  EXPECT_EQ(m.min(3), 3);
  EXPECT_EQ(m.max(5), 5);
  EXPECT_EQ(m.max(4), 5);
}

// presentValue only converts: 2.5 goes to 3 and -2.5 to -3, NaN to 0, values past the range to its
// ends (Ulong -3.0 to 0, Byte 300 to 255), a Float keeps 2.5, and complex values come back
// unchanged on any instance.
TEST(ScalarMath, PresentRuleRoundsHalvesAwayFromZero) {
  Long l(1);
  EXPECT_EQ(l.presentValue(2.5), 3);
  EXPECT_EQ(l.presentValue(2.4), 2);
  EXPECT_EQ(l.presentValue(-2.0), -2);
  EXPECT_EQ(l.presentValue(-2.5), -3);
  EXPECT_EQ(l.presentValue(NaN), 0);
  EXPECT_EQ(l.presentValue(1e300), 2147483647);
  EXPECT_EQ(l.presentValue(-1e300), -2147483647 - 1);
  EXPECT_EQ(int32_t(l), 1);  // stores nothing
  EXPECT_EQ(Ulong().presentValue(-3.0), 0u);
  EXPECT_EQ(Byte().presentValue(254.5), 255);
  EXPECT_EQ(Byte().presentValue(300.0), 255);
  EXPECT_EQ(Float().presentValue(2.5), 2.5f);
  EXPECT_EQ(Ullong().presentValue(1e30), std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(Llong().presentValue(-1e30), std::numeric_limits<int64_t>::min());
  SysComplex<double> c(1.5, -2.5);
  EXPECT_EQ(Long().presentValue(c), c);
  SysComplex<int32_t> ci(3, 4);
  EXPECT_EQ(Byte().presentValue(ci), ci);
}

TEST(ScalarMath, IntegerMagnitudeAndRoundingAreExact) {
  // 2^53 + 1 has no double, so a trip through double would yield 2^53; equal results show these
  // run in integer arithmetic.
  const int64_t big = (int64_t{1} << 53) + 1;  // not a double
  Llong l;
  EXPECT_EQ(l.abs(-big), big);
  EXPECT_EQ(l.round(big), big);
  EXPECT_EQ(l.ceil(-big), -big);
  EXPECT_EQ(l.floor(big), big);
  // The most negative value has no positive counterpart and comes back as itself, as does -32768
  // on a Short.
  EXPECT_EQ(l.abs(std::numeric_limits<int64_t>::min()), std::numeric_limits<int64_t>::min());
  Short s;
  EXPECT_EQ(s.abs(-32768), -32768);
  Ullong u;
  EXPECT_EQ(u.abs(std::numeric_limits<uint64_t>::max()), std::numeric_limits<uint64_t>::max());
}

TEST(ScalarMath, DoubleRoundingFamily) {
  Double d;
  EXPECT_EQ(d.round(2.5), 3.0);
  EXPECT_EQ(d.round(-2.5), -3.0);
  EXPECT_EQ(d.round(2.4), 2.0);
  EXPECT_EQ(d.floor(-20.3), -21.0);
  EXPECT_EQ(d.ceil(-20.3), -20.0);
  // rceil is ceil(x) - x (3 - 2.4 = 0.6) and rfloor is floor(x) - x (-21 + 20.3 = -0.7); fraction
  // keeps the sign of its input.
  EXPECT_NEAR(d.rceil(2.4), 0.6, 1e-12);
  EXPECT_NEAR(d.rfloor(-20.3), -0.7, 1e-12);
  EXPECT_EQ(d.fraction(-2.75), -0.75);
  EXPECT_EQ(d.inverse(4), 0.25);
  EXPECT_EQ(d.inverse(0), INF);
  // No rounding of real results on the real instances.
  EXPECT_EQ(d.pow(216, 1.0 / 3), std::pow(216.0, 1.0 / 3));
  EXPECT_LT(double(d), 6.0);
  EXPECT_EQ(d.abs(-1.5), 1.5);
  EXPECT_TRUE(std::isnan(d.sqrt(-1)));
  Float f;
  EXPECT_EQ(f.sqrt(2), static_cast<float>(std::sqrt(2.0)));
  // The Float results must equal these double formulas, exp of x times ln 2 and log times log2(e),
  // narrowed once to float.
  EXPECT_EQ(f.exp2(3), static_cast<float>(std::exp(3 * 0.6931471805599453)));
  EXPECT_EQ(f.log2(8), static_cast<float>(std::log(8.0) * 1.4426950408889634));
}

// Without an argument square returns the square of the held value and leaves 9 in place; with one
// it stores, and wraps in the element's width: 65535^2 is 1 modulo 2^16 and 300^2 = 90000 becomes
// 90000 - 65536 = 24464.
TEST(ScalarMath, SquareWithoutArgumentStoresNothing) {
  Long l(9);
  EXPECT_EQ(l.square(), 81);
  EXPECT_EQ(int32_t(l), 9);
  EXPECT_EQ(l.square(9), 81);
  EXPECT_EQ(int32_t(l), 81);
  Ushort u;
  EXPECT_EQ(u.square(65535), 1);
  Short s;
  EXPECT_EQ(s.square(300), 24464);
}

TEST(ScalarMath, NegationAndSignByInstance) {
  // On Ushort, Ulong and Ullong neg returns its input and stores nothing, while Byte stores 256 -
  // 5 = 251 and its argument-free neg turns 251 back into 5.
  Ushort us(9);
  EXPECT_EQ(us.neg(5), 5);
  EXPECT_EQ(uint16_t(us), 9);
  Ulong ul(7);
  EXPECT_EQ(ul.neg(), 7u);
  EXPECT_EQ(uint32_t(ul), 7u);
  Ullong ull(7);
  EXPECT_EQ(ull.neg(3), 3u);
  EXPECT_EQ(uint64_t(ull), 7u);
  Byte b(1);
  EXPECT_EQ(b.neg(5), 251);
  EXPECT_EQ(uint8_t(b), 251);
  EXPECT_EQ(b.neg(), 5);
  Short s;
  EXPECT_EQ(s.neg(-32768), -32768);
  Long l(5);
  EXPECT_EQ(l.neg(), -5);
  EXPECT_EQ(int32_t(l), -5);
  Double d(2);
  EXPECT_EQ(d.neg(), -2.0);
  // sign gives -1 only for values that compare below zero: 0, 200 on a Byte, -0.0 and NaN all give
  // 1.
  EXPECT_EQ(Ulong().sign(0), 1u);
  EXPECT_EQ(Byte().sign(200), 1);
  EXPECT_EQ(Short().sign(-1), -1);
  EXPECT_EQ(Double().sign(-0.0), 1.0);
  EXPECT_EQ(Double().sign(NaN), 1.0);
  EXPECT_EQ(Float().sign(-0.5f), -1.0f);
}

TEST(ScalarMath, FactorialOnEveryInstance) {
  EXPECT_EQ(Byte().factorial(5), 120);
  EXPECT_EQ(Ushort().factorial(5), 120);
  EXPECT_EQ(Ulong().factorial(5), 120u);
  EXPECT_EQ(Ullong().factorial(5), 120u);
  EXPECT_EQ(Short().factorial(5), 120);
  EXPECT_EQ(Long().factorial(5), 120);
  EXPECT_EQ(Llong().factorial(5), 120);
  EXPECT_EQ(Float().factorial(5), 120.0f);
  EXPECT_EQ(Double().factorial(5), 120.0);
  EXPECT_EQ(Long().factorial(0), 1);
  EXPECT_EQ(Long().factorial(-3), 1);
  // Integer factorials wrap in the element's width: 6! = 720 becomes 720 - 512 = 208 on a Byte.
  EXPECT_EQ(Byte().factorial(6), 208);
  EXPECT_EQ(Short().factorial(8), -25216);  // 40320 - 65536
  EXPECT_EQ(Ullong().factorial(20), 2432902008176640000ull);
  // Real arguments give the factorial of their whole part here: 2.5 gives 2! = 2 and 3.7 gives 3!
  // = 6.
  EXPECT_EQ(Double().factorial(2.5), 2.0);
  EXPECT_EQ(Double().factorial(3.7), 6.0);
  EXPECT_EQ(Double().factorial(NaN), 1.0);
  EXPECT_EQ(Double().factorial(20), 2432902008176640000.0);
  // The largest value of each type ends at once.
  EXPECT_EQ(Byte().factorial(255), 0);
  EXPECT_EQ(Ushort().factorial(65535), 0);
  EXPECT_EQ(Ulong().factorial(std::numeric_limits<uint32_t>::max()), 0u);
  EXPECT_EQ(Ullong().factorial(std::numeric_limits<uint64_t>::max()), 0u);
  EXPECT_EQ(Short().factorial(32767), 0);
  EXPECT_EQ(Long().factorial(std::numeric_limits<int32_t>::max()), 0);
  EXPECT_EQ(Llong().factorial(std::numeric_limits<int64_t>::max()), 0);
  // Real types overflow to infinity where the integer types give 0.
  EXPECT_EQ(Float().factorial(std::numeric_limits<float>::max()),
            std::numeric_limits<float>::infinity());
  EXPECT_EQ(Double().factorial(std::numeric_limits<double>::max()), INF);
  EXPECT_EQ(Double().factorial(INF), INF);
  Long held(4);
  EXPECT_EQ(held.factorial(), 24);
}

// max returns the first argument only when it compares greater than the second, and min the second
// only when it compares less than the first; NaN compares neither way, which decides every NaN
// case below, and min(-0.0, 0.0) keeps the first.
TEST(ScalarMath, RealExtremesFollowTheComparisons) {
  Double d;
  EXPECT_EQ(d.max(3, 7), 7.0);
  EXPECT_EQ(d.max(NaN, 1), 1.0);  // the second argument
  EXPECT_TRUE(std::isnan(d.max(1, NaN)));
  EXPECT_TRUE(std::isnan(d.min(NaN, 1)));  // the first argument
  EXPECT_EQ(d.min(1, NaN), 1.0);
  EXPECT_EQ(d.min(-0.0, 0.0), -0.0);
}

// Out-of-domain real results land on defined integers: asin 2 gives 0, log 0 on Ulong gives 0, exp
// 20 saturates to 65535; (-2)^15 = -32768 fits a Short exactly while 2^15 saturates to 32767.
TEST(ScalarMath, OutOfDomainResultsOnIntegersAreDefined) {
  EXPECT_EQ(Byte().asin(2), 0);
  EXPECT_EQ(Ulong().log(0), 0u);
  EXPECT_EQ(Ushort().exp(20), 65535);
  EXPECT_EQ(Short().pow(-2, 15), -32768);
  EXPECT_EQ(Short().pow(2, 15), 32767);
  EXPECT_EQ(Llong().pow(2, 63), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(Ullong().pow(2, 64), std::numeric_limits<uint64_t>::max());
}

// An integer inverse of 0 has no result and ends the run with the 52 Invalid argument report.
TEST(ScalarMath, IntegerInverseOfZeroIsFatal) {
  expectFatal([] { Ushort(3).inverse(0); },
              fatalReport("include/MScalar", "MScalar", "inverse", 52, "Invalid argument"));
}

}  // namespace
