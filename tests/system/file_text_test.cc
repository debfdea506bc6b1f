// File: line and character reads, formatted writes, indentation and wrapping.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "ChildProcess.h"
#include "File.h"
#include "TempDir.h"
#include "TestHelpers.h"

namespace {

class FileText : public ::testing::Test {
 protected:
  TempDir dir;
  // Every helper writes to this one "text" file and overwrites what was there.
  std::string path = dir.file("text");

  // The lines `get` returns with a limit, until it returns false.
  std::vector<std::string> lines(const std::string& bytes, int32_t limit) {
    // Each call rewrites the file with the given bytes and reads it fresh with get and the given
    // limit.
    writeBytes(path, bytes);
    File file;
    EXPECT_TRUE(file.open(wide(path), File::READ_ONLY));
    std::vector<std::string> got;
    SysString line;
    while (file.get(line, limit)) got.push_back(narrow(line));
    // The failing get at the end leaves the line empty.
    EXPECT_EQ(line.length(), 0);
    file.close();
    return got;
  }

  // What `put` of each text writes on a fresh file with the given settings.
  std::string written(std::initializer_list<const wchar_t*> texts, int32_t wrap, int32_t indent) {
    // The wrap is set before the indentation levels are raised, and every put must succeed.
    File file;
    EXPECT_TRUE(file.open(wide(path), File::WRITE_ONLY));
    file.setLineWrap(wrap);
    for (int32_t i = 0; i < indent; i++) file.increaseIndention();
    for (const wchar_t* text : texts) EXPECT_TRUE(file.put(text));
    file.close();
    return readBytes(path);
  }
};

TEST_F(FileText, GetSplitsLinesAndDropsTheNewline) {
  // A last line without a newline is still returned, a trailing newline adds no empty line, and an
  // empty file gives none.
  EXPECT_EQ(lines("abc\nde", 8192), (std::vector<std::string>{"abc", "de"}));
  EXPECT_EQ(lines("\n\nx\n", 8192), (std::vector<std::string>{"", "", "x"}));
  EXPECT_EQ(lines("", 8192), std::vector<std::string>{});
  // Only the newline goes; a carriage return stays.
  EXPECT_EQ(lines("a\r\n", 8192), std::vector<std::string>{"a\r"});
}

TEST_F(FileText, GetReturnsALongLineInPiecesOfLimitMinusOne) {
  // With limit 4 each piece holds at most 3 characters: "abcdef\n" gives "abc", then "def", and
  // then the newline that did not fit comes back alone as an empty line.
  EXPECT_EQ(lines("abcdef\nxy\n", 4), (std::vector<std::string>{"abc", "def", "", "xy"}));
  // With 8192 a line of 8190 characters and its newline come in one piece.
  std::string longest(8190, 'q');
  EXPECT_EQ(lines(longest + "\n", 8192), std::vector<std::string>{longest});
  // 8191 characters fill a piece of 8192 minus 1, so the newline comes next as an empty line.
  EXPECT_EQ(lines(longest + "q\n", 8192), (std::vector<std::string>{longest + "q", ""}));
  // Below 2 nothing fits.
  EXPECT_EQ(lines("abc\n", 1), std::vector<std::string>{});
}

TEST_F(FileText, BytesAreCharactersBothWays) {
  // 0xE9 is read as the single character 233 and written back as the same single byte.
  writeBytes(path, "\x41\xE9\x7A\x0A");
  File file;
  ASSERT_TRUE(file.open(wide(path), File::READ_ONLY));
  SysString line;
  ASSERT_TRUE(file.get(line, 8192));
  ASSERT_EQ(line.length(), 3);
  EXPECT_EQ(line.getValue()[1], 233);
  file.close();

  ASSERT_TRUE(file.open(wide(path), File::WRITE_ONLY));
  line.concat(L'\n');
  EXPECT_TRUE(file.put(line));
  file.close();
  EXPECT_EQ(readBytes(path), "\x41\xE9\x7A\x0A");
}

TEST_F(FileText, GetOfACharacter) {
  // 0xFF comes back as character 255, apart from the end of the file, which only the third get
  // reports.
  writeBytes(path, "a\xFF");
  File file;
  ASSERT_TRUE(file.open(wide(path), File::READ_ONLY));
  SysChar c;
  ASSERT_TRUE(file.get(c));
  EXPECT_EQ(static_cast<wchar_t>(c), L'a');
  ASSERT_TRUE(file.get(c));
  EXPECT_EQ(static_cast<wchar_t>(c), 0xFF);
  EXPECT_FALSE(file.get(c));
  file.close();
}

TEST_F(FileText, PutWithoutFormattingTracksOnlyLineEnds) {
  File file;
  ASSERT_TRUE(file.open(wide(path), File::WRITE_ONLY));
  EXPECT_TRUE(file.put(L"abc"));
  // Without a wrap the column is not counted: it reads 1 anywhere inside a line and 0 after a
  // newline.
  EXPECT_EQ(file.getColumnPosition(), 1);
  EXPECT_TRUE(file.put(L"def\n"));
  EXPECT_EQ(file.getColumnPosition(), 0);
  // Even an empty put marks the line as started.
  EXPECT_TRUE(file.put(L""));
  EXPECT_EQ(file.getColumnPosition(), 1);
  EXPECT_TRUE(file.put(SysChar(L'\xE9')));
  file.close();
  EXPECT_EQ(readBytes(path), "abcdef\n\xE9");
}

TEST_F(FileText, ACharacterWithoutAByteIsAFailedWrite) {
  File file;
  ASSERT_TRUE(file.open(wide(path), File::WRITE_ONLY));
  // The bytes before the character above 255 are written and the rest of the text is dropped; the
  // file ends up with "ab", and then only the newline of the third put.
  EXPECT_FALSE(file.put(L"ab\x141z"));
  EXPECT_FALSE(file.put(SysChar(L'\x141')));
  file.setLineWrap(10);
  EXPECT_FALSE(file.put(L"\n\x100"));
  file.close();
  EXPECT_EQ(readBytes(path), "ab\n");
}

struct WrapCase {
  const char* what;
  std::initializer_list<const wchar_t*> texts;
  int32_t wrap;
  int32_t indent;
  const char* expected;
};

TEST_F(FileText, PutWrapsAndIndents) {
  // With wrap 10 the first line takes 11 letters, and each continuation starts with ">" and holds
  // 10 more. A newline right after a full line adds an empty line, as the second and last cases
  // show, and each indentation level puts two blanks ahead of both the text and the marker.
  const WrapCase cases[] = {
      {"hard cut of letters",
       {L"abcdefghijklmnopqrstuvwxy"},
       10,
       0,
       "abcdefghijk\n>lmnopqrstu\n>vwxy"},
      {"break at a blank; a full line gets an empty one",
       {L"hello world foo\n"},
       10,
       0,
       "hello \n>world foo\n\n"},
      {"a continued line moves the word whole",
       {L"abc", L"defghijklmnop\n"},
       10,
       0,
       "abc\n>defghijklm\n>nop\n"},
      {"break at punctuation", {L"abcd,efghijklm"}, 10, 0, "abcd,\n>efghijklm"},
      {"indentation before the marker", {L"abcdefghijklmnop"}, 10, 1, "  abcdefghi\n  >jklmnop"},
      {"indentation of every line", {L"one\ntwo\n"}, -1, 2, "    one\n    two\n"},
      {"fits exactly", {L"abcdefghij"}, 10, 0, "abcdefghij"},
      {"exactly the width and a newline", {L"abcdefghij\nk\n"}, 10, 0, "abcdefghij\n\n>k\n"},
  };
  for (const WrapCase& c : cases) {
    EXPECT_EQ(written(c.texts, c.wrap, c.indent), c.expected) << c.what;
  }
}

TEST_F(FileText, IndentationWiderThanTheWrapIsRefused) {
  ChildResult r = runInChild([&] {
    File file;
    file.open(wide(path), File::WRITE_ONLY);
    file.setLineWrap(10);
    // Six levels take 12 columns, more than the wrap of 10, so put warns with 1007 and returns
    // false without ending the process.
    for (int i = 0; i < 6; i++) file.increaseIndention();
    bool ok = file.put(L"x");
    file.close();
    printf("put=%d\n", ok);
  });
  EXPECT_TRUE(printsExactly(r.out, errorLine("file_06", "File", "put", 1007,
                                             "Impossible wrap & indention settings, clearing") +
                                       "put=0\n"));
  EXPECT_EQ(r.status, 0);
}

TEST_F(FileText, IndentationLevels) {
  File file;
  ASSERT_TRUE(file.open(wide(path), File::WRITE_ONLY));
  EXPECT_EQ(file.getLineLength(), -1);
  file.setLineWrap(20);
  EXPECT_EQ(file.getLineLength(), 20);
  // "ab" leaves the line partly written.
  file.put(L"ab");
  // A partly written line is ended before the level changes.
  EXPECT_TRUE(file.increaseIndention());
  // Each indentation level takes two columns off the wrap, so 20 becomes 18.
  EXPECT_EQ(file.getLineLength(), 18);
  EXPECT_EQ(file.getIndention(), 1);
  file.put(L"cd\n");
  // After the newline the level drops back to 0, so "e" starts unindented.
  EXPECT_TRUE(file.decreaseIndention());
  file.put(L"e");
  file.close();
  EXPECT_EQ(readBytes(path), "ab\n  cd\ne");
}

TEST_F(FileText, NegativeIndentationIsFatal) {
  ChildResult r = runInChild([&] {
    // Decreasing the standard-output object from level 0 is fatal with 1007.
    File file(File::OUT);
    file.decreaseIndention();
  });
  EXPECT_TRUE(endsFatally(r, fatalReport("file_06", "File", "decreaseIndention", 1007,
                                         "Impossible wrap & indention settings, clearing")));
  // The console wraps the report at the last blank that fits.
  EXPECT_NE(r.out.find(" Impossible wrap & \n>indention settings"), std::string::npos) << r.out;
}

TEST_F(FileText, RefusedReadsAndWritesAreFatal) {
  writeBytes(path, "x\n");
  struct Case {
    const char* report;
    std::function<void(File&)> call;
  };
  // A read on a write-only file gives the same "closed file" report as a read on a closed one,
  // while a write to a read-only file has its own code, 8.
  const Case cases[] = {
      {"get [5] Attempt to read from a closed file",
       [](File& f) {
         SysString s;
         f.get(s, 10);
       }},
      {"get [5] Attempt to read from a closed file",
       [&](File& f) {
         f.open(wide(path), File::WRITE_ONLY);
         SysChar c;
         f.get(c);
       }},
      {"put [4] Attempt to write to a closed file", [](File& f) { f.put(L"x"); }},
      {"put [8] Attempt to modify a read only file",
       [&](File& f) {
         f.open(wide(path), File::READ_ONLY);
         f.put(SysChar(L'x'));
       }},
  };
  for (const Case& c : cases) {
    ChildResult r = runInChild([&] {
      // Each case gets a fresh object, inside a child, because each call ends the process.
      File file;
      c.call(file);
    });
    EXPECT_TRUE(
        endsFatally(r, std::string("file_06:N: Error in File::") + c.report + "\n" + EXITING_TEXT));
  }
}

TEST_F(FileText, TextHeaderAndBinaryDataShareAFile) {
  const int32_t values[3] = {1, -2, 0x01020304};
  File file;
  ASSERT_TRUE(file.open(wide(path), File::WRITE_PLUS, File::BINARY));
  // In binary mode put still writes text one byte per character, 0xE9 included.
  EXPECT_TRUE(file.put(L"header \xE9\n"));
  // write takes an item size of 4 and a count of 3, and returns 3, the number of items.
  EXPECT_EQ(file.write(values, 4, 3), 3);
  file.close();

  ASSERT_TRUE(file.open(wide(path), File::READ_ONLY, File::BINARY));
  SysString line;
  ASSERT_TRUE(file.get(line, 8192));
  EXPECT_EQ(narrow(line), "header \xE9");
  int32_t back[3] = {};
  // get stops right after the header's newline, so read continues at the first integer; no byte
  // mode was set, so the values come back as written, and the distinct bytes of 0x01020304 show
  // their order survived.
  EXPECT_EQ(file.read(back, 4, 3), 3);
  EXPECT_EQ(back[2], 0x01020304);
  EXPECT_EQ(back[1], -2);
  file.close();
}

}  // namespace
