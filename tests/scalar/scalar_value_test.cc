// The nine scalar classes and their template: construction, assignment, text,
// comparison, sizes, names, debug lines and pools.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Byte.h"
#include "ChildProcess.h"
#include "Console.h"
#include "Double.h"
#include "Float.h"
#include "Llong.h"
#include "Long.h"
#include "Short.h"
#include "TestHelpers.h"
#include "Ullong.h"
#include "Ulong.h"
#include "Ushort.h"

namespace {

// What every class is expected to give: its name, width and the text of a
// sample value.
template <typename X>
struct Expect;
// The macro specializes Expect for one class with its name, byte width, a sample value of its
// element type and the exact text that get must give for it; auto keeps each sample's own element
// type.
#define EXPECT_CLASS(X, NAME, WIDTH, SAMPLE, TEXT) \
  template <>                                      \
  struct Expect<X> {                               \
    static constexpr const char* name = NAME;      \
    static constexpr int32_t width = WIDTH;        \
    static constexpr auto sample = SAMPLE;         \
    static constexpr const char* text = TEXT;      \
  }
// The unsigned samples are each type's largest value and the Long and Llong samples the most
// negative, so the text checks cover full-width digits and the sign.
EXPECT_CLASS(Byte, "Byte", 1, uint8_t{255}, "255");
EXPECT_CLASS(Ushort, "Ushort", 2, uint16_t{65535}, "65535");
EXPECT_CLASS(Ulong, "Ulong", 4, uint32_t{4294967295u}, "4294967295");
EXPECT_CLASS(Ullong, "Ullong", 8, uint64_t{18446744073709551615ull}, "18446744073709551615");
EXPECT_CLASS(Short, "Short", 2, int16_t{-5}, "-5");
// Written as -2147483647 - 1 because the literal 2147483648 is too large for a 32-bit int before
// it is negated.
EXPECT_CLASS(Long, "Long", 4, int32_t{-2147483647 - 1}, "-2147483648");
EXPECT_CLASS(Llong, "Llong", 8, int64_t{-9223372036854775807ll - 1}, "-9223372036854775808");
EXPECT_CLASS(Float, "Float", 4, 0.1f, "0.1");
// Double gives 17 significant digits of 0.1 where Float gives just "0.1", so the two classes print
// with different precisions.
EXPECT_CLASS(Double, "Double", 8, 0.1, "0.10000000000000001");
#undef EXPECT_CLASS

template <typename X>
class ScalarClass : public ::testing::Test {};
using AllClasses = ::testing::Types<Byte, Ushort, Ulong, Ullong, Short, Long, Llong, Float, Double>;
// Each TYPED_TEST below runs once for every one of the nine classes.
TYPED_TEST_SUITE(ScalarClass, AllClasses);

TYPED_TEST(ScalarClass, ConstructsCopiesAndAssigns) {
  using X = TypeParam;
  using E = Expect<X>;
  X empty;
  EXPECT_TRUE(empty.eq(0));
  X made(E::sample);
  X copy(made);
  EXPECT_TRUE(copy.eq(E::sample));
  X target;
  // Assigning an element value must hand back the target itself, which the address comparison
  // checks.
  X& same = (target = E::sample);
  EXPECT_EQ(&same, &target);
  EXPECT_TRUE(target.eq(E::sample));
  X other;
  EXPECT_TRUE(other.assign(target));
  EXPECT_TRUE(other.eq(E::sample));
  // The member template over the class itself converts through its value.
  X fourth;
  // The template keyword is needed because X depends on the test's type parameter.
  EXPECT_TRUE(fourth.template assign<X>(made));
  EXPECT_TRUE(fourth.eq(E::sample));
}

TYPED_TEST(ScalarClass, ClearLeavesZeroWhateverTheMode) {
  using X = TypeParam;
  // Mode 9 is cast without any check, so clear is expected to zero the value for any mode number
  // it is given.
  for (int mode : {0, 1, 2, 3, 9}) {
    X x(Expect<X>::sample);
    EXPECT_TRUE(x.clear(static_cast<Integral::CMODE>(mode)));
    EXPECT_TRUE(x.eq(0)) << mode;
  }
}

TYPED_TEST(ScalarClass, NamesSizesAndText) {
  using X = TypeParam;
  using E = Expect<X>;
  EXPECT_EQ(narrow(X::name()), E::name);
  // Base is the shared template, which reports its own name and parameter name whatever the
  // derived class is.
  EXPECT_EQ(narrow(X::Base::name()), "MScalar");
  EXPECT_EQ(narrow(X::Base::DEF_PARAM), "value");
  X x(E::sample);
  // Both sizes equal the element width in bytes, for example 8 for Double.
  EXPECT_EQ(x.memSize(), E::width);
  EXPECT_EQ(x.sofSize(), E::width);
  // The text starts as "old" to show that get replaces it rather than appending.
  SysString text(L"old");
  EXPECT_TRUE(x.get(text));
  EXPECT_EQ(narrow(text), E::text);
}

TYPED_TEST(ScalarClass, AssignFromTextIsTrueWhateverTheText) {
  using X = TypeParam;
  X x(Expect<X>::sample);
  EXPECT_TRUE(x.assign(SysString(L"12")));
  EXPECT_TRUE(x.eq(12));
  // Assigning "abc" must still return true; its effect on the value differs by class, as a later
  // test shows.
  EXPECT_TRUE(x.assign(SysString(L"abc")));
}

TYPED_TEST(ScalarClass, DebugLineCarriesTheClassName) {
  using X = TypeParam;
  using E = Expect<X>;
  // The body runs in a child process so that its console output and exit status can be checked.
  ChildResult r = runInChild([] {
    X x(E::sample);
    x.debug(L"after");
    // The qualified call reaches the base version directly, so its line carries the MScalar name.
    x.X::Base::debug(L"before");
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string("<") + E::name + "::after> value_d = " + E::text +
                       "\n<MScalar::before> value_d = " + E::text + "\n");
}

TYPED_TEST(ScalarClass, NewTakesASlotOfTheClassPool) {
  using X = TypeParam;
  X* a = new X(Expect<X>::sample);
  EXPECT_TRUE(a->eq(Expect<X>::sample));
  void* slot = a;
  delete a;
  X* b = new X;
  // The freed slot of the first object is handed out again to the next object of the same class.
  EXPECT_EQ(static_cast<void*>(b), slot);
  delete b;
  X* array = new X[5];
  ASSERT_NE(array, nullptr);
  array[4] = Expect<X>::sample;
  EXPECT_TRUE(array[4].eq(Expect<X>::sample));
  delete[] array;
}

TEST(ScalarValue, EmptyTextOfTheUnsignedNarrowTypesKeepsTheValue) {
  // A text that is no number leaves Byte, Ushort and Short as they were and
  // sets the others to 0.
  Byte b(7);
  Ushort us(7);
  Short s(7);
  Long l(7);
  Double d(7);
  SysString abc(L"abc");
  b.assign(abc);
  us.assign(abc);
  s.assign(abc);
  l.assign(abc);
  d.assign(abc);
  EXPECT_EQ(uint8_t(b), 7);
  EXPECT_EQ(uint16_t(us), 7);
  EXPECT_EQ(int16_t(s), 7);
  EXPECT_EQ(int32_t(l), 0);
  EXPECT_EQ(double(d), 0.0);
}

TEST(ScalarValue, AssignConvertsEveryElementType) {
  Long l;
  EXPECT_TRUE(l.assign(uint8_t{200}));
  EXPECT_EQ(int32_t(l), 200);
  EXPECT_TRUE(l.assign(int64_t{0x100000005ll}));  // the low 32 bits
  EXPECT_EQ(int32_t(l), 5);
  EXPECT_TRUE(l.assign(-2.75));  // toward zero
  EXPECT_EQ(int32_t(l), -2);
  EXPECT_TRUE(l.assign(1e20));  // saturates
  EXPECT_EQ(int32_t(l), 2147483647);
  // A NaN source leaves 0 rather than an undefined integer.
  EXPECT_TRUE(l.assign(std::nan("")));
  EXPECT_EQ(int32_t(l), 0);
  Byte b;
  // A negative real assigned to an unsigned class stops at 0.
  EXPECT_TRUE(b.assign(-1.0));
  EXPECT_EQ(uint8_t(b), 0);
  // The template can also be used directly; its member template takes a Byte and converts it
  // through its value.
  MScalar<uint8_t, uint8_t> m;
  EXPECT_TRUE(m.assign<Byte>(Byte(200)));
  EXPECT_EQ(uint8_t(m), 200);
  Float f;
  EXPECT_TRUE(f.assign(int32_t{3}));
  EXPECT_EQ(float(f), 3.0f);
}

TEST(ScalarValue, ComparisonsUseTheElementOrder) {
  Ulong u(4294967295u);
  EXPECT_TRUE(u.gt(1));
  Long l(-1);
  EXPECT_TRUE(l.lt(1));
  EXPECT_TRUE(l < 0 && l <= -1 && l >= -1 && l > -2 && l == -1 && l != 0);
  // eq of two values ignores the held value.
  EXPECT_TRUE(l.eq(3, 3));
  EXPECT_FALSE(l.eq(3, 4));
  Long m(-1);
  EXPECT_TRUE(l.eq(m));
  Float nan(std::numeric_limits<float>::quiet_NaN());
  // NaN is unordered: eq and every ordering are false and only ne is true.
  EXPECT_FALSE(nan.eq(nan));
  EXPECT_TRUE(nan.ne(nan));
  EXPECT_FALSE(nan.lt(nan) || nan.le(nan) || nan.gt(nan) || nan.ge(nan));
  EXPECT_TRUE(nan != 1.0f);
  EXPECT_FALSE(nan == 1.0f);
}

TEST(ScalarValue, AlmostEqualHasAToleranceOnRealsOnly) {
  Double d(100.0);
  EXPECT_TRUE(d.almostEqual(100.05));  // limit (100 + 0.01) * 0.1% = 0.10001
  EXPECT_FALSE(d.almostEqual(100.2));
  // The two extra arguments widen the limit enough that a difference of 0.2 passes.
  EXPECT_TRUE(d.almostEqual(100.2, 1.0, 0.0));
  Float f(100.0f);
  EXPECT_TRUE(f.almostEqual(100.05f));
  Long l(100);
  // Integer classes get no tolerance, so 101 differs from 100 even with large arguments.
  EXPECT_FALSE(l.almostEqual(101, 50, 10));
  EXPECT_TRUE(l.almostEqual(100));
}

TEST(ScalarValue, GetOfTheLargestAndSmallest) {
  SysString text;
  // The same text object is reused, and each get replaces the previous text.
  Short(-5).get(text);
  EXPECT_EQ(narrow(text), "-5");
  Float(0.1f).get(text);
  EXPECT_EQ(narrow(text), "0.1");
  Ushort(0).get(text);
  EXPECT_EQ(narrow(text), "0");
  Llong(9223372036854775807ll).get(text);
  EXPECT_EQ(narrow(text), "9223372036854775807");
}

}  // namespace
