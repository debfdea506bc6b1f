// MVector element-wise application, comparison, arithmetic and bitwise
// operations over the nine instances.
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

// Each typed test runs once for each entry of Instances, and TypeParam supplies the vector type
// Vec and its element type Integral.
template <typename I>
class MVectorElementwise : public ::testing::Test {};
TYPED_TEST_SUITE(MVectorElementwise, Instances);

// A function: the shared patterns are set up only when the program starts.
std::string applyLengths() {
  // The report that ends the process when vector operands differ in length; the length tests
  // compare against it.
  return fatalReport("MVector", "MVector", "apply", 52, "Invalid argument");
}

// ---- comparison ----

TYPED_TEST(MVectorElementwise, ComparisonsWithAValue) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  // An empty vector passes every comparison with a value, even contradictory ones, because no
  // element fails the test.
  Vec empty;
  EXPECT_TRUE(empty.eq(T(1)) && empty.ne(T(1)) && empty.lt(T(1)) && empty.le(T(1)) &&
              empty.gt(T(1)) && empty.ge(T(1)));

  // A comparison with a value holds only if every element meets it: with {1, 2}, ne(1) fails on
  // element 0 and ge(2) fails because 1 < 2.
  Vec v;
  fill(v, {1, 2});
  struct Case {
    bool method, op, expected;
  };
  const Case cases[] = {
      {v.eq(T(1)), v == T(1), false}, {v.ne(T(1)), v != T(1), false}, {v.lt(T(3)), v < T(3), true},
      {v.ne(T(5)), v != T(5), true},  {v.ge(T(2)), v >= T(2), false}, {v.ge(T(1)), v >= T(1), true},
      {v.le(T(2)), v <= T(2), true},  {v.gt(T(0)), v > T(0), true},   {v.gt(T(1)), v > T(1), false},
      {v.lt(T(2)), v < T(2), false},
  };
  // Each case checks both the named method and its operator form against the same expected result.
  for (const auto& c : cases) {
    EXPECT_EQ(c.method, c.expected);
    EXPECT_EQ(c.op, c.expected);
  }
}

// Equality ignores capacity (b is filled with capacity 9), but vectors of different lengths are
// never equal or almost equal, while two empty vectors are equal.
TYPED_TEST(MVectorElementwise, ComparisonsOfVectors) {
  using Vec = typename TypeParam::Vec;
  Vec a, b, longer, empty1, empty2;
  fill(a, {1, 2, 3});
  fill(b, {1, 2, 3}, 9);
  fill(longer, {1, 2, 3, 4});
  EXPECT_TRUE(a.eq(b));
  EXPECT_FALSE(a.ne(b));
  EXPECT_FALSE(a.eq(longer));
  EXPECT_TRUE(a.ne(longer));
  EXPECT_TRUE(empty1.eq(empty2));
  b(0) = 7;
  EXPECT_FALSE(a.eq(b));
  EXPECT_TRUE(empty1.almostEqual(empty2, 0.1, 0.01));
  EXPECT_FALSE(a.almostEqual(longer, 0.1, 0.01));
}

TYPED_TEST(MVectorElementwise, AlmostEqual) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  // {1, 2} and {1, 3} differ by 1 in element 1; even a tolerance of 100 percent with bound 1000
  // lets only the real types pass.
  Vec a, b;
  fill(a, {1, 2});
  fill(b, {1, 3});
  // Integers compare exactly whatever the tolerance.
  EXPECT_EQ(a.almostEqual(b, 100, 1000), std::is_floating_point_v<T>);
  EXPECT_EQ(a.almostEqual(T(1), 100, 1000), std::is_floating_point_v<T>);
  EXPECT_TRUE(a.almostEqual(a, 0.1, 0.01));
}

// 0.1 percent of 100 is 0.1, which covers the difference of 0.05 both against a vector and against
// a single value.
TEST(MVectorCompare, RealTolerance) {
  MVector<Double, double> a, b;
  fill(a, {100.0});
  fill(b, {100.05});
  EXPECT_TRUE(a.almostEqual(b, 0.1, 0.01));
  EXPECT_TRUE(a.almostEqual(100.05, 0.1, 0.01));
  // With this element 0, a difference of 0.00005 fails even though it is below the bound 0.01.
  fill(a, {0.0});
  fill(b, {0.00005});
  EXPECT_FALSE(a.almostEqual(b, 0.1, 0.01));
  // No pair passes with percent 0, nor with bound 0 and an element 0.
  fill(b, {0.0});
  EXPECT_FALSE(a.almostEqual(b, 0, 0.01));
  EXPECT_FALSE(a.almostEqual(b, 0.1, 0));
  // The tolerance comes from this vector's element.
  MVector<Float, float> big, small;
  fill(big, {1000});
  fill(small, {999});
  EXPECT_TRUE(big.almostEqual(small, 0.1, 0.01));
  EXPECT_FALSE(small.almostEqual(big, 0.1, 0.01));
}

// A NaN element fails eq and passes ne even against its own vector, and fails every ordering
// against a value.
TEST(MVectorCompare, NaNIsNotEqualToItself) {
  MVector<Float, float> f;
  fill(f, {1, std::numeric_limits<float>::quiet_NaN()});
  EXPECT_FALSE(f.eq(f));
  EXPECT_TRUE(f.ne(f));
  MVector<Double, double> d;
  fill(d, {std::numeric_limits<double>::quiet_NaN()});
  EXPECT_FALSE(d.eq(d));
  EXPECT_TRUE(d.ne(d));
  EXPECT_TRUE(d.ne(1.0));
  EXPECT_FALSE(d.lt(1.0) || d.le(1.0) || d.gt(1.0) || d.ge(1.0) || d.eq(1.0));
}

// ---- the apply forms ----

TYPED_TEST(MVectorElementwise, SourcesOfAnyLengthSetTheTargetLength) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  // The source form replaces the target's contents: the ten elements give way to {5, 6, 7} minus
  // 1, and the length becomes 3 while the capacity of 10 is kept.
  Vec target, source;
  fill(target, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  fill(source, {5, 6, 7});
  EXPECT_TRUE(target.sub(source, T(1)));
  EXPECT_EQ(elements(target), values<T>({4, 5, 6}));
  EXPECT_EQ(target.getCapacity(), 10);

  // An empty target stays empty under the value form, and an empty source empties the target
  // without shrinking its capacity.
  Vec empty;
  EXPECT_TRUE(empty.add(T(1)));
  EXPECT_EQ(empty.length(), 0);
  EXPECT_TRUE(target.add(empty, T(1)));
  EXPECT_EQ(target.length(), 0);
  EXPECT_EQ(target.getCapacity(), 10);
}

TYPED_TEST(MVectorElementwise, ArithmeticChain) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  // Trace: forties plus 1 replaces v with 41 each; +2 gives 43; +10+7 gives 60; back to 43; *2*2
  // gives 172, which still fits an unsigned byte; /2/2 gives 43; forties*2 gives 80, and /4 gives
  // 20.
  Vec v, forties, tens, twos;
  fill(v, {1, 3, 5, 7, 9});
  fill(forties, {40, 40, 40, 40, 40});
  fill(tens, {10, 10, 10, 10, 10});
  fill(twos, {2, 2, 2, 2, 2});
  const auto all = [](long double x) { return values<T>({x, x, x, x, x}); };
  EXPECT_TRUE(v.add(forties, T(1)));
  EXPECT_EQ(elements(v), all(41));
  EXPECT_TRUE(v.add(T(2)));
  EXPECT_EQ(elements(v), all(43));
  EXPECT_TRUE(v.add(tens) && v.add(T(7)));
  EXPECT_EQ(elements(v), all(60));
  EXPECT_TRUE(v.sub(tens) && v.sub(T(7)));
  EXPECT_EQ(elements(v), all(43));
  EXPECT_TRUE(v.mult(twos) && v.mult(T(2)));
  EXPECT_EQ(elements(v), all(172));
  EXPECT_TRUE(v.div(twos) && v.div(T(2)));
  EXPECT_EQ(elements(v), all(43));
  EXPECT_TRUE(v.mult(forties, T(2)) && v.div(v, T(4)));
  EXPECT_EQ(elements(v), all(20));
}

// Lengths of 3 and 4 end the process through apply rather than returning false.
TYPED_TEST(MVectorElementwise, VectorOperandsOfAnotherLengthEndTheProcess) {
  using Vec = typename TypeParam::Vec;
  expectFatal(
      [] {
        Vec v, w;
        fill(v, {1, 2, 3});
        fill(w, {1, 2, 3, 4});
        v.add(w);
      },
      applyLengths());
}

// ---- integer-only operations ----

template <typename T>
constexpr bool kReal = std::is_floating_point_v<T>;

// Each case starts from a fresh {6}: 6&2 = 2, 6|2 = 6, 6^2 = 4, 6>>2 = 1, 6<<2 = 24, 6%4 = 2.
TYPED_TEST(MVectorElementwise, BitwiseAndRemainderOnSix) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  if constexpr (!kReal<T>) {
    struct Case {
      const char* name;
      bool (*op)(Vec&);
      long double expected;
    };
    // Masking the complement with 255 gives 249 in every width and sign, since the low byte of ~6
    // is the same for all of them.
    const Case cases[] = {
        {"band 2", [](Vec& v) { return v.band(T(2)); }, 2},
        {"bor 2", [](Vec& v) { return v.bor(T(2)); }, 6},
        {"bxor 2", [](Vec& v) { return v.bxor(T(2)); }, 4},
        {"brs 2", [](Vec& v) { return v.brs(T(2)); }, 1},
        {"bls 2", [](Vec& v) { return v.bls(T(2)); }, 24},
        {"bcmpl, band 255", [](Vec& v) { return v.bcmpl() && v.band(T(255)); }, 249},
        {"mod 4", [](Vec& v) { return v.mod(T(4)); }, 2},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      Vec v;
      fill(v, {6});
      EXPECT_TRUE(c.op(v));
      EXPECT_EQ(elements(v), values<T>({c.expected}));
    }
  }
}

// t starts with four elements and takes the sources' length of 3: 12&10 = 8, 10&12 = 8, 6&3 = 2.
TYPED_TEST(MVectorElementwise, BitwiseShapes) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  if constexpr (!kReal<T>) {
    Vec v, w, t;
    fill(v, {12, 10, 6});
    fill(w, {10, 12, 3});
    fill(t, {9, 9, 9, 9});
    EXPECT_TRUE(t.band(v, w));
    EXPECT_EQ(elements(t), values<T>({8, 8, 2}));
    // The target as the second source: t[i] = v[i] AND old t[i].
    fill(t, {7, 7, 7});
    // With t = {7, 7, 7} as the second source: 12|7 = 15, 10|7 = 15, 6|7 = 7.
    EXPECT_TRUE(t.bor(v, t));
    EXPECT_EQ(elements(t), values<T>({15, 15, 7}));
    fill(t, {7, 7, 7});
    // 7^10 = 13, 7^12 = 11, 7^3 = 4.
    EXPECT_TRUE(t.bxor(w));
    EXPECT_EQ(elements(t), values<T>({13, 11, 4}));
    // The mod result is overwritten, because bxor(v, 1) replaces t with v^1 = {13, 11, 7}.
    EXPECT_TRUE(t.mod(v, w) && t.bxor(v, T(1)));
    EXPECT_EQ(elements(t), values<T>({13, 11, 7}));
    // v>>1 = {6, 5, 3}, and shifting that left by 2 gives {24, 20, 12}.
    EXPECT_TRUE(t.brs(v, T(1)) && t.bls(t, T(2)));
    EXPECT_EQ(elements(t), values<T>({24, 20, 12}));
    // Complementing v and then complementing again restores {12, 10, 6}.
    EXPECT_TRUE(t.bcmpl(v) && t.bcmpl());
    EXPECT_EQ(elements(t), values<T>({12, 10, 6}));
    // band(w, 2) discards the mod result: 10&2 = 2, 12&2 = 0, 3&2 = 2.
    EXPECT_TRUE(t.mod(w) && t.band(w, T(2)));
    EXPECT_EQ(elements(t), values<T>({2, 0, 2}));
  }
}

TYPED_TEST(MVectorElementwise, RealTypesLackRemainderAndBitwise) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  if constexpr (kReal<T>) {
    // The operands have lengths 2, 3 and 5, yet no form ends the process; each refuses first and
    // leaves t's elements and capacity of 4 untouched.
    Vec t, v, w;
    fill(t, {1.5, 2.5}, 4);
    fill(v, {1, 2, 3});
    fill(w, {1, 2, 3, 4, 5});
    using Op = bool (*)(Vec&, const Vec&, const Vec&);
    const Op ops[] = {
        [](Vec& a, const Vec&, const Vec&) { return a.mod(T(2)); },
        [](Vec& a, const Vec& b, const Vec&) { return a.mod(b, T(2)); },
        [](Vec& a, const Vec& b, const Vec&) { return a.mod(b); },
        [](Vec& a, const Vec& b, const Vec& c) { return a.mod(b, c); },
        [](Vec& a, const Vec&, const Vec&) { return a.band(T(2)); },
        [](Vec& a, const Vec& b, const Vec&) { return a.band(b, T(2)); },
        [](Vec& a, const Vec& b, const Vec&) { return a.band(b); },
        [](Vec& a, const Vec& b, const Vec& c) { return a.band(b, c); },
        [](Vec& a, const Vec&, const Vec&) { return a.bor(T(2)); },
        [](Vec& a, const Vec& b, const Vec&) { return a.bor(b, T(2)); },
        [](Vec& a, const Vec& b, const Vec&) { return a.bor(b); },
        [](Vec& a, const Vec& b, const Vec& c) { return a.bor(b, c); },
        [](Vec& a, const Vec&, const Vec&) { return a.bxor(T(2)); },
        [](Vec& a, const Vec& b, const Vec&) { return a.bxor(b, T(2)); },
        [](Vec& a, const Vec& b, const Vec&) { return a.bxor(b); },
        [](Vec& a, const Vec& b, const Vec& c) { return a.bxor(b, c); },
        [](Vec& a, const Vec&, const Vec&) { return a.brs(T(2)); },
        [](Vec& a, const Vec& b, const Vec&) { return a.brs(b, T(2)); },
        [](Vec& a, const Vec&, const Vec&) { return a.bls(T(2)); },
        [](Vec& a, const Vec& b, const Vec&) { return a.bls(b, T(2)); },
        [](Vec& a, const Vec&, const Vec&) { return a.bcmpl(); },
        [](Vec& a, const Vec& b, const Vec&) { return a.bcmpl(b); },
    };
    for (Op op : ops) {
      EXPECT_FALSE(op(t, v, w));
      EXPECT_EQ(elements(t), values<T>({1.5, 2.5}));
      EXPECT_EQ(t.getCapacity(), 4);
    }
  }
}

TEST(MVectorArithmetic, ElementWidthsAndSigns) {
  MVector<Byte, uint8_t> b;
  fill(b, {100, 0, 6});
  // Byte arithmetic wraps modulo 256: 100+200 = 300 becomes 44, and 0-1 becomes 255.
  EXPECT_TRUE(b.add(b, 200));
  EXPECT_EQ(elements(b), values<uint8_t>({44, 200, 206}));
  fill(b, {0});
  EXPECT_TRUE(b.sub(1));
  EXPECT_EQ(elements(b), values<uint8_t>({255}));
  fill(b, {6});
  EXPECT_TRUE(b.bcmpl());
  EXPECT_EQ(elements(b), values<uint8_t>({249}));

  MVector<Short, int16_t> s;
  fill(s, {-6, -32768});
  // Signed right shifts fill with the sign bit (-6>>1 = -3, and -32768>>15 = -1), while the
  // unsigned 32768>>15 gives 1.
  EXPECT_TRUE(s.brs(1));
  EXPECT_EQ(elements(s), values<int16_t>({-3, -16384}));
  fill(s, {-32768});
  EXPECT_TRUE(s.brs(15));
  EXPECT_EQ(elements(s), values<int16_t>({-1}));

  MVector<Ushort, uint16_t> u;
  fill(u, {32768});
  EXPECT_TRUE(u.brs(15));
  EXPECT_EQ(elements(u), values<uint16_t>({1}));

  MVector<Long, int32_t> l;
  fill(l, {6, 43, -7, INT32_MIN});
  // The complement of x is -x-1, so INT32_MIN maps to INT32_MAX.
  EXPECT_TRUE(l.bcmpl());
  EXPECT_EQ(elements(l), values<int32_t>({-7, -44, 6, INT32_MAX}));
  fill(l, {43, -7, INT32_MIN});
  MVector<Long, int32_t> d;
  fill(d, {2, 3, -1});
  MVector<Long, int32_t> r;
  // Remainder and quotient truncate toward zero: 43%2 = 1 and -7%3 = -1; 43/2 = 21 and -7/3 = -2.
  EXPECT_TRUE(r.mod(l, d));
  EXPECT_EQ(elements(r), values<int32_t>({1, -1, 0}));
  EXPECT_TRUE(l.div(d));
  EXPECT_EQ(elements(l), values<int32_t>({21, -2, INT32_MIN}));
}

TEST(MVectorArithmetic, RealDivisionByZeroIsIEEE) {
  MVector<Double, double> v;
  fill(v, {1, -1, 0});
  // Real division by zero returns true and gives plus infinity, minus infinity and NaN for 1, -1
  // and 0.
  EXPECT_TRUE(v.div(0.0));
  EXPECT_EQ(v(0), std::numeric_limits<double>::infinity());
  EXPECT_EQ(v(1), -std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(static_cast<double>(v(2))));
}

// Integer division by zero ends the process through the element member.
TEST(MVectorArithmetic, IntegerDivisionByZeroEndsTheProcess) {
  struct Case {
    const char* method;
    void (*call)();
  };
  // The report names the element-level method; for mod, the zero divisor is the second element of
  // w.
  const Case cases[] = {
      {"div",
       [] {
         MVector<Long, int32_t> v;
         fill(v, {1});
         v.div(0);
       }},
      {"mod",
       [] {
         MVector<Byte, uint8_t> v, w;
         fill(v, {1, 2});
         fill(w, {1, 0});
         v.mod(w);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    expectFatal(c.call,
                fatalReport("include/MScalar", "MScalar", c.method, 52, "Invalid argument"));
  }
}

TEST(MVectorArithmetic, TwoSourcesOfDifferentLengthsEndTheProcess) {
  // Both shapes end the process: two sources of lengths 5 and 4, or a single source whose length
  // differs from the target's.
  expectFatal(
      [] {
        MVector<Ulong, uint32_t> t, v, w;
        fill(v, {1, 2, 3, 4, 5});
        fill(w, {1, 2, 3, 4});
        t.band(v, w);
      },
      applyLengths());
  expectFatal(
      [] {
        MVector<Ulong, uint32_t> t, w;
        fill(t, {1, 2, 3, 4, 5});
        fill(w, {1, 2, 3, 4});
        t.band(w);
      },
      applyLengths());
}

}  // namespace
