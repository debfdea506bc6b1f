// SysChar: byte encodings, comparison, clear and debug line.
#include "SysChar.h"

#include <gtest/gtest.h>

#include <string>

#include "ChildProcess.h"

// Decoding takes one byte per character in ASCII and UTF8, so 0xE9 under ASCII gives 233 with one
// byte used. UTF16 reads two bytes, low byte first, so 0x3A then 0x26 gives 0x263A with two bytes
// used.
TEST(SysCharDecode, Table) {
  struct Case {
    unsigned char bytes[2];
    SysChar::ENCODE encoding;
    bool ok;
    wchar_t value;
    int32_t used;
  };
  const Case cases[] = {
      {{0xE9, 0}, SysChar::ASCII, true, 233, 1},
      {{0x41, 0x00}, SysChar::UTF16, true, 65, 2},
      {{0x3A, 0x26}, SysChar::UTF16, true, 0x263A, 2},
      {{0x7F, 0}, SysChar::UTF8, true, 0x7F, 1},
  };
  for (const Case& c : cases) {
    SysChar ch(L'?');
    int32_t used = 0;
    // The value and byte count are checked after each call, so a decoder that reported success
    // without storing the character would be caught.
    EXPECT_EQ(ch.assign(used, c.bytes, c.encoding), c.ok);
    EXPECT_EQ(ch.value_d, c.value);
    EXPECT_EQ(used, c.used);
  }
}

// Encoding in ASCII keeps only the low byte of the character, still reporting success: 0x263A
// writes 0x3A and 0x141 writes 0x41. UTF16 writes the low byte and then the high byte, using two
// bytes.
TEST(SysCharEncode, Table) {
  struct Case {
    wchar_t value;
    SysChar::ENCODE encoding;
    int32_t used;
    unsigned char b0, b1;
  };
  const Case cases[] = {
      {0x263A, SysChar::ASCII, 1, 0x3A, 0},
      {0x263A, SysChar::UTF16, 2, 0x3A, 0x26},
      {0x141, SysChar::ASCII, 1, 0x41, 0},
      {L'z', SysChar::UTF8, 1, 'z', 0},
  };
  for (const Case& c : cases) {
    unsigned char out[2] = {0, 0};
    int32_t used = 0;
    EXPECT_TRUE(SysChar(c.value).get(used, out, c.encoding));
    EXPECT_EQ(used, c.used);
    EXPECT_EQ(out[0], c.b0);
    EXPECT_EQ(out[1], c.b1);
  }
}

// Each printed line pairs the return value with what the failed call left behind. After the UTF8
// get, out[0] is still '#'. After the UTF8 assign, the value is still 0x141. Unknown encodings
// report code 1104 instead of 1102.
TEST(SysCharEncode, WarningsForUtf8AndUnknownEncodings) {
  ChildResult r = runInChild([] {
    unsigned char out[2] = {'#', '#'};
    int32_t used = 0;
    SysChar ch(0x141);  // the whole character is tested, not its low byte
    printf("%d%c\n", ch.get(used, out, SysChar::UTF8), out[0]);
    const unsigned char e9[] = {0xE9, 0};
    printf("%d%d\n", ch.assign(used, e9, SysChar::UTF8), ch.value_d == 0x141);
    printf("%d\n", ch.get(used, out, static_cast<SysChar::ENCODE>(7)));
    printf("%d\n", ch.assign(used, e9, static_cast<SysChar::ENCODE>(-1)));
  });
  auto report = [](const char* method, int code, const char* message) {
    return errorLine("schr_03", "SysChar", method, code, message);
  };
  const char* utf8 = "Multi-bit UTF8 character encountered, not yet supported";
  // The reports come before each printed line because each report is written during the call,
  // before printf runs.
  EXPECT_TRUE(printsExactly(r.out, report("get", 1102, utf8) + "0#\n" +
                                       report("assign", 1102, utf8) + "01\n" +
                                       report("get", 1104, "Unknown encoding") + "0\n" +
                                       report("assign", 1104, "Unknown encoding") + "0\n"));
}

// Only a text of exactly one character is taken. Both the empty text and a two-character text
// return false and keep the old value 'q'.
TEST(SysCharAssign, FromTextOfOneCharacterOnly) {
  SysChar c(L'q');
  EXPECT_FALSE(c.assign(SysString(L"")));
  EXPECT_FALSE(c.assign(SysString(L"ab")));
  EXPECT_EQ(c.value_d, L'q');
  EXPECT_TRUE(c.assign(SysString(L"x")));
  EXPECT_EQ(c.value_d, L'x');
}

// At BRIEF the rejected "ab" prints no note. At DETAILED the note appears even for the empty text,
// so its wording covers any length other than one.
TEST(SysCharAssign, MultiCharacterNoteAboveBriefOnly) {
  ChildResult r = runInChild([] {
    SysChar c(L'q');
    SysChar::debug_level_d = Integral::BRIEF;
    printf("%d\n", c.assign(SysString(L"ab")));
    SysChar::debug_level_d = Integral::DETAILED;
    printf("%d\n", c.assign(SysString(L"")));
  });
  EXPECT_EQ(r.out, "0\nSysChar::assign: assignment from multi-char string\n0\n");
}

// Order is by character code, so 0x263A is above 'a'. The static two-argument form and the member
// form give the same results.
TEST(SysCharCompare, ByCode) {
  EXPECT_EQ(SysChar::compare(SysChar(L'a'), SysChar(L'b')), Integral::LESSER);
  EXPECT_EQ(SysChar::compare(SysChar(L'b'), SysChar(L'a')), Integral::GREATER);
  EXPECT_EQ(SysChar(L'a').compare(SysChar(L'a')), Integral::EQUAL);
  EXPECT_EQ(SysChar(0x263A).compare(SysChar(L'a')), Integral::GREATER);
}

// Classification follows the C locale only. The no-break space 0xA0 is not a space, and 0xE9 is
// not a letter.
TEST(SysCharClasses, CLocaleOnly) {
  EXPECT_TRUE(SysChar(L' ').isSpace());
  EXPECT_TRUE(SysChar(L'\t').isSpace());
  EXPECT_FALSE(SysChar(0xA0).isSpace());
  EXPECT_TRUE(SysChar(L'Q').isAlpha());
  EXPECT_FALSE(SysChar(0xE9).isAlpha());
  EXPECT_FALSE(SysChar(L'1').isAlpha());
}

// FREE succeeds and sets the value to NULLC. Mode 4 is not handled and is fatal with code 51,
// which is why it runs in a child.
TEST(SysCharClear, ModesAndFatalUnknownMode) {
  SysChar c(L'x');
  EXPECT_TRUE(c.clear(Integral::FREE));
  EXPECT_EQ(c.value_d, SysChar::NULLC);
  ChildResult r = runInChild([] {
    SysChar ch(L'x');
    ch.clear(static_cast<Integral::CMODE>(4));
  });
  EXPECT_TRUE(endsFatally(r,
                          "schr_03:N: Error in SysChar::clear [51] Unknown clear "
                          "mode\n\nExiting.\n"));
}

// The line shows the character between > and < and then its code. A default-constructed character
// shows as "null" with code 0.
TEST(SysCharDebug, Line) {
  ChildResult r = runInChild([] {
    SysChar(L'a').debug(L"msg");
    SysChar().debug(L"empty");
  });
  EXPECT_EQ(r.out,
            "<SysChar::msg> value_d = >a<, 97\n"
            "<SysChar::empty> value_d = >null<, 0\n");
}
