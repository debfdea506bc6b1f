// SysString: numbers, booleans, characters, complex numbers and enumeration
// names as text; search, edit, tokens, comparison, case and debug text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "File.h"
#include "MemoryManager.h"
#include "SysComplex.h"
#include "SysString.h"
#include "TempDir.h"
#include "TestHelpers.h"

namespace {

// Returns the current text as a std::wstring, so each check below can compare it with a wide
// literal and print both sides on failure.
std::wstring text(const SysString& s) { return s.getValue(); }

// One expected fatal stop. The label goes into the trace, and unit, method and code are handed to
// fatalReport to build the exact report the body must produce.
struct FatalCase {
  const char* what;
  std::string unit;
  std::string method;
  int code;
  // The body is handed to expectFatal together with the expected report, so it must end in that
  // one report.
  std::function<void()> body;
};

// Each case ends the run with its one report.
void expectEachFatal(const std::vector<FatalCase>& cases) {
  for (const FatalCase& c : cases) {
    // SCOPED_TRACE adds c.what to any failure raised while this case is checked, so a failing
    // entry in a long list can be found.
    SCOPED_TRACE(c.what);
    // Only code 52 maps to "Invalid argument". Every other code, such as the 54 used below for a
    // string passed as its own target, expects "Memory corrupt", so a case with a new code needs
    // this mapping extended.
    const std::string message = c.code == 52 ? "Invalid argument" : "Memory corrupt";
    expectFatal(c.body, fatalReport(c.unit, "SysString", c.method, c.code, message));
  }
}

// Assigns the value through the format into a string that starts as "old", so the result also
// shows that assign replaces the text rather than appending to it. Without a format argument,
// SysString::defaultFormat<T>() picks the type's default. The helper expects assign to return
// true, so cases with empty output call assign directly.
template <typename T>
std::wstring numberText(T value, const wchar_t* format = SysString::defaultFormat<T>()) {
  SysString s(L"old");
  EXPECT_TRUE(s.assign(value, format));
  return text(s);
}

}  // namespace

// ---- numbers ----

TEST(SysStringNumbers, DefaultFormatsForEveryType) {
  // The double default keeps 17 significant digits, enough to tell any two doubles apart. So 0.1
  // shows the tail of its binary value, while 100.0 and -0.5 print without extra digits.
  EXPECT_EQ(numberText(0.1), L"0.10000000000000001");
  EXPECT_EQ(numberText(-0.5), L"-0.5");
  EXPECT_EQ(numberText(100.0), L"100");
  // The float results fit six significant digits in %g style. 1234567 has seven digits, so it is
  // rounded to 1.23457 and written with an exponent.
  EXPECT_EQ(numberText(0.1f), L"0.1");
  EXPECT_EQ(numberText(3.25f), L"3.25");
  EXPECT_EQ(numberText(1234567.0f), L"1.23457e+06");
  EXPECT_EQ(numberText(int32_t{-5}), L"-5");
  // The most negative signed values and the largest unsigned ones print in full, with no wrong
  // sign at the edges of each width.
  EXPECT_EQ(numberText(std::numeric_limits<int32_t>::min()), L"-2147483648");
  EXPECT_EQ(numberText(uint8_t{200}), L"200");
  EXPECT_EQ(numberText(int16_t{-5}), L"-5");
  EXPECT_EQ(numberText(uint16_t{65535}), L"65535");
  EXPECT_EQ(numberText(std::numeric_limits<uint32_t>::max()), L"4294967295");
  EXPECT_EQ(numberText(std::numeric_limits<int64_t>::min()), L"-9223372036854775808");
  EXPECT_EQ(numberText(std::numeric_limits<uint64_t>::max()), L"18446744073709551615");
}

TEST(SysStringNumbers, CallerFormats) {
  // Width 5 on a two-digit value gives three leading blanks. The minus flag in the next line moves
  // them to the right, before the literal "|".
  EXPECT_EQ(numberText(int32_t{42}, L"%5ld"), L"   42");
  EXPECT_EQ(numberText(int32_t{42}, L"%-5ld|"), L"42   |");
  // The zero flag with width 3 gives "007". x prints lowercase hex and X uppercase, and text
  // around the conversion, such as the "0x" prefix, is kept.
  EXPECT_EQ(numberText(uint8_t{7}, L"%03ld"), L"007");
  EXPECT_EQ(numberText(uint32_t{255}, L"%lx"), L"ff");
  EXPECT_EQ(numberText(uint64_t{255}, L"0x%llX"), L"0xFF");
  EXPECT_EQ(numberText(3.14159, L"%.2f"), L"3.14");
  EXPECT_EQ(numberText(2.5f, L"%-0.6f"), L"2.500000");
  // Precision 8 on an integer forces at least eight digits, so 8 becomes seven zeros followed by
  // an 8.
  EXPECT_EQ(numberText(int32_t{8}, L"%8.8ld"), L"00000008");
  // A negative 32-bit long printed as unsigned shows 32 bits, not 64.
  EXPECT_EQ(numberText(int32_t{-1}, L"%lx"), L"ffffffff");
  // -2 read as unsigned 32 bits is 4294967296 - 2 = 4294967294.
  EXPECT_EQ(numberText(int32_t{-2}, L"%lu"), L"4294967294");
  // The 16-bit -1 is widened with its sign to 32 set bits, so padding to width 8 adds no zeros.
  // "%%" prints as one percent sign.
  EXPECT_EQ(numberText(int16_t{-1}, L"[%%] %08lX"), L"[%] FFFFFFFF");
  EXPECT_EQ(numberText(int32_t{-1}, L"%ld"), L"-1");
  // A 64-bit value prints all 64 bits, which is sixteen f digits for -1.
  EXPECT_EQ(numberText(int64_t{-1}, L"%llx"), L"ffffffffffffffff");
  // A copy of a default format (another array) gives the same text.
  const wchar_t copy[] = L"%.17lg";
  // copy lives at a different address from the default, so the result must depend on the format's
  // characters, not on which array holds them.
  EXPECT_EQ(numberText(0.1, copy), L"0.10000000000000001");
  // Output longer than the scratch buffer comes out whole.
  std::wstring wide = numberText(int32_t{5}, L"%2000ld");
  // "%2000ld" gives 1999 blanks and then the digit, 2000 characters in all. The checks are the
  // size, the last character and the first position that is not a blank.
  EXPECT_EQ(wide.size(), 2000u);
  EXPECT_EQ(wide.back(), L'5');
  EXPECT_EQ(wide.find_first_not_of(L' '), 1999u);
}

// d and i read the 32 bits as signed, the unsigned conversions as unsigned;
// h and hh cut them to 16 and 8 bits; the caller's length modifier never
// decides what is read from the argument list.
TEST(SysStringNumbers, ThirtyTwoBitValuesPrintAsTheirBits) {
  // 4294967295 has all 32 bits set, so signed %ld gives -1. 0x80000000 is the sign bit alone,
  // which is the most negative 32-bit value.
  EXPECT_EQ(numberText(uint32_t{4294967295u}, L"%ld"), L"-1");
  EXPECT_EQ(numberText(uint32_t{0x80000000u}, L"%ld"), L"-2147483648");
  EXPECT_EQ(numberText(uint32_t{0x7FFFFFFFu}, L"%li"), L"2147483647");
  // A 16-bit unsigned value is widened with zeros, so 65535 stays positive under %ld.
  EXPECT_EQ(numberText(uint16_t{65535}, L"%ld"), L"65535");
  EXPECT_EQ(numberText(int32_t{-1}, L"%lu"), L"4294967295");
  EXPECT_EQ(numberText(int32_t{42}, L"%d"), L"42");
  // Precision 4 pads the digits to 0042 and the minus sign stands before them. The plus flag only
  // shows on values that are not negative.
  EXPECT_EQ(numberText(int32_t{-42}, L"%+.4i"), L"-0042");
  // Cut to 16 bits, 70000 leaves 70000 - 65536 = 4464. In the next lines, -1 cut to 16 bits
  // unsigned is 65535, and 300 cut to 8 bits is 300 - 256 = 44.
  EXPECT_EQ(numberText(uint32_t{70000}, L"%hd"), L"4464");
  EXPECT_EQ(numberText(int32_t{-1}, L"%hu"), L"65535");
  EXPECT_EQ(numberText(int32_t{300}, L"%hhu"), L"44");
  EXPECT_EQ(numberText(int64_t{-1}, L"%lld"), L"-1");
  // The 64-bit conversions read all 64 bits, so the unsigned maximum printed with %lld is -1.
  EXPECT_EQ(numberText(uint64_t{18446744073709551615u}, L"%lld"), L"-1");
  // A double given the L modifier still prints as a double, with %f's default of six decimals. In
  // the next line, "2.50e+00" is exactly eight characters, so width 8 adds no blanks.
  EXPECT_EQ(numberText(1.5, L"%Lf"), L"1.500000");
  EXPECT_EQ(numberText(2.5f, L"%8.2le"), L"2.50e+00");
}

// A format holds at most one conversion, of the class of the value;
// anything else is refused before the platform's formatter sees it.
TEST(SysStringNumbers, UnfitFormatsAreFatal) {
  // Every refusal here expects the same report: unit sstr_04, method assign, code 52. The concat
  // case is built with this helper too, so a format refused by concat must also report as assign.
  const auto refused = [](const char* what, std::function<void()> body) {
    return FatalCase{what, "sstr_04", "assign", 52, std::move(body)};
  };
  // Refused here: conversions that are not numbers (%s, %c, %n), a second conversion, a percent
  // with nothing after it, a star that would take a width or precision from the argument list, a
  // conversion of the wrong class for the value (a real for an integer, an integer for a real, a
  // pointer for a 64-bit integer), and a length modifier with no conversion letter.
  expectEachFatal({
      refused("string", [] { SysString().assign(int32_t{1}, L"%s"); }),
      refused("store", [] { SysString().assign(int32_t{1}, L"%n"); }),
      refused("two", [] { SysString().assign(int32_t{1}, L"%ld %ld"); }),
      refused("text then a string", [] { SysString().assign(int32_t{1}, L"abc %s"); }),
      refused("lone percent", [] { SysString().assign(int32_t{1}, L"abc%"); }),
      refused("starred width", [] { SysString().assign(int32_t{1}, L"%*ld"); }),
      refused("starred precision", [] { SysString().assign(int32_t{1}, L"%.*ld"); }),
      refused("real for an integer", [] { SysString().assign(int32_t{1}, L"%f"); }),
      refused("character", [] { SysString().assign(int32_t{1}, L"%c"); }),
      refused("integer for a real", [] { SysString().assign(1.0, L"%ld"); }),
      refused("pointer for a long long", [] { SysString().assign(int64_t{1}, L"%p"); }),
      refused("unfinished", [] { SysString().assign(uint32_t{1}, L"%l"); }),
      refused("string for a pointer",
              [] { SysString().assign(static_cast<const void*>(&typeid(int)), L"%s"); }),
      refused("concat", [] { SysString().concat(uint16_t{1}, L"%n"); }),
  });
  // Escaped percent signs are text, not conversions.
  EXPECT_EQ(numberText(int32_t{5}, L"%%%ld%%"), L"%5%");
}

TEST(SysStringNumbers, EmptyOutputIsFalseAndEmpty) {
  SysString s(L"old");
  // Precision 0 on the value 0 prints no digits under printf rules, so the output is empty. assign
  // then returns false, and the old text is still replaced by an empty one.
  EXPECT_FALSE(s.assign(int32_t{0}, L"%.0ld"));
  EXPECT_EQ(text(s), L"");
}

// A format without a conversion is plain text: it is the result, and an
// empty one writes nothing (false, the text empty). Every number type and
// the pointer take the same path.
template <typename T>
void expectPlainFormats(T value) {
  // typeid(T).name() tags each failure with the type being checked. How it is spelled depends on
  // the compiler.
  SCOPED_TRACE(typeid(T).name());
  SysString s(L"old");
  // An empty format returns false and clears "old", the same outcome as an empty formatted result.
  EXPECT_FALSE(s.assign(value, L""));
  EXPECT_EQ(text(s), L"");
  EXPECT_TRUE(s.assign(value, L"abc"));
  EXPECT_EQ(text(s), L"abc");
  // "%%" still becomes one percent sign when the format holds no conversion.
  EXPECT_TRUE(s.assign(value, L"100%%"));
  EXPECT_EQ(text(s), L"100%");
  SysString joined(L"x");
  // concat with plain text appends it, so "x" followed by "yz" gives "xyz".
  EXPECT_TRUE(joined.concat(value, L"yz"));
  EXPECT_EQ(text(joined), L"xyz");
}

TEST(SysStringNumbers, FormatsWithoutAConversionAreText) {
  // All nine number types and the pointer go through the same check. int32_t uses 42 and the
  // others 1, since the value never reaches the text.
  expectPlainFormats(uint8_t{1});
  expectPlainFormats(uint16_t{1});
  expectPlainFormats(uint32_t{1});
  expectPlainFormats(uint64_t{1});
  expectPlainFormats(int16_t{1});
  expectPlainFormats(int32_t{42});
  expectPlainFormats(int64_t{1});
  expectPlainFormats(1.5f);
  expectPlainFormats(1.5);
  int target = 0;
  expectPlainFormats(static_cast<const void*>(&target));
  // A null pointer is "null" whatever the format.
  SysString s;
  // A non-null pointer with an empty format returns false and leaves the text empty. A null
  // pointer instead returns true and writes "null".
  EXPECT_TRUE(s.assign(static_cast<const void*>(nullptr), L""));
  EXPECT_EQ(text(s), L"null");
}

TEST(SysStringNumbers, ConcatAppendsTheText) {
  SysString s(L"x=");
  // Trace: "x=", then "-12" from the int default, "," as text, "0.500" from %.3f, then "7", giving
  // "x=-12,0.5007".
  EXPECT_TRUE(s.concat(int32_t{-12}));
  EXPECT_TRUE(s.concat(L","));
  EXPECT_TRUE(s.concat(0.5, L"%.3f"));
  EXPECT_TRUE(s.concat(uint64_t{7}));
  EXPECT_EQ(text(s), L"x=-12,0.5007");
  // After these appends the capacity equals the length, so concat grows the buffer to exactly what
  // the text needs.
  EXPECT_EQ(s.getCapacity(), s.length());
}

TEST(SysStringNumbers, ConversionsSurviveReleasedStaticBuffers) {
  // The same conversion must give the same text before and after MemoryManager::releaseStatics,
  // and a scan after the release must still read 33.
  EXPECT_EQ(numberText(int32_t{1}, L"%ld!"), L"1!");
  MemoryManager::releaseStatics();
  EXPECT_EQ(numberText(int32_t{2}, L"%ld!"), L"2!");
  SysString s(L"33");
  int32_t v = 0;
  EXPECT_TRUE(s.get(v));
  EXPECT_EQ(v, 33);
}

TEST(SysStringNumbers, NullFormatIsFatal) {
  // A null format is refused for a number and for a null pointer alike, with the same sstr_04
  // assign 52 report.
  expectEachFatal({
      {"number", "sstr_04", "assign", 52,
       [] { SysString().assign(int32_t{1}, static_cast<const wchar_t*>(nullptr)); }},
      {"pointer", "sstr_04", "assign", 52,
       [] { SysString().assign(static_cast<const void*>(nullptr), nullptr); }},
  });
}

// The scan rules: leading blanks skipped, reading stops at the first
// character that cannot continue the number, 32-bit saturation, low bits
// kept for the small types.
template <typename T>
struct ScanCase {
  // The text to read, whether get must return true, and the value the target must hold afterwards,
  // whether or not the read succeeded.
  const wchar_t* input;
  bool ok;
  T expected;
};

template <typename T>
void expectScans(T initial, const std::vector<ScanCase<T>>& cases) {
  // Each case starts the target at initial, so the expected value also shows whether a failed read
  // writes to the target. The 32-bit, 64-bit and real cases below expect 0, while the 8-bit and
  // 16-bit ones keep 9.
  for (const auto& c : cases) {
    // The wide input is narrowed character by character for the trace, and every input here is
    // ASCII.
    SCOPED_TRACE(testing::Message() << std::string(c.input, c.input + wcslen(c.input)));
    T value = initial;
    EXPECT_EQ(SysString(c.input).get(value), c.ok);
    EXPECT_EQ(value, c.expected);
  }
}

TEST(SysStringNumbers, ScanInto32BitTypes) {
  // "3.5" and "12abc" stop at the first character that is not a digit. "0x10" reads only the 0, so
  // no hex prefix is recognised. "- 5" fails because the sign must touch the digits. Text out of
  // range clamps to the 32-bit extremes.
  expectScans<int32_t>(9, {{L"3.5", true, 3},
                           {L"12abc", true, 12},
                           {L"  \t-7", true, -7},
                           {L"+5", true, 5},
                           {L"0x10", true, 0},
                           {L"abc", false, 0},
                           {L"", false, 0},
                           {L"- 5", false, 0},
                           {L"99999999999", true, 2147483647},
                           {L"-99999999999", true, -2147483647 - 1}});
  // A minus sign on an unsigned read negates modulo 2^32: "-1" gives 4294967295 and "-4294967295"
  // gives 1. 4294967296 clamps to the maximum, and " 17 18" reads only the first number.
  expectScans<uint32_t>(9, {{L"-1", true, 4294967295u},
                            {L"4294967295", true, 4294967295u},
                            {L"4294967296", true, 4294967295u},
                            {L"-4294967295", true, 1u},
                            {L" 17 18", true, 17u},
                            {L"x", false, 0u}});
}

TEST(SysStringNumbers, ScanInto64BitTypes) {
  // 9223372036854775808 is one past the 64-bit maximum and clamps to it. "-1" read as unsigned
  // wraps to the 64-bit maximum.
  expectScans<int64_t>(9, {{L"-9223372036854775808", true, std::numeric_limits<int64_t>::min()},
                           {L"9223372036854775808", true, std::numeric_limits<int64_t>::max()},
                           {L"12abc", true, 12},
                           {L"q", false, 0}});
  expectScans<uint64_t>(9, {{L"-1", true, std::numeric_limits<uint64_t>::max()},
                            {L"18446744073709551615", true, std::numeric_limits<uint64_t>::max()},
                            {L"", false, 0}});
}

TEST(SysStringNumbers, ScanIntoSmallTypesKeepsLowBits) {
  // Low-byte trace: 300 is 0x12C, whose low byte 0x2C is 44, and "-1" keeps 0xFF, which is 255.
  // The huge value is first clamped to a 32-bit extreme whose low byte is 0xFF, so it gives 255
  // too.
  expectScans<uint8_t>(9, {{L"300", true, 44},
                           {L"-1", true, 255},
                           {L"200", true, 200},
                           {L"99999999999", true, 255},
                           {L"abc", false, 9},
                           {L"", false, 9}});
  // 40000 does not fit in int16_t, and its low 16 bits give 40000 - 65536 = -25536. Likewise 70000
  // - 65536 = 4464.
  expectScans<int16_t>(9, {{L"-5", true, -5},
                           {L"40000", true, -25536},
                           {L"70000", true, 4464},
                           {L"letters", false, 9}});
  // 65536 is 0x10000, whose low 16 bits are 0.
  expectScans<uint16_t>(9, {{L"-1", true, 65535}, {L"65536", true, 0}, {L"z", false, 9}});
}

TEST(SysStringNumbers, ScanIntoRealTypes) {
  // Reals follow the same scan rules: a leading blank is skipped, reading stops at "x", a failed
  // read leaves 0, and "inf" reads as infinity.
  expectScans<float>(9, {{L"0.1", true, 0.1f}, {L" 2.5x", true, 2.5f}, {L"x", false, 0}});
  expectScans<double>(9, {{L"1e-3", true, 0.001},
                          {L"-12.25", true, -12.25},
                          {L"inf", true, std::numeric_limits<double>::infinity()},
                          {L"", false, 0}});
}

// Reals read exactly as strtod and strtof read them, the bits compared: the
// decimal forms, their edges and the forms only strtod knows.
TEST(SysStringNumbers, RealsReadAsTheCLibraryReadsThem) {
  // Fixed inputs cover hexadecimal forms, a lone point, unfinished exponents, overflow to
  // infinity, underflow to zero or tiny values, long digit strings, a second point or a blank
  // ending the number, nan and signed infinity, and text that stops at an underscore.
  std::vector<std::string> texts = {
      "0",
      "-0",
      "00x1",
      "0x1p3",
      "-0X10",
      "1.",
      "1e",
      "1e+",
      "1e+5",
      "1e-5x",
      "-.5",
      ".5",
      "1e400",
      "-1e400",
      "1e-400",
      "4e-320",
      "2.2250738585072011e-308",
      "9007199254740993",
      "17976931348623158079372897140530341507993413271003782693617377898044496829276475094664901797"
      "75872070963302864166928879109465555478519404026306574886715058206819089020007083836762738548"
      "45817711531764475730270069855571366959622842914819860834936475292719074168444365510704342711"
      "559699508093042880177904174497791",
      "0.1000000000000000055511151231257827021181583404541015625",
      "1e23",
      "8.5e-1 9",
      "-12.5.3",
      "3.40282357e38",
      "1.17549421e-38",
      "nan",
      "-inf",
      "  7",
      "+7",
      "1_000"};
  // A 64-bit state stepped by a fixed multiply-and-add gives the same sequence on every run, so
  // the generated texts are the same each time.
  uint64_t bits = 0x9E3779B97F4A7C15ULL;
  // 2000 rounds add three texts each, 6000 in all beside the fixed ones.
  for (int i = 0; i < 2000; i++) {
    bits = bits * 6364136223846793005ULL + 1442695040888963407ULL;
    double d;
    // The state's bits become a double, which can be any value, including NaN, infinity or a
    // subnormal. snprintf writes NaN and infinity as words that strtod also reads.
    memcpy(&d, &bits, sizeof(d));
    char buf[64];
    // Odd rounds print 17 significant digits. Even rounds print fixed point with 0 to 6 decimals
    // (i % 7). snprintf cuts a very large value to 63 characters, which is still a valid digit
    // string to read.
    if (i % 2 != 0) {
      snprintf(buf, sizeof(buf), "%.17g", d);
    } else {
      snprintf(buf, sizeof(buf), "%.*f", i % 7, d);
    }
    texts.push_back(buf);
    // bits % 100000000 / 100 is a value from 0 to 999999.99, written with two decimals.
    snprintf(buf, sizeof(buf), "%.2f", static_cast<double>(bits % 100000000) / 100);
    texts.push_back(buf);
    // 1 to 17 digits with a point anywhere among them (or none), signed or
    // not: around the 15 digits a double holds exactly.
    std::string digits = (bits >> 63) != 0 ? "-" : "";
    // count takes 1 to 17 digits from bits 8 to 23, and point takes 0 to count + 1 from bits 24 to
    // 31, where count + 1 means no point. Example: count 3 with point 1 gives "d.dd", and point 3
    // gives "ddd." through the check after the loop.
    const int count = 1 + static_cast<int>(bits >> 8 & 0xFFFF) % 17;
    const int point = static_cast<int>(bits >> 24 & 0xFF) % (count + 2);
    for (int k = 0; k < count; k++) {
      if (k == point) digits += '.';
      // Digit k comes from the byte at shift k * 3 modulo 60, taken modulo 10.
      digits += static_cast<char>('0' + (bits >> (k * 3 % 60) & 0xFF) % 10);
    }
    if (point == count) digits += '.';
    texts.push_back(digits);
  }
  for (const std::string& t : texts) {
    SCOPED_TRACE(t);
    // The SysString is built from the same narrow bytes that strtod reads, so both readers see the
    // same characters.
    const SysString s(reinterpret_cast<const unsigned char*>(t.c_str()));
    // d and f start at 7. strtod returns 0 when it reads nothing, so the bit comparison requires a
    // failed get to write 0 rather than leave 7.
    double d = 7;
    float f = 7;
    char* end = nullptr;
    const double expected_d = strtod(t.c_str(), &end);
    // Success means strtod consumed at least one character. The same flag is used for the float,
    // so the float read must succeed exactly when the double read does.
    const bool read_d = end != t.c_str();
    const float expected_f = strtof(t.c_str(), &end);
    EXPECT_EQ(s.get(d), read_d);
    EXPECT_EQ(s.get(f), read_d);
    // memcmp compares bit patterns, so -0 must stay -0 and a NaN must carry the same bits, which
    // == could not check.
    EXPECT_EQ(memcmp(&d, &expected_d, sizeof(d)), 0) << d << " " << expected_d;
    EXPECT_EQ(memcmp(&f, &expected_f, sizeof(f)), 0) << f << " " << expected_f;
  }
}

TEST(SysStringNumbers, DoublesRoundTripWithTheDefaultFormat) {
  // The default double format's 17 significant digits read back to the same double, checked on
  // small, repeating, tiny, negative and large values.
  for (double d : {0.1, 1.0 / 3, 1e-300, -123.456, 6.02214076e23}) {
    SysString s;
    s.assign(d);
    double back = 0;
    EXPECT_TRUE(s.get(back));
    EXPECT_EQ(back, d);
  }
}

// ---- pointers, booleans, characters ----

// The wide stdio wrappers work on byte streams: byte b is the character b,
// and a character above 0xFF cannot be written.
TEST(SysStringStdio, BytesAreCharacters) {
  TempDir dir;
  const std::string path = dir.file("bytes");
  FILE* out = fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  // 0xE9 fits in one byte, so it is written and returned. 0x100 needs more than a byte and -1 is
  // no character, so both return -1 and nothing reaches the file.
  EXPECT_EQ(SysString::vakt_fputwc(0xE9, out), 0xE9);
  EXPECT_EQ(SysString::vakt_fputwc(0x100, out), -1);
  EXPECT_EQ(SysString::vakt_fputwc(-1, out), -1);
  // vakt_fputws returns 1 when the whole text is written. In the next line "x" is written before
  // the wide character stops it, which is why the file ends in "cdx".
  EXPECT_EQ(SysString::vakt_fputws(L"ab\ncd", out), 1);
  EXPECT_EQ(SysString::vakt_fputws(L"x\x263Ay", out), -1);  // stops at the wide one
  fclose(out);
  // The literal is split after "\xE9" because a hex escape takes every hex digit that follows it,
  // and "a" and "b" are hex digits.
  EXPECT_EQ(readBytes(path),
            "\xE9"
            "ab\ncdx");

  FILE* in = fopen(path.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(SysString::vakt_fgetwc(in), 0xE9);
  wchar_t line[8];
  // vakt_fgetws keeps the newline and stops after it, so the first line is "ab\n" even though
  // eight characters would fit.
  EXPECT_EQ(SysString::vakt_fgetws(line, 8, in), line);
  EXPECT_EQ(std::wstring(line), L"ab\n");
  EXPECT_EQ(SysString::vakt_fgetws(line, 2, in), line);  // size - 1 characters at most
  EXPECT_EQ(std::wstring(line), L"c");
  // A size of 0 returns null and consumes nothing, since the next read still gets "dx".
  EXPECT_EQ(SysString::vakt_fgetws(line, 0, in), nullptr);
  EXPECT_EQ(SysString::vakt_fgetws(line, 8, in), line);
  EXPECT_EQ(std::wstring(line), L"dx");
  // At the end of the file vakt_fgetws returns null and vakt_fgetwc returns -1.
  EXPECT_EQ(SysString::vakt_fgetws(line, 8, in), nullptr);
  EXPECT_EQ(SysString::vakt_fgetwc(in), -1);
  fclose(in);
}

TEST(SysStringValues, Pointers) {
  SysString s(L"old");
  // A null pointer is written as "null", and any other pointer as lowercase hex after "0x".
  EXPECT_TRUE(s.assign(static_cast<const void*>(nullptr)));
  EXPECT_EQ(text(s), L"null");
  EXPECT_TRUE(s.assign(reinterpret_cast<const void*>(0x1234abcd)));
  EXPECT_EQ(text(s), L"0x1234abcd");

  // Text holding "null", even after other words, reads as a null pointer and returns true.
  // Otherwise hex digits are read after leading blanks, with or without "0x", and "zz" fails.
  struct Case {
    const wchar_t* input;
    bool ok;
    uintptr_t expected;
  } cases[] = {{L"null", true, 0},
               {L"is null here", true, 0},
               {L"0x1234abcd", true, 0x1234abcd},
               {L"  ff", true, 0xff},
               {L"zz", false, 0}};
  for (const Case& c : cases) {
    // p starts at a real address, so the 0 expected for "zz" shows that a failed read writes null.
    void* p = &s;
    EXPECT_EQ(SysString(c.input).get(p), c.ok);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p), c.expected);
  }

  s.assign(L"p=");
  // concat of a null pointer appends "null".
  s.concat(static_cast<const void*>(nullptr));
  EXPECT_EQ(text(s), L"p=null");
}

TEST(SysStringValues, Booleans) {
  SysString s;
  // true and false are written as lowercase words, and concat appends the word.
  EXPECT_TRUE(s.assign(true));
  EXPECT_EQ(text(s), L"true");
  EXPECT_TRUE(s.assign(false));
  EXPECT_EQ(text(s), L"false");
  s.concat(true);
  EXPECT_EQ(text(s), L"falsetrue");

  // Only the exact lowercase words are read: "True", " true", "1" and empty text all fail. b
  // starts at true for each case, and every failing case expects it still true.
  struct Case {
    const wchar_t* input;
    bool ok;
    bool expected;
  } cases[] = {{L"true", true, true},   {L"false", true, false}, {L"True", false, true},
               {L" true", false, true}, {L"1", false, true},     {L"", false, true}};
  for (const Case& c : cases) {
    bool b = true;
    EXPECT_EQ(SysString(c.input).get(b), c.ok);
    EXPECT_EQ(b, c.expected);
  }
}

TEST(SysStringValues, Characters) {
  SysString s;
  EXPECT_TRUE(s.assign(L'x'));
  EXPECT_EQ(text(s), L"x");
  // A single character gives a capacity of exactly 1.
  EXPECT_EQ(s.getCapacity(), 1);
  wchar_t c = L'?';
  EXPECT_TRUE(s.get(c));
  EXPECT_EQ(c, L'x');
  SysChar sc;
  EXPECT_TRUE(s.get(sc));
  EXPECT_EQ(sc.value_d, L'x');
  // Empty text and two-character text both fail for wchar_t and SysChar targets, and neither
  // target is written.
  for (const wchar_t* input : {L"", L"xy"}) {
    c = L'?';
    sc = SysChar(L'?');
    EXPECT_FALSE(SysString(input).get(c));
    EXPECT_FALSE(SysString(input).get(sc));
    EXPECT_EQ(c, L'?');
    EXPECT_EQ(sc.value_d, L'?');
  }
}

// ---- enumeration names ----

TEST(SysStringNames, EveryValueHasItsName) {
  std::vector<std::pair<std::wstring, std::wstring>> got;
  // Assigns an enumeration value into a string that starts as "old" and returns the text, so each
  // check also shows that assign replaced it.
  auto name = [](auto value) {
    SysString s(L"old");
    EXPECT_TRUE(s.assign(value));
    return text(s);
  };
  // Names are lowercase. The File open modes use a blank between words, while the two byte orders
  // use an underscore.
  EXPECT_EQ(name(Integral::NONE), L"none");
  EXPECT_EQ(name(Integral::BRIEF), L"brief");
  EXPECT_EQ(name(Integral::DETAILED), L"detailed");
  EXPECT_EQ(name(Integral::ALL), L"all");
  EXPECT_EQ(name(Integral::LESSER), L"lesser");
  EXPECT_EQ(name(Integral::EQUAL), L"equal");
  EXPECT_EQ(name(Integral::GREATER), L"greater");
  EXPECT_EQ(name(File::READ_ONLY), L"read only");
  EXPECT_EQ(name(File::READ_PLUS), L"read plus");
  EXPECT_EQ(name(File::WRITE_ONLY), L"write only");
  EXPECT_EQ(name(File::WRITE_PLUS), L"write plus");
  EXPECT_EQ(name(File::APPEND_ONLY), L"append only");
  EXPECT_EQ(name(File::APPEND_PLUS), L"append plus");
  EXPECT_EQ(name(File::TEXT), L"text");
  EXPECT_EQ(name(File::BINARY), L"binary");
  EXPECT_EQ(name(File::NATIVE), L"native");
  EXPECT_EQ(name(File::SWAP), L"swap");
  EXPECT_EQ(name(File::BIG), L"big_endian");
  EXPECT_EQ(name(File::LITTLE), L"little_endian");
  EXPECT_EQ(name(SysChar::ASCII), L"ascii");
  EXPECT_EQ(name(SysChar::UTF8), L"utf8");
  EXPECT_EQ(name(SysChar::UTF16), L"utf16");
  EXPECT_EQ(name(MemoryManager::OPTIMIZE), L"optimize");
  EXPECT_EQ(name(MemoryManager::TRACK), L"track");
}

TEST(SysStringNames, ValueOutsideItsEnumerationIsFatal) {
  // Each cast value lies outside its enumeration, and all seven report through unit sstr_04,
  // method assign, code 52.
  expectEachFatal({
      {"file mode 6", "sstr_04", "assign", 52, [] { SysString().assign(File::MODE(6)); }},
      {"debug -1", "sstr_04", "assign", 52, [] { SysString().assign(Integral::DEBUG(-1)); }},
      {"compare 3", "sstr_04", "assign", 52, [] { SysString().assign(Integral::COMPARE(3)); }},
      {"type 2", "sstr_04", "assign", 52, [] { SysString().assign(File::TYPE(2)); }},
      {"bmode 4", "sstr_04", "assign", 52, [] { SysString().assign(File::BMODE(4)); }},
      {"encode 3", "sstr_04", "assign", 52, [] { SysString().assign(SysChar::ENCODE(3)); }},
      {"manager 2", "sstr_04", "assign", 52, [] { SysString().assign(MemoryManager::MODE(2)); }},
  });
}

// ---- complex numbers ----

TEST(SysStringComplex, WrittenAsRealPlusImaginary) {
  SysString s;
  // A complex value is written as the real part, " + ", then the imaginary part followed by "j". A
  // negative imaginary part keeps its own sign, as in "1.5 + -2j".
  EXPECT_TRUE(s.assign(SysComplex<float>(1.5f, -2.0f)));
  EXPECT_EQ(text(s), L"1.5 + -2j");
  EXPECT_TRUE(s.assign(SysComplex<int32_t>(3, 4)));
  EXPECT_EQ(text(s), L"3 + 4j");
  // Each part uses its type's default format, so the double 0.1 shows 17 significant digits.
  EXPECT_TRUE(s.assign(SysComplex<double>(0.1, 0)));
  EXPECT_EQ(text(s), L"0.10000000000000001 + 0j");
  s.assign(L"z=");
  EXPECT_TRUE(s.concat(SysComplex<int32_t>(-1, 2)));
  EXPECT_EQ(text(s), L"z=-1 + 2j");
}

TEST(SysStringComplex, RoundTrip) {
  // Writing with the default format and reading back gives the same complex value exactly, for
  // doubles with tiny and large parts and for a float.
  for (auto value : {SysComplex<double>(0.1, 0.2), SysComplex<double>(-3.5, 1e-9),
                     SysComplex<double>(0, -7), SysComplex<double>(1e20, -1e-20)}) {
    SysString s;
    s.assign(value);
    SysComplex<double> back(99, 99);
    EXPECT_TRUE(s.get(back));
    EXPECT_EQ(back, value);
  }
  SysString s;
  s.assign(SysComplex<float>(1.5f, -2.0f));
  SysComplex<float> f;
  EXPECT_TRUE(s.get(f));
  EXPECT_EQ(f, SysComplex<float>(1.5f, -2.0f));
}

TEST(SysStringComplex, ReadingForms) {
  // A lone number is the real part, and a lone number ending in j is the imaginary part. In "a +
  // b" the second number is imaginary even without j. A minus between the parts negates the
  // second, so "5 - -3j" gives +3. The sign inside "1e-5" belongs to the exponent and is not a
  // separator.
  struct Case {
    const wchar_t* input;
    double re;
    double im;
  } cases[] = {{L"5", 5, 0},
               {L" 5j ", 0, 5},
               {L"1.5 + 2.5j", 1.5, 2.5},
               {L"2 + 3", 2, 3},
               {L"3 - 4j", 3, -4},
               {L"-3 - 4j", -3, -4},
               {L"1e-5j", 0, 1e-5},
               {L"1e-5 - 2e-3j", 1e-5, -2e-3},
               {L"-2", -2, 0},
               {L"1e+20 + 2E+3j", 1e20, 2e3},
               {L"5 - -3j", 5, 3},
               {L"+4", 4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.re << " " << c.im);
    // v starts at (99, 99), so a part missing from the text must be set to 0, not left unchanged.
    SysComplex<double> v(99, 99);
    EXPECT_TRUE(SysString(c.input).get(v));
    EXPECT_EQ(v, SysComplex<double>(c.re, c.im));
  }
  SysComplex<int32_t> l;
  // Integer complex values are read with the same forms, here a negative imaginary part after "+".
  EXPECT_TRUE(SysString(L"7 + -8j").get(l));
  EXPECT_EQ(l, SysComplex<int32_t>(7, -8));
  // A part that is no number is not read.
  for (const wchar_t* input : {L"a + 1j", L"5 + j", L"x"}) {
    SysComplex<double> v;
    // Parts that are not numbers make get return false. The malformed shapes in the next test
    // instead end the run.
    EXPECT_FALSE(SysString(input).get(v));
  }
}

TEST(SysStringComplex, MalformedTextIsFatal) {
  // Text of the wrong shape is fatal rather than false: a j between digits, two plus signs, or
  // nothing but blanks. All three report from get in sstr_04 with code 52.
  expectEachFatal({
      {"j inside", "sstr_04", "get", 52,
       [] {
         SysComplex<double> v;
         SysString(L"1j2").get(v);
       }},
      {"two plus signs", "sstr_04", "get", 52,
       [] {
         SysComplex<double> v;
         SysString(L"1 + 2 + 3j").get(v);
       }},
      {"empty", "sstr_04", "get", 52,
       [] {
         SysComplex<float> v;
         SysString(L"  ").get(v);
       }},
  });
}

// ---- search ----

TEST(SysStringSearch, Positions) {
  //                0    5    10   15
  const SysString s(L"hello world hello");
  const SysString empty;
  // Positions in s: h0 e1 l2 l3 o4, blank 5, w6 o7 r8 l9 d10, blank 11, h12 e13 l14 l15 o16,
  // length 17. For lastStr and lastChr, end is the last position a match may occupy. With end 15
  // the "hello" at 12 reaches 16, so the one at 0 is found.
  struct Case {
    const char* what;
    int32_t got;
    int32_t expected;
  } cases[] = {
      {"firstStr", s.firstStr(L"hello"), 0},
      {"firstStr from 1", s.firstStr(SysString(L"hello"), 1), 12},
      {"firstStr from 12", s.firstStr(L"hello", 12), 12},
      {"firstStr absent", s.firstStr(L"xyz"), -1},
      {"firstStr empty text", s.firstStr(L"", 3), 3},
      {"firstStr start beyond", s.firstStr(L"o", 100), -1},
      {"lastStr", s.lastStr(L"hello"), 12},
      {"lastStr end 15", s.lastStr(L"hello", 15), 0},
      {"lastStr end 16", s.lastStr(L"hello", 16), 12},
      {"lastStr last char", s.lastStr(L"o"), 16},
      {"lastStr whole", s.lastStr(SysString(L"hello world hello")), 0},
      {"lastStr absent", s.lastStr(L"xyz"), -1},
      {"lastStr in empty", empty.lastStr(L"a"), -1},
      {"lastStr of nothing", s.lastStr(static_cast<const wchar_t*>(nullptr)), 17},
      {"firstChr set", s.firstChr(SysString(L"ow")), 4},
      {"firstChr char", s.firstChr(L'w'), 6},
      {"firstChr from 5", s.firstChr(L'o', 5), 7},
      {"firstChr beyond", s.firstChr(L'o', 18), -1},
      {"firstChr NUL", s.firstChr(L'\0'), -1},
      {"lastChr char", s.lastChr(L'l'), 15},
      {"lastChr end 10", s.lastChr(L'l', 10), 9},
      {"lastChr set", s.lastChr(SysString(L"wd")), 10},
      {"firstNotChr set", s.firstNotChr(SysString(L"hel")), 4},
      {"firstNotChr char", s.firstNotChr(L'h'), 1},
      {"lastNotChr set", s.lastNotChr(SysString(L"lo")), 13},
      {"lastNotChr char", s.lastNotChr(L'o'), 15},
      {"firstChar", s.firstChar(-1, SysChar::isSpace), 5},
      {"firstChar from 6", s.firstChar(6, SysChar::isSpace), 11},
      {"firstNotChar", s.firstNotChar(0, SysChar::isAlpha), 5},
      {"lastChar", s.lastChar(-1, SysChar::isSpace), 11},
      {"lastChar end 10", s.lastChar(10, SysChar::isSpace), 5},
      {"lastNotChar", s.lastNotChar(-1, SysChar::isAlpha), 11},
      {"numEqual", s.numEqual(L'l'), 5},
      {"numEqual none", s.numEqual(L'z'), 0},
  };
  // Every call runs while the array is built, before any check. An empty pattern is found at the
  // start position. A start past the length gives -1, and -1 as start or end of firstChar and
  // lastChar means the whole text. NUL is never found, and numEqual counts the l at 2, 3, 9, 14
  // and 15.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

// ---- edit ----

TEST(SysStringEdit, Substr) {
  const SysString s(L"abcde");
  // On "abcde": count -1 takes the rest, a count past the end is clipped, and count 0 returns
  // false. Offset 5, the length, gives an empty result with true, while 6 gives false. Offset -3
  // is brought to 0, so (-3, 2) gives "ab".
  struct Case {
    int32_t offset;
    int32_t count;
    bool ok;
    const wchar_t* expected;
  } cases[] = {{2, -1, true, L"cde"}, {2, 0, false, L""}, {2, 100, true, L"cde"},
               {5, 1, true, L""},     {6, 1, false, L""}, {-3, 2, true, L"ab"},
               {1, 3, true, L"bcd"}};
  for (const Case& c : cases) {
    // result starts as "old" and is emptied even when substr returns false.
    SysString result(L"old");
    EXPECT_EQ(s.substr(result, c.offset, c.count), c.ok) << c.offset << "," << c.count;
    EXPECT_EQ(text(result), c.expected) << c.offset << "," << c.count;
  }
  SysString result;
  s.substr(result, 1, 2);
  // The result's capacity matches the two characters taken.
  EXPECT_EQ(result.getCapacity(), 2);
}

TEST(SysStringEdit, InsertAndReplaceAtPosition) {
  // insert clamps its position: below 0 inserts at the front, and past the length appends. replace
  // writes over the old text from the position on and extends the string when it runs past the
  // end, so at 5 "XY" replaces "f" and adds "Y". Replacing with the string itself at 3 reads
  // "abcdef" whole first, giving "abc" + "abcdef".
  struct Case {
    const char* what;
    std::function<bool(SysString&)> edit;
    const wchar_t* expected;
  } cases[] = {
      {"insert at 0", [](SysString& s) { return s.insert(L"XY", 0); }, L"XYabcdef"},
      {"insert below 0", [](SysString& s) { return s.insert(SysString(L"XY"), -5); }, L"XYabcdef"},
      {"insert at 1", [](SysString& s) { return s.insert(L"XY", 1); }, L"aXYbcdef"},
      {"insert at length", [](SysString& s) { return s.insert(L"XY", 6); }, L"abcdefXY"},
      {"insert beyond", [](SysString& s) { return s.insert(L"XY", 10); }, L"abcdefXY"},
      {"insert empty", [](SysString& s) { return s.insert(L"", 2); }, L"abcdef"},
      {"replace inside", [](SysString& s) { return s.replace(L"XY", 2); }, L"abXYef"},
      {"replace to end", [](SysString& s) { return s.replace(SysString(L"XY"), 4); }, L"abcdXY"},
      {"replace past end", [](SysString& s) { return s.replace(L"XY", 5); }, L"abcdeXY"},
      {"replace beyond", [](SysString& s) { return s.replace(L"XY", 10); }, L"abcdefXY"},
      {"replace empty", [](SysString& s) { return s.replace(L"", 1); }, L"abcdef"},
      {"replace with itself", [](SysString& s) { return s.replace(s, 3); }, L"abcabcdef"},
  };
  for (const Case& c : cases) {
    SysString s(L"abcdef");
    EXPECT_TRUE(c.edit(s)) << c.what;
    EXPECT_EQ(text(s), c.expected) << c.what;
  }
  SysString s(L"abc");
  s.insert(L"de", 3);
  // The insert grows the capacity to exactly the five characters.
  EXPECT_EQ(s.getCapacity(), 5);
  SysString empty;
  // replace at 0 on an empty string writes the new text as the whole string.
  EXPECT_TRUE(empty.replace(L"ab", 0));
  EXPECT_EQ(text(empty), L"ab");
}

TEST(SysStringEdit, ReplaceText) {
  // replace changes only the first occurrence. When the old text is absent, it returns false and
  // leaves the text as it was. An empty old text makes replace insert at the front and return
  // true, while replaceAll returns false. Trace for "xabcbc": "abc" at 1 becomes "a", giving
  // "xabc", whose new "abc" becomes "a", giving "xa".
  struct Case {
    const wchar_t* input;
    const wchar_t* old_text;
    const wchar_t* new_text;
    bool all;
    bool ok;
    const wchar_t* expected;
  } cases[] = {
      {L"a-b-c", L"-", L"+", false, true, L"a+b-c"},
      {L"a-b-c", L"x", L"+", false, false, L"a-b-c"},
      {L"a-b-c", L"-", L"", false, true, L"ab-c"},
      {L"abc", L"", L"X", false, true, L"Xabc"},
      {L"a-b-c", L"-", L"+", true, true, L"a+b+c"},
      {L"a  b   c    d", L"  ", L" ", true, true, L"a b c d"},
      // Each replacement restarts from the beginning: "aaa" -> "aa" -> "a".
      {L"aaa", L"aa", L"a", true, true, L"a"},
      {L"xabcbc", L"abc", L"a", true, true, L"xa"},
      {L"breath breath", L"breath", L"", true, true, L" "},
      {L"abc", L"x", L"y", true, false, L"abc"},
      {L"abc", L"", L"y", true, false, L"abc"},
      // A new text holding the old one: each original occurrence once.
      {L"ab", L"a", L"aa", true, true, L"aab"},
      {L"aXa", L"a", L"ba", true, true, L"baXba"},
  };
  for (const Case& c : cases) {
    SysString s(c.input);
    SysString old_text(c.old_text);
    SysString new_text(c.new_text);
    // The all flag chooses between replaceAll and replace, and the message gives the input length
    // and that flag.
    bool ok = c.all ? s.replaceAll(old_text, new_text) : s.replace(old_text, new_text);
    EXPECT_EQ(ok, c.ok) << std::wstring(c.input).size() << " " << c.all;
    EXPECT_EQ(text(s), c.expected);
  }
}

// replaceAll against the rule written out plainly: replace the first
// occurrence and search again from the beginning; a new text holding the old
// one replaces each original occurrence once, left to right.
TEST(SysStringEdit, ReplaceAllFollowsTheRestartRule) {
  // When the new text contains the old one, restarting from the beginning would never end. So the
  // reference then replaces left to right, resuming after each inserted text. Otherwise it
  // restarts from the beginning after each replacement.
  auto reference = [](std::wstring s, const std::wstring& from, const std::wstring& to,
                      bool& done) {
    done = true;
    if (to.find(from) != std::wstring::npos) {
      for (size_t pos = s.find(from); pos != std::wstring::npos;
           pos = s.find(from, pos + to.size())) {
        s.replace(pos, from.size(), to);
      }
      return s;
    }
    // After 200 restarts with the old text still present, done is set false and the caller skips
    // the case.
    for (int i = 0; i < 200; i++) {
      size_t pos = s.find(from);
      if (pos == std::wstring::npos) return s;
      s.replace(pos, from.size(), to);
    }
    done = false;
    return s;
  };
  // Every text of up to 9 characters over "ab", every old text of 1 to 3
  // characters and new texts of 0 to 3 characters.
  auto words = [](size_t max_length) {
    // Builds every string over "a" and "b" up to max_length in order of length, by appending to
    // each shorter string as the loop reaches it: 1023 strings for 9, 15 for 3.
    std::vector<std::wstring> all{L""};
    for (size_t i = 0; i < all.size(); i++) {
      if (all[i].size() == max_length) continue;
      all.push_back(all[i] + L"a");
      all.push_back(all[i] + L"b");
    }
    return all;
  };
  const std::vector<std::wstring> texts = words(9);
  const std::vector<std::wstring> short_texts = words(3);
  int checked = 0;
  for (const std::wstring& from : short_texts) {
    if (from.empty()) continue;
    for (const std::wstring& to : short_texts) {
      for (const std::wstring& input : texts) {
        bool done = false;
        std::wstring expected = reference(input, from, to, done);
        if (!done) continue;
        SysString s(input.c_str());
        bool ok = s.replaceAll(SysString(from.c_str()), SysString(to.c_str()));
        // replaceAll must return true exactly when the old text occurs in the input.
        ASSERT_EQ(ok, input.find(from) != std::wstring::npos);
        // ASSERT stops at the first mismatch, printing the input, old and new text narrowed to
        // bytes.
        ASSERT_EQ(text(s), expected)
            << std::string(input.begin(), input.end()) << " "
            << std::string(from.begin(), from.end()) << "->" << std::string(to.begin(), to.end());
        checked++;
      }
    }
  }
  // 14 non-empty old texts, 15 new texts and 1023 inputs make 214830 combinations. The lower bound
  // fails if the skipping by done ever removes most of them.
  EXPECT_GT(checked, 40000);
}

// firstStr and lastStr against the searches written out plainly, for every
// start and end on every text of up to 6 characters over "ab " and patterns
// of 1 to 3 characters, 9 too (compared apart from the short ones); patterns
// begin with blanks, which the search passes over to find a rarer character.
TEST(SysStringSearch, FirstAndLastAgreeWithPlainSearches) {
  // Every text of up to 6 characters over "a", "b" and the blank, 1093 in all. The patterns taken
  // next are the 39 of 1 to 3 characters.
  std::vector<std::wstring> texts{L""};
  for (size_t i = 0; i < texts.size(); i++) {
    if (texts[i].size() == 6) continue;
    texts.push_back(texts[i] + L"a");
    texts.push_back(texts[i] + L"b");
    texts.push_back(texts[i] + L" ");
  }
  std::vector<std::wstring> patterns;
  for (const std::wstring& t : texts) {
    if (!t.empty() && t.size() <= 3) patterns.push_back(t);
  }
  // The long texts and patterns are added after the short patterns are taken, so every pattern
  // also runs against texts shorter than it, where it can never be found.
  texts.push_back(L"abababaabbbaababab");
  texts.push_back(L"  a  ab   ab b  a ");
  patterns.push_back(L"aababab");
  patterns.push_back(L"babaabbba");
  patterns.push_back(L"   ab b  ");
  for (const std::wstring& t : texts) {
    const SysString s(t.c_str());
    const int32_t len = static_cast<int32_t>(t.size());
    for (const std::wstring& p : patterns) {
      const SysString pattern(p.c_str());
      const int32_t n = static_cast<int32_t>(p.size());
      // start runs from -1 to one past the length. A negative start searches from 0, a start
      // beyond the length gives -1, and a start equal to the length finds nothing for a non-empty
      // pattern.
      for (int32_t start = -1; start <= len + 1; start++) {
        size_t found = t.find(p, start < 0 ? 0 : static_cast<size_t>(start));
        int32_t expected = start > len || found == std::wstring::npos ? -1 : int32_t(found);
        ASSERT_EQ(s.firstStr(pattern, start), expected) << int(len) << " " << int(start);
      }
      for (int32_t end = -1; end <= len + 1; end++) {
        // The last occurrence that ends at or before end (the whole text from
        // its last character on).
        const int32_t last = end == -1 || end >= len - 1 ? len - 1 : end;
        int32_t expected = -1;
        // Example: length 6, pattern length 2 and end 3 give last 3, and the scan tries positions
        // 2, 1 and 0, so a match must end by position 3.
        for (int32_t at = last - n + 1; at >= 0; at--) {
          if (t.compare(static_cast<size_t>(at), p.size(), p) == 0) {
            expected = at;
            break;
          }
        }
        if (len == 0) expected = -1;
        ASSERT_EQ(s.lastStr(pattern, end), expected) << int(len) << " " << int(end);
      }
    }
  }
}

TEST(SysStringEdit, ReplaceAllWithOperandsFromItself) {
  SysString s(L"abc");
  // A string passed as its own old text matches itself whole. As its own new text, t's value "ab"
  // replaces the one original "a", giving "abb".
  EXPECT_TRUE(s.replaceAll(s, SysString(L"x")));
  EXPECT_EQ(text(s), L"x");
  SysString t(L"ab");
  EXPECT_TRUE(t.replaceAll(SysString(L"a"), t));
  EXPECT_EQ(text(t), L"abb");
}

TEST(SysStringEdit, DeleteRange) {
  // Count -1 deletes to the end and count 0 deletes nothing. The capacity stays 6 after every
  // delete.
  struct Case {
    int32_t offset;
    int32_t count;
    const wchar_t* expected;
  } cases[] = {{1, 2, L"adef"}, {2, -1, L"ab"}, {0, 0, L"abcdef"}, {0, 6, L""}, {5, 1, L"abcde"}};
  for (const Case& c : cases) {
    SysString s(L"abcdef");
    EXPECT_TRUE(s.deleteRange(c.offset, c.count));
    EXPECT_EQ(text(s), c.expected);
    EXPECT_EQ(s.getCapacity(), 6);
  }
}

TEST(SysStringEdit, BadArgumentsAreFatal) {
  // deleteRange needs an offset below the length even for count 0, so it is fatal on an empty
  // string and at offset 6 of six characters, and a range past the end is fatal rather than
  // clipped. A negative replace position is fatal, while insert clamps it. A string as its own
  // target gives 54 for substr and insert but 52 for tokenize. comparePartial refuses count 0 and
  // a negative offset, reporting from unit sstr_06.
  expectEachFatal({
      {"delete at length", "sstr_05", "deleteRange", 52,
       [] { SysString(L"abcdef").deleteRange(6, 0); }},
      {"delete negative offset", "sstr_05", "deleteRange", 52,
       [] { SysString(L"abcdef").deleteRange(-1, 1); }},
      {"delete past the end", "sstr_05", "deleteRange", 52,
       [] { SysString(L"abcdef").deleteRange(4, 3); }},
      {"delete from empty", "sstr_05", "deleteRange", 52, [] { SysString().deleteRange(0, 0); }},
      {"replace negative", "sstr_05", "replace", 52, [] { SysString(L"ab").replace(L"x", -1); }},
      {"substr into itself", "sstr_05", "substr", 54,
       [] {
         SysString s(L"abc");
         s.substr(s, 0, 1);
       }},
      {"insert into itself", "sstr_05", "insert", 54,
       [] {
         SysString s(L"abc");
         s.insert(s, 1);
       }},
      {"tokenize into itself", "sstr_05", "tokenize", 52,
       [] {
         SysString s(L"a b");
         int32_t pos = 0;
         s.tokenize(s, pos);
       }},
      {"comparePartial count 0", "sstr_06", "comparePartial", 52,
       [] { SysString(L"abc").comparePartial(L"abc", 0, 0, 0); }},
      {"comparePartial negative offset", "sstr_06", "comparePartial", 52,
       [] { SysString(L"abc").comparePartial(L"abc", -1, 1, 0); }},
  });
}

// ---- trim, pad, case ----

TEST(SysStringEdit, Trim) {
  // Without a set, blanks, tabs and newlines are removed from the ends. A set given as text or as
  // a SysString removes its characters from the ends only, so "xyaxby" keeps the inner "x".
  struct Case {
    const char* what;
    std::function<bool(SysString&)> edit;
    const wchar_t* input;
    const wchar_t* expected;
  } cases[] = {
      {"trim", [](SysString& s) { return s.trim(); }, L" \t a b \n ", L"a b"},
      {"trim blanks only", [](SysString& s) { return s.trim(); }, L" \t\n ", L""},
      {"trim empty", [](SysString& s) { return s.trim(); }, L"", L""},
      {"trim nothing", [](SysString& s) { return s.trim(); }, L"ab", L"ab"},
      {"trimLeft", [](SysString& s) { return s.trimLeft(); }, L"  a b  ", L"a b  "},
      {"trimRight", [](SysString& s) { return s.trimRight(); }, L"  a b  ", L"  a b"},
      {"trimRight blanks", [](SysString& s) { return s.trimRight(); }, L"   ", L""},
      {"trim set", [](SysString& s) { return s.trim(L"xy"); }, L"xyaxby", L"axb"},
      {"trim set string", [](SysString& s) { return s.trim(SysString(L"x")); }, L"xxx", L""},
      {"trimLeft set", [](SysString& s) { return s.trimLeft(L"x"); }, L"xxaxx", L"axx"},
      {"trimRight set", [](SysString& s) { return s.trimRight(SysString(L"x")); }, L"xxaxx",
       L"xxa"},
  };
  for (const Case& c : cases) {
    SysString s(c.input);
    // The capacity is taken before the edit, because trimming must leave it unchanged.
    int32_t capacity = s.getCapacity();
    EXPECT_TRUE(c.edit(s)) << c.what;
    EXPECT_EQ(text(s), c.expected) << c.what;
    EXPECT_EQ(s.getCapacity(), capacity) << c.what;
  }
}

TEST(SysStringEdit, SymbolPad) {
  // Each symbol in the set gets one blank on each side unless it stands at an end of the text.
  // Runs of blanks and tabs shrink to one blank, and blanks at both ends go. So "+a+" gives "+ a
  // +" and "a++b" gives "a + + b".
  struct Case {
    const wchar_t* input;
    const wchar_t* expected;
  } cases[] = {{L"a+b", L"a + b"},    {L"a + b", L"a + b"}, {L"  a  +\t b  ", L"a + b"},
               {L"a++b", L"a + + b"}, {L"a  b", L"a b"},    {L"+", L"+"},
               {L"+a+", L"+ a +"},    {L"", L""},           {L"a-b+c", L"a - b + c"}};
  for (const Case& c : cases) {
    SysString s(c.input);
    EXPECT_TRUE(s.symbolPad(SysString(L"+-")));
    EXPECT_EQ(text(s), c.expected);
  }
}

TEST(SysStringCase, UpperLowerMixed) {
  SysString s(L"abc Def1-x");
  // toUpper and toLower change letters only, so the digit, blank and "-" stay.
  EXPECT_TRUE(s.toUpper());
  EXPECT_EQ(text(s), L"ABC DEF1-X");
  EXPECT_TRUE(s.toLower());
  EXPECT_EQ(text(s), L"abc def1-x");

  // toMixed raises the first character of each word and leaves the rest, so "hELLO" becomes
  // "HELLO". "1st" keeps its s because the word starts with a digit. With "," as the only
  // separator the blank starts no word, so "ab cd" gives "Ab cd".
  struct Case {
    const wchar_t* input;
    const wchar_t* separators;  // null: white space
    const wchar_t* expected;
  } cases[] = {{L"hello  world", nullptr, L"Hello  World"}, {L"  hELLO\tw", nullptr, L"  HELLO\tW"},
               {L"1st word", nullptr, L"1st Word"},         {L"", nullptr, L""},
               {L"ab,cd ef", L", ", L"Ab,Cd Ef"},           {L"ab cd", L",", L"Ab cd"}};
  for (const Case& c : cases) {
    SysString m(c.input);
    EXPECT_TRUE(c.separators == nullptr ? m.toMixed() : m.toMixed(SysString(c.separators)));
    EXPECT_EQ(text(m), c.expected);
  }
  // Characters above 127 are no letters.
  SysString high(std::wstring{wchar_t(0xE9), L'a'}.c_str());
  high.toUpper();
  EXPECT_EQ(text(high), (std::wstring{wchar_t(0xE9), L'A'}));
}

// ---- tokens ----

TEST(SysStringTokens, CommaSeparated) {
  // Trace on "a,b,,c": after each token, pos is the delimiter that ended it (1, then 3) or the
  // length 6. The empty field between the commas gives no token, so there are three. With none
  // left, tokenize returns false, empties the token and leaves pos at the length.
  const SysString s(L"a,b,,c");
  SysString token;
  int32_t pos = 0;
  struct Step {
    bool ok;
    const wchar_t* token;
    int32_t pos;
  } steps[] = {{true, L"a", 1}, {true, L"b", 3}, {true, L"c", 6}, {false, L"", 6}};
  for (const Step& step : steps) {
    EXPECT_EQ(s.tokenize(token, pos, L','), step.ok);
    EXPECT_EQ(text(token), step.token);
    EXPECT_EQ(pos, step.pos);
  }
  // Counting with one delimiter character and with a one-character SysString set agree.
  EXPECT_EQ(s.countTokens(L','), 3);
  EXPECT_EQ(s.countTokens(SysString(L",")), 3);
}

TEST(SysStringTokens, DefaultAndSetDelimiters) {
  // Trace on "  hello world ": the leading blanks are skipped, "hello" spans 2 to 6 and pos stops
  // at the blank at 7. "world" spans 8 to 12, leaving pos at 13. The last call skips the final
  // blank and leaves pos at 14, the length.
  const SysString s(L"  hello world ");
  SysString token;
  int32_t pos = 0;
  EXPECT_TRUE(s.tokenize(token, pos));
  EXPECT_EQ(text(token), L"hello");
  EXPECT_EQ(pos, 7);
  EXPECT_TRUE(s.tokenize(token, pos));
  EXPECT_EQ(text(token), L"world");
  EXPECT_EQ(pos, 13);
  EXPECT_FALSE(s.tokenize(token, pos));
  EXPECT_EQ(text(token), L"");
  EXPECT_EQ(pos, 14);
  EXPECT_EQ(s.countTokens(), 2);

  // The default delimiter is the blank alone. The tab does not split "1.5\t2.5x", so the default
  // count is 2 while the blank-and-tab set gives 3.
  const SysString t(L"id 1.5\t2.5x");
  pos = 0;
  SysString delimiters(L" \t");
  for (const wchar_t* expected : {L"id", L"1.5", L"2.5x"}) {
    EXPECT_TRUE(t.tokenize(token, pos, delimiters));
    EXPECT_EQ(text(token), expected);
  }
  EXPECT_EQ(t.countTokens(delimiters), 3);
  EXPECT_EQ(t.countTokens(), 2);

  // A position beyond the text is brought back to its length.
  pos = 50;
  EXPECT_FALSE(t.tokenize(token, pos, L' '));
  EXPECT_EQ(pos, t.length());
}

TEST(SysStringTokens, NothingToTake) {
  SysString token(L"old");
  int32_t pos = 0;
  // Text of blanks only returns false, moves pos past the blanks to 4 and clears the old token. On
  // an empty string pos stays 0.
  EXPECT_FALSE(SysString(L"    ").tokenize(token, pos));
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(text(token), L"");
  pos = 0;
  EXPECT_FALSE(SysString().tokenize(token, pos));
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(SysString().countTokens(), 0);
  EXPECT_EQ(SysString(L"   ").countTokens(), 0);
}

// Every text of up to 6 characters over "a ,\t": the tokens taken one by one
// and their count agree with a plain split, for the blank, one delimiter and
// a set of delimiters.
TEST(SysStringTokens, AgreeWithAPlainSplit) {
  // 1 + 4 + 16 + 64 + 256 + 1024 + 4096 = 5461 texts.
  std::vector<std::wstring> texts{L""};
  for (size_t i = 0; i < texts.size(); i++) {
    if (texts[i].size() == 6) continue;
    for (wchar_t c : {L'a', L' ', L',', L'\t'}) texts.push_back(texts[i] + c);
  }
  // Skips delimiters, takes characters up to the next delimiter or the end, and repeats, so empty
  // fields never become tokens.
  auto split = [](const std::wstring& t, const std::wstring& delimiters) {
    std::vector<std::wstring> tokens;
    size_t at = t.find_first_not_of(delimiters);
    while (at != std::wstring::npos) {
      size_t end = t.find_first_of(delimiters, at);
      tokens.push_back(t.substr(at, end == std::wstring::npos ? end : end - at));
      at = end == std::wstring::npos ? end : t.find_first_not_of(delimiters, end);
    }
    return tokens;
  };
  const SysString set(L" \t");
  for (const std::wstring& t : texts) {
    const SysString s(t.c_str());
    for (int form = 0; form < 3; form++) {
      const std::wstring delimiters = form == 0 ? L" " : form == 1 ? L"," : L" \t";
      const std::vector<std::wstring> expected = split(t, delimiters);
      // The three forms are the default blank, a single character and a SysString set.
      const int32_t count = form == 0   ? s.countTokens()
                            : form == 1 ? s.countTokens(L',')
                                        : s.countTokens(set);
      ASSERT_EQ(count, static_cast<int32_t>(expected.size())) << narrow(s) << " " << form;
      SysString token;
      int32_t pos = 0;
      auto next = [&]() {
        return form == 0   ? s.tokenize(token, pos)
               : form == 1 ? s.tokenize(token, pos, L',')
                           : s.tokenize(token, pos, set);
      };
      for (const std::wstring& want : expected) {
        ASSERT_TRUE(next());
        ASSERT_EQ(text(token), want) << narrow(s) << " " << form;
      }
      // After the last token, tokenize fails and leaves pos at the length.
      EXPECT_FALSE(next());
      EXPECT_EQ(pos, s.length());
    }
  }
}

// ---- comparison ----

TEST(SysStringCompare, OrderAndEquality) {
  const SysString s(L"abc");
  // s is GREATER than "ab", its prefix, and "x" against "y" in the two-argument form compares
  // those arguments, not s.
  EXPECT_EQ(s.compare(SysString(L"abd")), Integral::LESSER);
  EXPECT_EQ(s.compare(L"abc"), Integral::EQUAL);
  EXPECT_EQ(s.compare(L"ab"), Integral::GREATER);
  EXPECT_EQ(s.compare(L"B"), Integral::GREATER);  // by character code
  EXPECT_EQ(s.compare(SysString(L"x"), SysString(L"y")), Integral::LESSER);
  EXPECT_EQ(s.compare(SysString(L"y"), SysString(L"x")), Integral::GREATER);

  EXPECT_TRUE(s.eq(L"abc"));
  // The second argument of eq and ne chooses the case rule: true compares exactly and false
  // ignores case. "ABCD" differs in length and is unequal either way.
  EXPECT_FALSE(s.eq(L"ABC", true));
  EXPECT_TRUE(s.eq(SysString(L"AbC"), false));
  EXPECT_FALSE(s.eq(L"ABCD", false));
  EXPECT_TRUE(s.ne(L"ABC", true));
  EXPECT_FALSE(s.ne(L"ABC", false));
  EXPECT_TRUE(s.gt(L"abb"));
  EXPECT_FALSE(s.gt(SysString(L"abc")));
  EXPECT_TRUE(s.lt(SysString(L"b")));
  EXPECT_FALSE(s.lt(L"abc"));
  EXPECT_TRUE(s.le(L"abc"));
  EXPECT_TRUE(s.le(L"abd"));
  EXPECT_FALSE(s.le(L"abb"));
  EXPECT_TRUE(s.ge(L"abc"));
  EXPECT_FALSE(s.ge(L"abd"));
  // An empty string equals the empty literal.
  EXPECT_TRUE(SysString().eq(L""));
}

TEST(SysStringCompare, Partial) {
  const SysString s(L"hello");
  // comparePartial compares count characters of s from offset with other from other_offset. "ello"
  // against the "ello" of "yellow" is EQUAL, "hell" against "help" is LESSER at the fourth
  // character, and with count 100 "ello" against "ellow" is LESSER.
  struct Case {
    const wchar_t* other;
    int32_t offset;
    int32_t count;
    int32_t other_offset;
    Integral::COMPARE expected;
  } cases[] = {{L"yellow", 1, 4, 1, Integral::EQUAL},    {L"yellow", 0, 1, 0, Integral::LESSER},
               {L"yellow", 1, 100, 1, Integral::LESSER}, {L"help", 0, 3, 0, Integral::EQUAL},
               {L"help", 0, 4, 0, Integral::LESSER},     {L"abc", 10, 1, 0, Integral::GREATER},
               {L"abc", 10, 1, 4, Integral::EQUAL},      {L"abc", 0, 1, 4, Integral::LESSER},
               {L"xhello", 0, 5, 1, Integral::EQUAL},    {L"a", 5, 1, 1, Integral::EQUAL}};
  for (const Case& c : cases) {
    // The SysString and the wide-text overloads must give the same answer for every case.
    EXPECT_EQ(s.comparePartial(SysString(c.other), c.offset, c.count, c.other_offset), c.expected)
        << c.offset << " " << c.count << " " << c.other_offset;
    EXPECT_EQ(s.comparePartial(c.other, c.offset, c.count, c.other_offset), c.expected);
  }
}

// ---- debug text ----

TEST(SysStringDebug, Lines) {
  SysString line(L"old");
  // debugStrPrefix replaces the text with "<class::method> " and leaves a capacity of at least
  // 128. debugStr adds the name, and with a value also " = " and the value.
  EXPECT_TRUE(line.debugStrPrefix(SysString(L"File"), L"open"));
  EXPECT_EQ(text(line), L"<File::open> ");
  EXPECT_GE(line.getCapacity(), 128);
  EXPECT_TRUE(line.debugStr(SysString(L"File"), L"open", L"mode_d"));
  EXPECT_EQ(text(line), L"<File::open> mode_d");
  EXPECT_TRUE(line.debugStr(SysString(L"File"), L"open", L"mode_d", SysString(L"read only")));
  EXPECT_EQ(text(line), L"<File::open> mode_d = read only");

  // runInChild returns the lambda's exit status and captured output, both compared below.
  ChildResult r = runInChild([] {
    // SysString(5) gives capacity 5, which the debug line shows against the length as "(5 >= 3)"
    // once "abc" is assigned. An empty string shows "(0 >= 0)".
    SysString s(5);
    s.assign(L"abc");
    s.debug(L"test");
    SysString().debug(L"empty");
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "<SysString::test> value_d = (5 >= 3) \"abc\"\n"
            "<SysString::empty> value_d = (0 >= 0) \"\"\n");
}
