// Scalar arithmetic and bitwise members: wrap-around at the element width,
// division rules, shift counts, and the stubs of Float and Double.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Byte.h"
#include "ChildProcess.h"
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

// checkCases relies on every bitwise op coming after MOD, since it tests c.op >= BAND. OP_NAMES is
// indexed by Op, so both lists must keep this order.
enum Op { ADD, SUB, MULT, DIV, MOD, BAND, BOR, BXOR, BRS, BLS, BCMPL };
const char* const OP_NAMES[] = {"add", "sub",  "mult", "div", "mod",  "band",
                                "bor", "bxor", "brs",  "bls", "bcmpl"};

// want is both the returned result and the value the object must hold afterwards.
template <typename T>
struct Case {
  Op op;
  T x;
  T y;
  T want;
};

// Dispatches one Op to the matching two-argument member of s. BCMPL takes only x and ignores y.
template <typename X, typename T>
T apply(X& s, Op op, T x, T y) {
  switch (op) {
    case ADD:
      return s.add(x, y);
    case SUB:
      return s.sub(x, y);
    case MULT:
      return s.mult(x, y);
    case DIV:
      return s.div(x, y);
    case MOD:
      return s.mod(x, y);
    case BAND:
      return s.band(x, y);
    case BOR:
      return s.bor(x, y);
    case BXOR:
      return s.bxor(x, y);
    case BRS:
      return s.brs(x, y);
    case BLS:
      return s.bls(x, y);
    case BCMPL:
      return s.bcmpl(x);
  }
  // Reached only for a value outside the enum.
  return T();
}

// Two-argument members store and return; the one-argument twins work on the
// held value and must give the same.
template <typename X, typename T>
void checkCases(const std::vector<Case<T>>& cases) {
  for (const Case<T>& c : cases) {
    // Starting from 99, a value no case expects, catches a member that returns the result without
    // storing it.
    X s(T(99));
    T got = apply(s, c.op, c.x, c.y);
    // Unary plus prints 8-bit values as numbers rather than characters.
    EXPECT_EQ(got, c.want) << OP_NAMES[c.op] << " " << +c.x << " " << +c.y;
    EXPECT_EQ(T(s), c.want) << OP_NAMES[c.op] << " stores";
    // For bitwise ops, the one-argument forms start from x held in the object and take y, and they
    // must match the two-argument result.
    if (c.op >= BAND) {
      X held(c.x);
      T one = c.op == BAND   ? held.band(c.y)
              : c.op == BOR  ? held.bor(c.y)
              : c.op == BXOR ? held.bxor(c.y)
              : c.op == BRS  ? held.brs(c.y)
              : c.op == BLS  ? held.bls(c.y)
                             : held.bcmpl();
      EXPECT_EQ(one, c.want) << OP_NAMES[c.op] << " of the held value";
      EXPECT_EQ(T(held), c.want);
    }
  }
}

// Results wrap modulo 256: 200 + 100 = 300 gives 44, and 1 - 2 gives 255. Shift counts act modulo
// 32, as after promotion to int. So 1 << 33 gives 2, 255 >> 255 shifts by 31 to give 0, and 1 << 8
// = 256 is cut to 0.
TEST(ScalarArith, ByteWrapsAtEightBits) {
  checkCases<Byte, uint8_t>({
      {ADD, 200, 100, 44},
      {SUB, 1, 2, 255},
      {MULT, 16, 16, 0},
      {MULT, 15, 17, 255},
      {DIV, 7, 2, 3},
      {MOD, 7, 2, 1},
      {BAND, 0xF0, 0x3C, 0x30},
      {BOR, 0xF0, 0x3C, 0xFC},
      {BXOR, 0xF0, 0x3C, 0xCC},
      {BRS, 128, 7, 1},
      {BLS, 1, 8, 0},
      {BLS, 1, 7, 128},
      {BLS, 1, 33, 2},
      {BRS, 255, 255, 0},
      {BCMPL, 0, 0, 255},
  });
}

// 65535 * 65535 = 2^32 - 2^17 + 1, which is 1 modulo 65536. 1 << 16 leaves all sixteen bits empty.
TEST(ScalarArith, UshortWrapsAtSixteenBits) {
  checkCases<Ushort, uint16_t>({
      {ADD, 65535, 1, 0},
      {SUB, 0, 1, 65535},
      {MULT, 65535, 65535, 1},
      {DIV, 65535, 2, 32767},
      {MOD, 65535, 2, 1},
      {BRS, 32768, 15, 1},
      {BLS, 1, 16, 0},
      {BLS, 1, 15, 32768},
      {BCMPL, 0, 0, 65535},
      {BXOR, 0xFFFF, 0x00FF, 0xFF00},
  });
}

// Shift counts wrap at 32 here, so 1 << 32 keeps 1, while 65536 * 65536 = 2^32 drops to 0.
// 4294967295 % 10 is 5.
TEST(ScalarArith, UlongWrapsAtThirtyTwoBits) {
  checkCases<Ulong, uint32_t>({
      {ADD, 4294967295u, 2, 1},
      {SUB, 0, 1, 4294967295u},
      {MULT, 65536, 65536, 0},
      {MULT, 4294967295u, 4294967295u, 1},
      {DIV, 4294967295u, 2, 2147483647},
      {MOD, 4294967295u, 10, 5},
      {BRS, 0x80000000u, 31, 1},
      {BLS, 1, 32, 1},
      {BLS, 1, 31, 0x80000000u},
      {BCMPL, 0, 0, 4294967295u},
  });
}

TEST(ScalarArith, UllongWrapsAtSixtyFourBits) {
  // Shift counts wrap at 64, so 1 << 64 keeps 1. max * max = 2^128 - 2^65 + 1, which leaves 1.
  const uint64_t max = std::numeric_limits<uint64_t>::max();
  checkCases<Ullong, uint64_t>({
      {ADD, max, 1, 0},
      {SUB, 0, 1, max},
      {MULT, 1ull << 32, 1ull << 32, 0},
      {MULT, max, max, 1},
      {DIV, max, 2, max >> 1},
      {MOD, max, 10, 5},
      {BLS, 1, 63, 1ull << 63},
      {BLS, 1, 64, 1},
      {BRS, 1ull << 63, 63, 1},
      {BCMPL, 0, 0, max},
  });
}

// 300 * 300 = 90000, and less 65536 that is 24464. Division truncates toward zero and the
// remainder takes the dividend's sign: -7 / 2 is -3 remainder -1, and 7 / -2 is -3 remainder 1.
// -32768 / -1 wraps to -32768 instead of trapping. A count of -1 acts as 31 on the promoted int,
// so 1 << 31 keeps none of the low sixteen bits and -1 >> 31 stays -1.
TEST(ScalarArith, ShortWrapsAndShiftsArithmetically) {
  checkCases<Short, int16_t>({
      {ADD, 32767, 1, -32768},
      {SUB, -32768, 1, 32767},
      {MULT, 300, 300, 24464},
      {DIV, -7, 2, -3},
      {MOD, -7, 2, -1},
      {DIV, 7, -2, -3},
      {MOD, 7, -2, 1},
      {DIV, -32768, -1, -32768},
      {MOD, -32768, -1, 0},
      {BRS, -32768, 15, -1},
      {BRS, 16384, 14, 1},
      {BLS, 1, 15, -32768},
      {BRS, -1, -1, -1},
      {BLS, 1, -1, 0},
      {BCMPL, 0, 0, -1},
  });
}

// INT32_MIN / -1 gives INT32_MIN with remainder 0, without trapping. Shift counts act modulo 32:
// -1 acts as 31, so 1 << -1 is min. 32 acts as 0, so 3 stays 3. 33 acts as 1, so the arithmetic
// shift -8 >> 33 gives -4.
TEST(ScalarArith, LongWrapsAndDividesWithoutTraps) {
  const int32_t min = std::numeric_limits<int32_t>::min();
  const int32_t max = std::numeric_limits<int32_t>::max();
  checkCases<Long, int32_t>({
      {ADD, max, 1, min},
      {SUB, min, 1, max},
      {MULT, 65536, 65536, 0},
      {MULT, max, 2, -2},
      {DIV, -7, 2, -3},
      {MOD, -7, 2, -1},
      {DIV, min, -1, min},
      {MOD, min, -1, 0},
      {DIV, min, 1, min},
      {BRS, min, 31, -1},
      {BLS, 1, 31, min},
      {BLS, 1, -1, min},
      {BLS, 3, 32, 3},
      {BRS, -8, 33, -4},
      {BCMPL, 0, 0, -1},
      {BAND, -1, 6, 6},
  });
}

// 2^62 * 4 = 2^64, which wraps to 0. A shift count of 64 acts as 0 and -1 acts as 63.
TEST(ScalarArith, LlongWrapsAndDividesWithoutTraps) {
  const int64_t min = std::numeric_limits<int64_t>::min();
  const int64_t max = std::numeric_limits<int64_t>::max();
  checkCases<Llong, int64_t>({
      {ADD, max, 1, min},
      {SUB, min, 1, max},
      {MULT, 1ll << 62, 4, 0},
      {MULT, max, max, 1},
      {DIV, min, -1, min},
      {MOD, min, -1, 0},
      {DIV, -7, 2, -3},
      {MOD, -7, 2, -1},
      {BLS, 1, 63, min},
      {BRS, min, 63, -1},
      {BLS, 1, 64, 1},
      {BLS, 1, -1, min},
      {BCMPL, 0, 0, -1},
  });
}

// Real division by zero follows IEEE and is not fatal: 1 / 0 is infinity and 0 / 0 is NaN. The
// two-argument div stores its result, so d holds 0.25 afterwards, while operator/ leaves one at
// 1.0.
TEST(ScalarArith, RealsUseIeeeArithmetic) {
  Double d(1.0);
  EXPECT_EQ(d.add(0.5, 0.25), 0.75);
  EXPECT_EQ(d.sub(0.5, 0.25), 0.25);
  EXPECT_EQ(d.mult(0.5, 0.25), 0.125);
  EXPECT_EQ(d.div(1.0, 4.0), 0.25);
  EXPECT_EQ(double(d), 0.25);
  Double one(1.0);
  EXPECT_EQ(one / 0.0, std::numeric_limits<double>::infinity());
  EXPECT_EQ(double(one), 1.0);
  EXPECT_TRUE(std::isnan(one.div(0.0, 0.0)));
  Float f(1.0f);
  EXPECT_EQ(f.add(0.5f, 0.25f), 0.75f);
  EXPECT_EQ(f.div(-1.0f, 0.0f), -std::numeric_limits<float>::infinity());
}

// Float and Double: remainder and bitwise members return an argument and
// store nothing.
template <typename X>
void checkRealStubs() {
  // The two-argument remainder and bitwise members return their first argument. The one-argument
  // ones and bcmpl() return the held value, % returns its operand, and bcmpl(4) returns 4. The
  // final check shows 2.5 was never overwritten, not even by %=.
  X f(2.5);
  EXPECT_EQ(f.mod(7, 2), 7);
  EXPECT_EQ(f % 3, 3);
  EXPECT_EQ(&(f %= 3), &f);
  EXPECT_EQ(f.bcmpl(), 2.5);
  EXPECT_EQ(f.bcmpl(4), 4);
  EXPECT_EQ(f.band(6, 3), 6);
  EXPECT_EQ(f.bor(6, 3), 6);
  EXPECT_EQ(f.bxor(6, 3), 6);
  EXPECT_EQ(f.brs(6, 3), 6);
  EXPECT_EQ(f.bls(6, 3), 6);
  EXPECT_EQ(f.band(6), 2.5);
  EXPECT_EQ(f.bor(6), 2.5);
  EXPECT_EQ(f.bxor(6), 2.5);
  EXPECT_EQ(f.brs(1), 2.5);
  EXPECT_EQ(f.bls(1), 2.5);
  EXPECT_EQ(f, 2.5);
}

TEST(ScalarArith, RealRemainderAndBitwiseAreStubs) {
  checkRealStubs<Float>();
  checkRealStubs<Double>();
}

// Binary operators return a result and leave l at 7, while compound ones store it: 10 - 4 = 6,
// then * 5 = 30, then / 4 truncates 7.5 to 7, then % 4 gives 3.
TEST(ScalarArith, OperatorsStoreNothingCompoundsDo) {
  Long l(7);
  EXPECT_EQ(l + 5, 12);
  EXPECT_EQ(l - 9, -2);
  EXPECT_EQ(l * 3, 21);
  EXPECT_EQ(l / 2, 3);
  EXPECT_EQ(l % 4, 3);
  EXPECT_EQ(int32_t(l), 7);
  EXPECT_EQ(&(l += 3), &l);
  EXPECT_EQ(int32_t(l), 10);
  l -= 4;
  EXPECT_EQ(int32_t(l), 6);
  l *= 5;
  EXPECT_EQ(int32_t(l), 30);
  l /= 4;
  EXPECT_EQ(int32_t(l), 7);
  l %= 4;
  EXPECT_EQ(int32_t(l), 3);

  Long p(5);
  // Postfix forms return the old value and prefix forms the new one.
  EXPECT_EQ(p++, 5);
  EXPECT_EQ(int32_t(p), 6);
  EXPECT_EQ(++p, 7);
  EXPECT_EQ(p--, 7);
  EXPECT_EQ(--p, 5);
  EXPECT_EQ(int32_t(p), 5);

  Byte b(255);
  // ++ wraps 255 to 0, and b-- returns 0 while storing 255 again.
  EXPECT_EQ(++b, 0);
  EXPECT_EQ(b--, 0);
  EXPECT_EQ(uint8_t(b), 255);
  EXPECT_EQ(b + uint8_t{1}, 0);
  Long min(std::numeric_limits<int32_t>::min());
  // INT32_MIN / -1 gives INT32_MIN through the operators too, and /= stores it.
  EXPECT_EQ(min / -1, std::numeric_limits<int32_t>::min());
  EXPECT_EQ(min % -1, 0);
  min /= -1;
  EXPECT_EQ(int32_t(min), std::numeric_limits<int32_t>::min());
  Double d(2.0);
  // Dividing a real by zero stores infinity instead of ending the run.
  d /= 0.0;
  EXPECT_EQ(double(d), std::numeric_limits<double>::infinity());
  Long a(3), c(3);
  EXPECT_TRUE(a == c);
  EXPECT_FALSE(a < c);
}

// An integer division by zero ends the run: fatal 52 from the member.
TEST(ScalarArith, IntegerDivisionByZeroIsFatal) {
  // body is a plain function pointer, which each capture-free lambda converts to. Every case runs
  // in a child and must end with error 52, reported from include/MScalar under its own member
  // name.
  struct DivCase {
    const char* method;
    void (*body)();
  };
  const DivCase cases[] = {
      {"div", [] { Long(1).div(5, 0); }},
      {"mod", [] { Byte(1).mod(5, 0); }},
      {"operator/", [] { (void)(Ullong(1) / uint64_t{0}); }},
      {"operator%", [] { (void)(Short(1) % int16_t{0}); }},
      {"operator/=",
       [] {
         Ulong u(1);
         u /= 0;
       }},
      {"operator%=",
       [] {
         Llong l(1);
         l %= 0;
       }},
  };
  for (const DivCase& c : cases) {
    SCOPED_TRACE(c.method);
    expectFatal(c.body,
                fatalReport("include/MScalar", "MScalar", c.method, 52, "Invalid argument"));
  }
}

}  // namespace
