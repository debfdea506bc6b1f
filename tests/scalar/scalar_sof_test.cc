// Scalars in object files: the text and binary forms byte for byte, reading
// back, and the reports of failed reads and NaN writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "Byte.h"
#include "ChildProcess.h"
#include "Double.h"
#include "Float.h"
#include "Llong.h"
#include "Long.h"
#include "MScalarMethods.h"
#include "Short.h"
#include "Sof.h"
#include "SofBytes.h"
#include "SofParser.h"
#include "TempDir.h"
#include "TestHelpers.h"
#include "Ullong.h"
#include "Ulong.h"
#include "Ushort.h"
#include "object_file_read.h"

namespace {

// Little-endian form of the low n bytes of v, the order the binary images use: le(0xFFFD, 2) is FD
// then FF.
std::string le(uint64_t v, int n) {
  std::string s(static_cast<size_t>(n), '\0');
  for (int i = 0; i < n; i++) s[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
  return s;
}

// A little-endian binary object file holding one object "x" with tag 7 whose
// data are `data`, placed at `pos` (24, right after the header, by default).
std::string binaryImage(const std::string& data, int64_t pos = 24) {
  // The name entry and the index record are built once because their bytes feed both the crc16 in
  // the header and the tail of the image, so changing either changes the checksum too.
  std::string entry = le(0, 4) + le(1, 4) + "x";
  std::string record = le(static_cast<uint64_t>(pos), 4) + le(7, 4) + le(data.size(), 4) + le(0, 4);
  // The 18-byte magic line plus the 4-byte end offset (24 + data size) and the 2-byte checksum
  // make 24 bytes, which is why data start at 24 when pos keeps its default.
  return "@ Sof v1.0 dcba @\n" + le(24 + data.size(), 4) + le(crc16(entry + record), 2) + data +
         le(1, 4) + le(0, 2) + "\x0b" + entry + std::string(1, '\0') + "\x11" + record;
}

// Text images put the object header for x with tag 7 on its own line and the data right after it.
std::string textImage(const std::string& data) { return "@ Sof v1.0 @\n@ x 7 @\n" + data; }

// One value of each class: its text in object files and its raw bytes.
template <typename X>
struct Sample;
// Specialises Sample for one class; bytes() writes BITS in exactly sizeof(value) little-endian
// bytes, the form the binary file must hold.
#define SAMPLE(X, VALUE, TEXT, BITS)                               \
  template <>                                                      \
  struct Sample<X> {                                               \
    static constexpr auto value = VALUE;                           \
    static constexpr const char* text = TEXT;                      \
    static std::string bytes() { return le(BITS, sizeof(value)); } \
  }
SAMPLE(Byte, uint8_t{200}, "200", 200);
SAMPLE(Ushort, uint16_t{65535}, "65535", 0xFFFF);
SAMPLE(Ulong, uint32_t{4000000000u}, "4000000000", 4000000000u);
SAMPLE(Ullong, uint64_t{18446744073709551615ull}, "18446744073709551615", 18446744073709551615ull);
// Negative integers are held in two's complement: -3 as FFFD, -7 as FFFFFFF9 and the Llong minimum
// as the lone top bit.
SAMPLE(Short, int16_t{-3}, "-3", 0xFFFD);
SAMPLE(Long, int32_t{-7}, "-7", 0xFFFFFFF9u);
SAMPLE(Llong, int64_t{-9223372036854775807ll - 1}, "-9223372036854775808", 1ull << 63);
SAMPLE(Float, 0.1f, "0.1", 0x3DCCCCCDu);
// Float text is the short 0.1, while Double text carries seventeen significant digits.
SAMPLE(Double, 0.1, "0.10000000000000001", 0x3FB999999999999Aull);
#undef SAMPLE

// Each typed test gets its own TempDir; path names a file inside it and open hands the wide form
// of that path to Sof.
template <typename X>
class ScalarSof : public ::testing::Test {
 protected:
  TempDir dir_;
  std::string path(const char* name) const { return dir_.file(name); }
  bool open(Sof& sof, const char* name, File::MODE mode, File::TYPE type) {
    return sof.open(wide(path(name)), mode, type);
  }
};
using AllClasses = ::testing::Types<Byte, Ushort, Ulong, Ullong, Short, Long, Llong, Float, Double>;
TYPED_TEST_SUITE(ScalarSof, AllClasses);

// Writes through a scoped Sof so the file is closed before its bytes are compared, then checks
// that reads with another tag or name fail and leave the value already read.
TYPED_TEST(ScalarSof, TextFormRoundTrip) {
  using X = TypeParam;
  using S = Sample<X>;
  {
    Sof sof;
    ASSERT_TRUE(this->open(sof, "t.sof", File::WRITE_ONLY, File::TEXT));
    ASSERT_TRUE(X(S::value).write(sof, 7, SysString(L"x")));
    ASSERT_TRUE(sof.close());
  }
  EXPECT_EQ(readBytes(this->path("t.sof")), textImage(std::string("value = ") + S::text + ";\n"));
  Sof sof;
  ASSERT_TRUE(this->open(sof, "t.sof", File::READ_ONLY, File::TEXT));
  X back;
  EXPECT_TRUE(back.read(sof, 7, SysString(L"x")));
  EXPECT_TRUE(back.eq(S::value));
  // Another tag or name: false, value kept.
  EXPECT_FALSE(back.read(sof, 8, SysString(L"x")));
  EXPECT_FALSE(back.read(sof, 7, SysString(L"y")));
  EXPECT_TRUE(back.eq(S::value));
  sof.close();
}

TYPED_TEST(ScalarSof, BinaryFormRoundTrip) {
  using X = TypeParam;
  using S = Sample<X>;
  {
    Sof sof;
    ASSERT_TRUE(this->open(sof, "b.sof", File::WRITE_ONLY, File::BINARY));
    ASSERT_TRUE(X(S::value).write(sof, 7, SysString(L"x")));
    ASSERT_TRUE(sof.close());
  }
  EXPECT_EQ(readBytes(this->path("b.sof")), binaryImage(S::bytes()));
  Sof sof;
  ASSERT_TRUE(this->open(sof, "b.sof", File::READ_ONLY, File::BINARY));
  X back;
  EXPECT_TRUE(back.read(sof, 7, SysString(L"x")));
  EXPECT_TRUE(back.eq(S::value));
  sof.close();
}

TYPED_TEST(ScalarSof, BareValueWithoutAParameterName) {
  using X = TypeParam;
  using S = Sample<X>;
  {
    Sof sof;
    ASSERT_TRUE(this->open(sof, "t.sof", File::WRITE_ONLY, File::TEXT));
    // put opens object x with tag 7 and size -1; writeData with an empty name then writes only the
    // value text, with no "value =" and no semicolon.
    ASSERT_TRUE(sof.put(SysString(L"x"), 7, -1));
    ASSERT_TRUE(X(S::value).writeData(sof, SysString()));
    ASSERT_TRUE(sof.close());
  }
  EXPECT_EQ(readBytes(this->path("t.sof")), textImage(S::text));
}

class ScalarSofText : public ::testing::Test {
 protected:
  TempDir dir_;
  // path_ needs dir_ to be declared first, since members are initialised in declaration order.
  std::string path_ = dir_.file("t.sof");
  // A text object file whose one object "x" (tag 7) holds `data`.
  void make(const std::string& data) { writeBytes(path_, textImage(data)); }
  bool openRead(Sof& sof) { return sof.open(wide(path_), File::READ_ONLY, File::TEXT); }
};

TEST_F(ScalarSofText, ValueTextsReadAsTheyParse) {
  struct Case {
    const char* data;
    int32_t long_value;   // a Long read from 7
    int16_t short_value;  // a Short read from 7
  };
  // "abc" leaves a Long at 0 but a Short at 7, and read still returns true for both; 70000 keeps
  // only its low 16 bits in a Short, 70000 - 65536 = 4464; the line "other = 3" is passed over.
  const Case cases[] = {
      {"value = 42;\n", 42, 42},
      {"value = -7;\n", -7, -7},
      {"# a comment\nvalue =   12 ;\n", 12, 12},
      {"value = abc;\n", 0, 7},                       // no number: Long 0, Short kept
      {"other = 3;\nvalue = 70000;\n", 70000, 4464},  // Short keeps the low 16 bits
  };
  for (const Case& c : cases) {
    make(c.data);
    Sof sof;
    ASSERT_TRUE(openRead(sof));
    Long l(7);
    Short s(7);
    EXPECT_TRUE(l.read(sof, 7, SysString(L"x"))) << c.data;
    EXPECT_TRUE(s.read(sof, 7, SysString(L"x"))) << c.data;
    EXPECT_EQ(int32_t(l), c.long_value) << c.data;
    EXPECT_EQ(int16_t(s), c.short_value) << c.data;
    sof.close();
  }
}

TEST_F(ScalarSofText, AValueWithoutANameIsTheWholeObject) {
  make("  -12 ;\n");
  Sof sof;
  ASSERT_TRUE(openRead(sof));
  // find must place the file at object x before readData; with an empty name and size -1 the whole
  // object text is the value.
  ASSERT_TRUE(sof.find(sof.getSymbolTable().getIndex(SysString(L"x")), 7));
  Llong l(3);
  EXPECT_TRUE(l.readData(sof, SysString(), -1, false, false));
  EXPECT_EQ(int64_t(l), -12);
  sof.close();
}

TEST_F(ScalarSofText, ASizedReadTakesTheEntryWhereTheFileStands) {
  make("a = 1;\nvalue = -1;\n");
  Sof sof;
  ASSERT_TRUE(openRead(sof));
  ASSERT_TRUE(sof.find(sof.getSymbolTable().getIndex(SysString(L"x")), 7));
  SofParser parser;
  ASSERT_TRUE(parser.load(sof, -1));
  // The length from getEntry is passed on to readData, which reads from where the file stands
  // after the parser.
  const int32_t length = parser.getEntry(sof, SysString(L"value"), 0);
  ASSERT_GT(length, 0);
  Ulong u;
  EXPECT_TRUE(u.readData(sof, SysString(L"value"), length, true, false));
  // The text -1 wraps to the largest uint32.
  EXPECT_EQ(uint32_t(u), 4294967295u);  // "-1" read as unsigned
  sof.close();
}

TEST_F(ScalarSofText, ReadsOfAbsentObjectsSayNothing) {
  make("value = 1;\n");
  // Run in a child so any printed report is captured; each _exit code names the step that failed,
  // and status 0 with no output means both failed reads kept 2.0 silently.
  ChildResult r = runInChild([this] {
    Sof sof;
    if (!openRead(sof)) _exit(3);
    Double d(2.0);
    if (d.read(sof, 8, SysString(L"x")) || d.read(sof, 7, SysString(L"none"))) _exit(4);
    if (double(d) != 2.0) _exit(5);
    sof.close();
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

TEST_F(ScalarSofText, AFailedReadIsWarningSeven) {
  // Two characters of a value that the parser cannot take as one.
  make("  -12 ;\n");
  ChildResult r = runInChild([this] {
    Sof sof;
    if (!openRead(sof)) _exit(3);
    if (!sof.find(sof.getSymbolTable().getIndex(SysString(L"x")), 7)) _exit(4);
    // Position 2 of "  -12 ;" with a length of 2 gives the parser a piece it rejects; its report
    // comes first, then readData's own code 7 warning, and l keeps 9.
    if (!sof.seek(2, File::SET)) _exit(4);
    Long l(9);
    if (l.readData(sof, SysString(L"value"), 2, true, false)) _exit(5);
    if (int32_t(l) != 9) _exit(6);
    sof.close();
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(printsExactly(
      r.out, errorLine("sofp_04", "SofParser", "read", 10305, "Error parsing rvalue") +
                 errorLine("mscl_03", "MScalar", "readData", 7, "File read Error")));
}

TEST_F(ScalarSofText, AMissingParameterReadWholeEndsTheRun) {
  make("other = 5;\n");
  ChildResult r = runInChild([this] {
    Sof sof;
    if (!openRead(sof)) _exit(3);
    Long l;
    // The object has no value parameter, and reading the whole scalar through read ends the child
    // with the missing-value report for this path.
    l.read(sof, 7, SysString(L"x"));
  });
  EXPECT_TRUE(endsFatally(r, missingValueEnd(path_)));
}

class ScalarSofBinary : public ::testing::Test {
 protected:
  TempDir dir_;
  std::string path_ = dir_.file("b.sof");
  bool open(Sof& sof, File::MODE mode) { return sof.open(wide(path_), mode, File::BINARY); }
};

TEST_F(ScalarSofBinary, AReadCutShortByTheEndOfTheFileIsWarningSeven) {
  writeBytes(path_, binaryImage(le(5, 4)));
  ChildResult r = runInChild([this] {
    Sof sof;
    if (!open(sof, File::READ_ONLY)) _exit(3);
    // The file loses all but two bytes of the value while it is open.
    std::filesystem::resize_file(path_, 26);
    Long l(9);
    if (l.read(sof, 7, SysString(L"x"))) _exit(5);
    if (int32_t(l) != 9) _exit(6);
    // _exit ends the child without running destructors, so sof is never closed on the shortened
    // file.
    _exit(0);
  });
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(
      printsExactly(r.out, errorLine("mscl_03", "MScalar", "readData", 7, "File read Error")));
}

TEST_F(ScalarSofBinary, NanIsNotWrittenInBinary) {
  ChildResult r = runInChild([this] {
    Sof sof;
    if (!open(sof, File::WRITE_ONLY)) _exit(3);
    // Both NaN writes fail with the code 62 overflow report, one line each, while the infinity
    // write succeeds.
    if (Float(std::nanf("")).write(sof, 7, SysString(L"x"))) _exit(4);
    // Object y (tag 1, 8 bytes) is opened first because writeData writes only the data, not an
    // object header.
    if (!sof.put(SysString(L"y"), 1, 8)) _exit(5);
    if (Double(std::nan("")).writeData(sof, SysString(L"value"))) _exit(6);
    // Infinities are written.
    if (!Double(std::numeric_limits<double>::infinity()).writeData(sof, SysString())) _exit(7);
    sof.close();
  });
  EXPECT_EQ(r.status, 0) << r.out;
  const std::string line =
      errorLine("mscl_04", "MScalar", "writeData", 62, "This cast overflows the target data type");
  EXPECT_TRUE(printsExactly(r.out, line + line));
  Sof sof;
  ASSERT_TRUE(open(sof, File::READ_ONLY));
  // The NaN's object keeps its four zero bytes.
  ASSERT_TRUE(sof.find(sof.getSymbolTable().getIndex(SysString(L"x")), 7));
  // Starting at 1 makes a read of zero bytes' worth of value distinguishable from no read.
  uint32_t raw = 1;
  EXPECT_EQ(sof.read(&raw, 4, 1), 1);
  EXPECT_EQ(raw, 0u);
  Double inf;
  EXPECT_TRUE(inf.read(sof, 1, SysString(L"y")));
  EXPECT_EQ(double(inf), std::numeric_limits<double>::infinity());
  sof.close();
}

TEST_F(ScalarSofBinary, ALongTakesFourBytesAndAShortObjectIsRefused) {
  {
    Sof sof;
    ASSERT_TRUE(open(sof, File::WRITE_ONLY));
    // Object x is declared two bytes long and given one int16_t, half of what a Long needs.
    ASSERT_TRUE(sof.put(SysString(L"x"), 7, 2));
    int16_t two = 5;
    ASSERT_EQ(sof.write(&two, 2, 1), 1);
    ASSERT_TRUE(sof.close());
  }
  ChildResult r = runInChild([this] {
    Sof sof;
    if (!open(sof, File::READ_ONLY)) _exit(3);
    Long l;
    l.read(sof, 7, SysString(L"x"));
  });
  // Reading four bytes from a two-byte object ends the run with the refused-read report for this
  // path.
  EXPECT_TRUE(endsFatally(r, refusedReadEnd(path_)));
}

TEST(ScalarSofMethods, NameIsThatOfTheLongInstance) {
  // The expected report lines above name MScalar for every scalar class, matching this name.
  EXPECT_EQ(narrow(MScalarMethods::name()), "MScalar");
}

}  // namespace
