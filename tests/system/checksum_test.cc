// Checksum: check values, accumulation, the byte table, kinds and fatal reports.
#include "Checksum.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ChildProcess.h"

// Reaches the kinds that no public member can select.
struct ChecksumTestAccess {
  static void setKind(Checksum& c, int32_t algorithm, int32_t implementation) {
    c.algorithm_d = static_cast<Checksum::ALGORITHM>(algorithm);
    c.implementation_d = static_cast<Checksum::IMPLEMENTATION>(implementation);
  }
  static void markValid(Checksum& c) { c.is_valid_d = true; }
};

namespace {

uint32_t crcOfBytes(const char* text) {
  Checksum c;
  c.compute(reinterpret_cast<const unsigned char*>(text), static_cast<int32_t>(strlen(text)));
  return c.get();
}

uint32_t crcOfByte(Checksum& c, unsigned char byte) {
  c.reset();
  c.compute(&byte, 1);
  return c.get();
}

TEST(ChecksumValue, KnownCheckValues) {
  struct Case {
    const char* text;
    uint32_t crc;
  } cases[] = {{"123456789", 0x2189}, {"abc", 0x58E9}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(crcOfBytes(c.text), c.crc) << c.text;
}

// From 0 one byte b gives the table entry b itself.
TEST(ChecksumValue, SingleBytesGiveTheTableEntries) {
  struct Case {
    unsigned char byte;
    uint32_t entry;
  } cases[] = {{0, 0x0000}, {1, 0x1189}, {2, 0x2312}, {3, 0x329B}, {255, 0x0F78}};
  Checksum c;
  for (const Case& k : cases) EXPECT_EQ(crcOfByte(c, k.byte), k.entry) << int(k.byte);
}

TEST(ChecksumValue, WideTextUsesTheLowByteOfEachCharacter) {
  Checksum c;
  c.compute(SysString(L"123456789"));
  EXPECT_EQ(c.get(), 0x2189u);
  c.reset();
  c.compute(SysString(L"abc"));
  EXPECT_EQ(c.get(), 0x58E9u);

  Checksum low, high;
  low.compute(SysString(L"x\x41y"));
  high.compute(SysString(L"x\x141y"));
  EXPECT_EQ(low.get(), high.get());
  Checksum wide;
  wide.compute(SysString(L"\xFFFFFF61\x162\x10063"));  // 'a', 'b', 'c' in the low bytes
  EXPECT_EQ(wide.get(), 0x58E9u);
}

// The CRC one bit at a time, straight from its definition: reflected, the
// polynomial 0x8408, initial value 0, no final exclusive-or.
uint32_t bitwiseCrc(uint32_t crc, const std::vector<uint32_t>& units, size_t from, size_t to) {
  for (size_t i = from; i < to; i++) {
    crc ^= units[i] & 0xFF;
    for (int bit = 0; bit < 8; bit++) crc = (crc & 1) ? (crc >> 1) ^ 0x8408 : crc >> 1;
  }
  return crc;
}

// Every length and alignment, bytes and wide text alike, whole or in two
// pieces, gives the value of the definition.
TEST(ChecksumValue, AgreesWithTheBitwiseDefinition) {
  std::vector<uint32_t> units(300);
  uint32_t x = 27;
  for (auto& u : units) {
    x = x * 1664525u + 1013904223u;
    u = x >> 8;  // upper bits set too: the wide form must drop them
  }
  std::vector<unsigned char> bytes(units.begin(), units.end());
  std::wstring wide;
  for (uint32_t u : units) wide.push_back(static_cast<wchar_t>(u & 0x7FFFFFFF));

  Checksum c;
  for (size_t from = 0; from < 9; from++) {
    for (size_t to = from; to <= units.size(); to += (to - from < 40 ? 1 : 37)) {
      uint32_t expected = bitwiseCrc(0, units, from, to);
      int32_t n = static_cast<int32_t>(to - from);
      c.reset();
      c.compute(bytes.data() + from, n);
      ASSERT_EQ(c.get(), expected) << from << ".." << to;

      SysString text(wide.substr(from, to - from).c_str());
      c.reset();
      c.compute(text);
      ASSERT_EQ(c.get(), expected) << "wide " << from << ".." << to;

      size_t cut = from + (to - from) / 3;
      c.reset();
      c.compute(bytes.data() + from, static_cast<int32_t>(cut - from));
      c.compute(bytes.data() + cut, static_cast<int32_t>(to - cut));
      ASSERT_EQ(c.get(), expected) << "split " << from << ".." << to;
    }
  }

  // Any other polynomial follows its own table.
  c.initCrc(0xA001);
  c.compute(bytes.data(), 100);
  uint32_t crc = 0;
  for (int i = 0; i < 100; i++) {
    crc ^= bytes[static_cast<size_t>(i)];
    for (int bit = 0; bit < 8; bit++) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  EXPECT_EQ(c.get(), crc);
}

TEST(ChecksumValue, AccumulatesAcrossCalls) {
  const unsigned char* ab = reinterpret_cast<const unsigned char*>("ab");
  const unsigned char* c = reinterpret_cast<const unsigned char*>("c");
  Checksum pieces;
  pieces.compute(ab, 2);
  pieces.compute(c, 1);
  EXPECT_EQ(pieces.get(), 0x58E9u);

  Checksum text;
  text.compute(SysString(L"ab"));
  text.compute(SysString(L"c"));
  EXPECT_EQ(text.get(), 0x58E9u);

  // Nothing fed leaves the value alone.
  EXPECT_TRUE(text.compute(ab, 0));
  EXPECT_TRUE(text.compute(SysString()));
  EXPECT_EQ(text.get(), 0x58E9u);
}

TEST(ChecksumValue, ResetAndClearStartOver) {
  const unsigned char* abc = reinterpret_cast<const unsigned char*>("abc");
  for (int mode = -1; mode <= Integral::FREE; mode++) {
    Checksum c;
    c.compute(abc, 3);
    c.compute(abc, 3);
    ASSERT_NE(c.get(), 0x58E9u);
    if (mode < 0) {
      EXPECT_TRUE(c.reset());
    } else {
      EXPECT_TRUE(c.clear(static_cast<Integral::CMODE>(mode)));
    }
    EXPECT_EQ(c.get(), 0u) << mode;
    c.compute(abc, 3);
    EXPECT_EQ(c.get(), 0x58E9u) << mode;
  }
}

TEST(ChecksumValue, InitCrcBuildsTheTableForAnyPolynomial) {
  Checksum c;
  EXPECT_TRUE(c.initCrc(Checksum::CRC_16_POLYNOMIAL));
  EXPECT_EQ(crcOfByte(c, 1), 0x1189u);
  // Polynomial 0xA001 (0x8005 reflected): entry 1 is 0xC0C1.
  EXPECT_TRUE(c.initCrc(0xA001));
  EXPECT_EQ(crcOfByte(c, 1), 0xC0C1u);
  // compute does not rebuild a table that is already set up.
  EXPECT_EQ(crcOfByte(c, 0x80), 0xA001u);
}

// Kinds 1 and 2 use their own numbers as polynomials.
TEST(ChecksumKind, AlgorithmsOneAndTwo) {
  Checksum parity;
  ChecksumTestAccess::setKind(parity, 1, Checksum::FAST);
  Checksum two;
  ChecksumTestAccess::setKind(two, 2, Checksum::FAST);
  for (int b = 0; b < 256; b++) {
    EXPECT_EQ(crcOfByte(parity, static_cast<unsigned char>(b)),
              static_cast<uint32_t>(__builtin_parity(b)))
        << b;
    EXPECT_LE(crcOfByte(two, static_cast<unsigned char>(b)), 3u) << b;
  }
}

TEST(ChecksumKind, AssignCopiesTheKindAndBuildsItsOwnTable) {
  Checksum parity;
  ChecksumTestAccess::setKind(parity, 1, Checksum::FAST);
  Checksum c;
  c.compute(reinterpret_cast<const unsigned char*>("abc"), 3);
  EXPECT_FALSE(c.eq(parity));
  EXPECT_TRUE(c.assign(parity));
  EXPECT_EQ(c.get(), 0u);
  EXPECT_TRUE(c.eq(parity));
  // The CRC table built before must not survive the change of kind.
  EXPECT_EQ(crcOfByte(c, 7), 1u);
  EXPECT_EQ(crcOfByte(c, 3), 0u);

  Checksum back;
  EXPECT_TRUE(c.assign(back));
  EXPECT_EQ(crcOfByte(c, 1), 0x1189u);
}

TEST(ChecksumKind, EqComparesKindsNotValues) {
  Checksum a, b;
  a.compute(reinterpret_cast<const unsigned char*>("abc"), 3);
  EXPECT_TRUE(a.eq(b));
  Checksum other;
  ChecksumTestAccess::setKind(other, Checksum::CRC_16, 1);
  EXPECT_FALSE(a.eq(other));
  EXPECT_TRUE(other.eq(other));
}

TEST(ChecksumKind, ImplementationOneAcceptsInitOnly) {
  Checksum c;
  ChecksumTestAccess::setKind(c, Checksum::CRC_16, 1);
  EXPECT_TRUE(c.init());
  EXPECT_TRUE(c.initCrc(0));  // no table, so no polynomial to check
}

// A polynomial of 0 is refused. The report is longer than the console's 79
// columns: it wraps at the last blank that fits, the rest following ">".
TEST(ChecksumFatal, ZeroPolynomial) {
  ChildResult r = runInChild([] { Checksum().initCrc(0); });
  EXPECT_TRUE(endsFatally(r, fatalReport("cksm_04", "Checksum", "initCrc", 1601,
                                         "Polynomial specification is incorrect")));
  EXPECT_NE(r.out.find(" [1601] Polynomial specification is \n>incorrect\n"), std::string::npos)
      << r.out;
}

// A checksum of an unknown algorithm or implementation ends the run with
// fatal 52 from the member that meets it.
TEST(ChecksumFatal, UnknownKinds) {
  struct Case {
    const char* what;
    int32_t algorithm, implementation;
    void (*call)(Checksum&);
    const char* unit;
    const char* method;
  };
  const Case cases[] = {
      {"implementation 2 in initCrc", 0, 2, [](Checksum& c) { c.init(); }, "cksm_04", "initCrc"},
      {"implementation 1 in compute", 0, 1,
       [](Checksum& c) { c.compute(reinterpret_cast<const unsigned char*>("a"), 1); }, "cksm_04",
       "compute"},
      {"implementation 1 in compute of text", 0, 1, [](Checksum& c) { c.compute(SysString(L"a")); },
       "cksm_04", "compute"},
      {"algorithm 3 in init", 3, 0, [](Checksum& c) { c.init(); }, "cksm_04", "init"},
      {"algorithm 3 sets up in compute", 3, 0,
       [](Checksum& c) { c.compute(reinterpret_cast<const unsigned char*>("a"), 1); }, "cksm_04",
       "init"},
      {"algorithm 3 in compute", 3, 0,
       [](Checksum& c) {
         ChecksumTestAccess::markValid(c);
         c.compute(reinterpret_cast<const unsigned char*>("a"), 1);
       },
       "cksm_04", "compute"},
      {"algorithm 4 in reset", 4, 0, [](Checksum& c) { c.reset(); }, "cksm_03", "reset"},
      {"algorithm 3 in clear", 3, 0, [](Checksum& c) { c.clear(Integral::RETAIN); }, "cksm_03",
       "reset"},
      {"assign from an invalid pair", 0, 2, [](Checksum& c) { Checksum().assign(c); }, "cksm_03",
       "assign"},
      {"eq of equal invalid pairs", 3, 0,
       [](Checksum& c) {
         Checksum other;
         ChecksumTestAccess::setKind(other, 3, 0);
         c.eq(other);
       },
       "cksm_03", "eq"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectFatal(
        [&c] {
          Checksum checksum;
          ChecksumTestAccess::setKind(checksum, c.algorithm, c.implementation);
          c.call(checksum);
        },
        fatalReport(c.unit, "Checksum", c.method, 52, "Invalid argument"));
  }
}

// The lines that a dump of a checksum prints: its members at level 1, the
// table at level 2 (two blanks per level).
std::string dump(const std::string& message, uint32_t cksum, int valid,
                 const std::vector<uint32_t>& table) {
  const std::string head = "<Checksum::" + message + "> ";
  std::string text = head + ":\n";
  text += "  " + head + "algorithm_d = 0\n";
  text += "  " + head + "implementation_d = 0\n";
  text += "  " + head + "cksum_d = " + std::to_string(cksum) + "\n";
  text += "  " + head + "is_valid_d = " + std::to_string(valid) + "\n";
  text += "  " + head + "crc_table_d = \n";
  for (uint32_t entry : table)
    text += "    " + head + "crc_table_d = " + std::to_string(entry) + "\n";
  return text;
}

TEST(ChecksumDebug, DumpOfAFreshChecksum) {
  ChildResult r = runInChild([] { Checksum().debug(L"fresh"); });
  EXPECT_EQ(r.out, dump("fresh", 0, 0, std::vector<uint32_t>(256, 0)));
}

// compute of a wide text reports by level; the byte form never does.
TEST(ChecksumDebug, ComputeOfTextByLevel) {
  const std::string output = "<Checksum::Checksum> output = 22761\n";  // 0x58E9
  const std::string input = "<SysString::Checksum> value_d = (3 >= 3) \"abc\"\n";
  struct Case {
    Integral::DEBUG level;
    std::string expected;
  } cases[] = {
      {Integral::NONE, ""},
      {Integral::BRIEF, output},
      {Integral::DETAILED, input + output},
  };
  for (const Case& c : cases) {
    ChildResult r = runInChild([&] {
      Checksum::debug_level_d = c.level;
      Checksum cksm;
      cksm.compute(reinterpret_cast<const unsigned char*>("abc"), 3);
      cksm.reset();
      cksm.compute(SysString(L"abc"));
    });
    EXPECT_EQ(r.status, 0) << c.level;
    EXPECT_EQ(r.out, c.expected) << c.level;
  }

  ChildResult r = runInChild([] {
    Checksum::debug_level_d = Integral::ALL;
    Checksum cksm;
    cksm.compute(SysString(L"abc"));
    cksm.compute(reinterpret_cast<const unsigned char*>("abc"), 3);
  });
  // The dump (after the computation, with the table in decimal: entries 0 to
  // 3 are 0x0000, 0x1189, 0x2312, 0x329B, entry 255 is 0x0F78), then one level
  // deeper the input and the output, and nothing from the byte form.
  EXPECT_EQ(r.status, 0);
  const std::string head = "<Checksum::Checksum> ";
  const std::string entry = "    " + head + "crc_table_d = ";
  std::string start = head + ":\n" + "  " + head + "algorithm_d = 0\n" + "  " + head +
                      "implementation_d = 0\n" + "  " + head + "cksum_d = 22761\n" + "  " + head +
                      "is_valid_d = 1\n" + "  " + head + "crc_table_d = \n" + entry + "0\n" +
                      entry + "4489\n" + entry + "8978\n" + entry + "12955\n";
  std::string end = entry + "3960\n" + "  " + input + "  " + output;
  EXPECT_EQ(r.out.compare(0, start.size(), start), 0) << r.out.substr(0, start.size());
  ASSERT_GE(r.out.size(), end.size());
  EXPECT_EQ(r.out.substr(r.out.size() - end.size()), end);
  size_t lines = 0;
  for (char ch : r.out) lines += ch == '\n';
  EXPECT_EQ(lines, 1u + 5u + 256u + 2u);
}

// Objects made with new live in the class pool: a released slot is the next
// one handed out.
TEST(ChecksumPool, ReleasedSlotIsReused) {
  Checksum* first = new Checksum;
  uintptr_t address = reinterpret_cast<uintptr_t>(first);
  delete first;
  Checksum* second = new Checksum;
  EXPECT_EQ(reinterpret_cast<uintptr_t>(second), address);
  delete second;
}

}  // namespace
