// Sof: the exact bytes of text and binary object files, and reading them back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "ChildProcess.h"
#include "Sof.h"
#include "SofBytes.h"
#include "TempDir.h"
#include "TestHelpers.h"

namespace {

// crc16 must give this fixed value for the nine ASCII digits, and the binary tests below build
// their expected checksum fields with the same crc16, so they all depend on it.
TEST(SofFormatCrc, ReferenceValue) { EXPECT_EQ(crc16("123456789"), 0x2189); }

// Each test gets a fresh TempDir, and path turns a bare file name into a file inside it, so tests
// that reuse names like "big.sof" never see each other's files.
class SofFormat : public ::testing::Test {
 protected:
  TempDir dir_;
  std::string path(const char* name) const { return dir_.file(name); }
};

// An empty binary file holds the 18-byte header line, a 4-byte end-of-data offset at 18, a 2-byte
// checksum at 22, and a 6-byte table head of count and encoding: 18 + 4 + 2 + 6 = 30.
TEST_F(SofFormat, EmptyBinaryFileIsThirtyBytes) {
  Sof sof;
  ASSERT_TRUE(sof.open(wide(path("e.sof")), File::WRITE_ONLY, File::BINARY));
  // Until the update at close the end-of-data field holds -1.
  std::string early = readBytes(path("e.sof"));
  // The field is checked while the file is still open, so open must already have put at least 24
  // bytes on disk.
  ASSERT_GE(early.size(), 24u);
  EXPECT_EQ(early.substr(18, 4), le32(0xFFFFFFFF));
  ASSERT_TRUE(sof.close());
  // End of data is 24 because there is no data, so the table head starts right after the checksum.
  // With nothing summed the checksum is 0, and the table holds 0 entries with encoding 0.
  std::string expected = "@ Sof v1.0 dcba @\n" + le32(24) + le16(0) + le32(0) + le16(0);
  EXPECT_EQ(readBytes(path("e.sof")), expected);
}

// A text file carries no byte-order word, offsets or table, so its header line alone is the whole
// empty file.
TEST_F(SofFormat, EmptyTextFileIsTheHeaderLine) {
  Sof sof;
  ASSERT_TRUE(sof.open(wide(path("e.txt")), File::WRITE_ONLY, File::TEXT));
  ASSERT_TRUE(sof.close());
  EXPECT_EQ(readBytes(path("e.txt")), "@ Sof v1.0 @\n");
}

// One object "x", tag 7, holding the 32-bit value 0x01020304.
std::string oneObjectFile(bool big) { return binarySof({{"x", 7, u32(0x01020304, big)}}, big); }

TEST_F(SofFormat, OneObjectBinaryFile) {
  std::string expected = oneObjectFile(false);
  // The file holds 24 header bytes, 4 data bytes, a 6-byte table head, an 11-byte table entry and
  // a 17-byte index record: 24 + 4 + 6 + 11 + 17 = 62.
  ASSERT_EQ(expected.size(), 62u);
  {
    Sof sof;
    ASSERT_TRUE(sof.open(wide(path("one.sof")), File::WRITE_ONLY, File::BINARY));
    // put names the object and declares its size in bytes before any of its data is written.
    ASSERT_TRUE(sof.put(L"x", 7, 4));
    int32_t value = 0x01020304;
    // write takes an item size and a count, and returns the number of items written.
    ASSERT_EQ(sof.write(&value, 4, 1), 1);
    ASSERT_TRUE(sof.close());
  }
  EXPECT_EQ(readBytes(path("one.sof")), expected);
}

// Both files are opened asking for File::TEXT. isBinary shows that the reader goes by the file's
// own header, and the value comes back as 0x01020304 in either byte order.
TEST_F(SofFormat, BothByteOrdersReadBack) {
  for (bool big : {false, true}) {
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    writeBytes(path("in.sof"), oneObjectFile(big));
    Sof sof;
    ASSERT_TRUE(sof.open(wide(path("in.sof")), File::READ_ONLY, File::TEXT));
    EXPECT_TRUE(sof.isBinary());
    // The only name in the table gets symbol index 0.
    int32_t index = sof.getSymbolTable().getIndex(L"x");
    ASSERT_EQ(index, 0);
    ASSERT_TRUE(sof.find(index, 7));
    EXPECT_EQ(sof.getObjectSize(), 4);
    int32_t value = 0;
    EXPECT_EQ(sof.read(&value, 4, 1), 1);
    EXPECT_EQ(value, 0x01020304);
    ASSERT_TRUE(sof.close());
  }
}

// Adding an object through READ_PLUS rewrites the table and index in the byte order the file
// already had, not the host's.
TEST_F(SofFormat, BigEndianFileStaysBigEndianWhenUpdated) {
  writeBytes(path("big.sof"), oneObjectFile(true));
  {
    Sof sof;
    ASSERT_TRUE(sof.open(wide(path("big.sof")), File::READ_PLUS, File::TEXT));
    ASSERT_TRUE(sof.put(L"y", 3, 2));
    int16_t v = 0x0506;
    ASSERT_EQ(sof.write(&v, 2, 1), 1);
    ASSERT_TRUE(sof.close());
  }
  // Data 24..30, table at 30 (x index 0, y index 1), index: y first, then x.
  std::string entries = be32(0) + be32(1) + "x" + be32(1) + be32(1) + "y";
  // Each record holds offset, tag, size and symbol index. y's data follows x's 4 bytes, so it sits
  // at 28.
  std::string records =
      be32(28) + be32(3) + be32(2) + be32(1) + be32(24) + be32(7) + be32(4) + be32(0);
  // End of data is 24 + 4 + 2 = 30. The checksum covers the entries and records without their
  // length bytes or the 0 that ends each entry. Each entry's length byte, 11, counts itself, its 9
  // bytes and that 0.
  std::string expected = std::string("@ Sof v1.0 abcd @\n") + be32(30) +
                         be16(crc16(entries + records)) + be32(0x01020304) + be16(0x0506) +
                         be32(2) + be16(0) + "\x0b" + entries.substr(0, 9) + std::string(1, '\0') +
                         "\x0b" + entries.substr(9) + std::string(1, '\0') + "\x11" +
                         records.substr(0, 16) + "\x11" + records.substr(16);
  EXPECT_EQ(readBytes(path("big.sof")), expected);
}

TEST_F(SofFormat, TextFileWithImplicitTags) {
  {
    Sof sof;
    ASSERT_TRUE(sof.open(wide(path("t.txt")), File::WRITE_ONLY, File::TEXT));
    // The two-argument put gives the object an implicit tag, and size -1 leaves the length to the
    // text that follows.
    ASSERT_TRUE(sof.put(L"a", -1));
    ASSERT_TRUE(sof.puts(L"value = 1;\n"));
    ASSERT_TRUE(sof.put(L"a", Sof::IMPLICIT_TAG, -1));
    ASSERT_TRUE(sof.puts(L"value = 2;\n"));
    ASSERT_TRUE(sof.put(L"b", 5, -1));
    ASSERT_TRUE(sof.puts(L"value = 3;\n"));
    // Tags at or below 0xC0000000 are written without a tag.
    ASSERT_TRUE(sof.put(L"c", Sof::RESERVED_TAG_MAX, -1));
    ASSERT_TRUE(sof.close());
  }
  // Implicit and reserved tags are both written as bare labels, so on reading they cannot be told
  // apart, and c comes back with an implicit tag.
  EXPECT_EQ(readBytes(path("t.txt")),
            "@ Sof v1.0 @\n@ a @\nvalue = 1;\n@ a @\nvalue = 2;\n@ b 5 @\nvalue = 3;\n@ c @\n");

  Sof sof;
  ASSERT_TRUE(sof.open(wide(path("t.txt"))));
  // Implicit tags are numbered from INT32_MIN + 4 in file order, with one counter for all names. a
  // gets +4 and +5, b keeps its explicit 5 and uses no number, and c gets +6.
  EXPECT_EQ(sof.first(L"a"), INT32_MIN + 4);
  int32_t a = sof.getSymbolTable().getIndex(L"a");
  EXPECT_EQ(sof.next(a, INT32_MIN + 4), INT32_MIN + 5);
  // After the last tag of a name, next returns NO_TAG.
  EXPECT_EQ(sof.next(a, INT32_MIN + 5), Sof::NO_TAG);
  EXPECT_EQ(sof.first(L"b"), 5);
  EXPECT_EQ(sof.first(L"c"), INT32_MIN + 6);
  // The size is the 11 bytes of "value = 2;\n", newline included.
  EXPECT_EQ(sof.getObjectSize(L"a", INT32_MIN + 5), 11);
  ASSERT_TRUE(sof.find(sof.getSymbolTable().getIndex(L"b"), 5));
  SysString line;
  // gets returns the line without its newline.
  ASSERT_TRUE(sof.gets(line, 8192));
  EXPECT_STREQ(line.getValue(), L"value = 3;");
  // The label "@ c @" ends b's data, so a second gets finds nothing.
  EXPECT_FALSE(sof.gets(line, 8192));
  sof.close();
}

// A label may be padded with spaces and tabs and needs no space after the opening delimiter, but
// it does need one before the closing one. It must start with the delimiter, a second token must
// be a number, and nothing may follow the close.
TEST_F(SofFormat, LabelsParseIntoNameAndTag) {
  Sof sof;
  struct Case {
    const wchar_t* line;
    bool label;
    const wchar_t* name;
    int32_t tag;
  };
  const Case cases[] = {
      {L"@ x @", true, L"x", Sof::IMPLICIT_TAG},
      {L"@ x 7 @", true, L"x", 7},
      {L"  @\tx   -12 @  ", true, L"x", -12},
      {L"@x @", true, L"x", Sof::IMPLICIT_TAG},
      {L"@ x@", false, L"", Sof::NO_TAG},
      {L"@x@", false, L"", Sof::NO_TAG},
      {L"@ x y @", false, L"", Sof::NO_TAG},
      {L"@ x 7 @ z", false, L"", Sof::NO_TAG},
      {L"# x @", false, L"", Sof::NO_TAG},
      {L"value = 1;", false, L"", Sof::NO_TAG},
      {L"", false, L"", Sof::NO_TAG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(c.line)));
    // name and tag start from other values, so the cases show that parseLabel overwrites both on
    // every call. When the line is no label, it leaves an empty name and NO_TAG.
    SysString name(L"old");
    int32_t tag = 0;
    EXPECT_EQ(sof.parseLabel(name, tag, SysString(c.line)), c.label);
    EXPECT_STREQ(name.getValue(), c.name);
    EXPECT_EQ(tag, c.tag);
  }
}

// A header may open with @ or #, but its closing mark must match. "Sof" and "v1.0" must match
// exactly, including case, a space must come before the closing mark, and a carriage return before
// the newline is refused.
TEST_F(SofFormat, HeaderVariants) {
  struct Case {
    const char* header;
    bool accepted;
  };
  const Case cases[] = {
      {"@ Sof v1.0 @\n", true},    {"@\tSof  v1.0\t\t@\n", true},
      {"@Sof v1.0 @\n", true},     {"  # Sof v1.0 # \n", true},
      {"@ sof v1.0 @\n", false},   {"@ Sof v1.1 @\n", false},
      {"@ Sof v1.0 #\n", false},   {"@ Sof v1.0@\n", false},
      {"@ Sof v1.0 @ @\n", false}, {"\n", false},
      {"@ Sof v1.0 @\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    // Each variant is followed by the same valid object, so only the header decides the result.
    writeBytes(path("h.txt"), std::string(c.header) + "@ x 1 @\nvalue = 1;\n");
    // isSof judges the file by its name alone, without an open Sof.
    EXPECT_EQ(Sof::isSof(wide(path("h.txt"))), c.accepted);
  }
  // The non-canonical header of an updated file is left as it was.
  writeBytes(path("h.txt"), "@Sof v1.0 @\n@ x 1 @\nvalue = 1;\n");
  {
    Sof sof;
    // The file is opened for update and closed with no change, so the header bytes come back as
    // they were.
    ASSERT_TRUE(sof.open(wide(path("h.txt")), File::READ_PLUS));
    ASSERT_TRUE(sof.close());
  }
  EXPECT_EQ(readBytes(path("h.txt")), "@Sof v1.0 @\n@ x 1 @\nvalue = 1;\n");
}

TEST_F(SofFormat, OtherDelimiterIsKept) {
  writeBytes(path("d.txt"), "# Sof v1.0 #\n# x 1 #\nvalue = 1;\n");
  Sof sof;
  ASSERT_TRUE(sof.open(wide(path("d.txt")), File::READ_PLUS));
  // The delimiter is taken from the header, and the existing object still measures 11 bytes.
  EXPECT_EQ(sof.getDelimiter(), L'#');
  EXPECT_EQ(sof.getObjectSize(L"x", 1), 11);
  ASSERT_TRUE(sof.put(L"y", 2, -1));
  ASSERT_TRUE(sof.puts(L"v;\n"));
  ASSERT_TRUE(sof.close());
  // The new label is written with #, the file's own delimiter, not @.
  EXPECT_EQ(readBytes(path("d.txt")), "# Sof v1.0 #\n# x 1 #\nvalue = 1;\n# y 2 #\nv;\n");
}

TEST_F(SofFormat, TextDataLineThatIsALabelStartsAnObject) {
  writeBytes(path("c.txt"), "@ Sof v1.0 @\n@ a 1 @\nline 1\n@ x @\nline 2\n");
  Sof sof;
  ASSERT_TRUE(sof.open(wide(path("c.txt"))));
  EXPECT_EQ(sof.getObjectSize(L"a", 1), 7);
  // x has no tag, so it gets the first implicit number, INT32_MIN + 4.
  EXPECT_EQ(sof.first(L"x"), INT32_MIN + 4);
  EXPECT_EQ(sof.getObjectSize(L"x", INT32_MIN + 4), 7);
  sof.close();
}

// Lines are read in pieces of at most 8191 characters: a label after the first
// 8191 characters of a longer line starts an object; one character earlier
// it is part of the data.
TEST_F(SofFormat, LongLinesAreReadInPieces) {
  const std::string a(8191, 'a');
  writeBytes(path("long.txt"), "@ Sof v1.0 @\n@ x 1 @\n" + a + "@ y 2 @\nq\n");
  Sof sof;
  ASSERT_TRUE(sof.open(wide(path("long.txt"))));
  // With 8191 'a's the first piece is just the a's, so the label begins the next piece and x ends
  // there, without a newline.
  EXPECT_EQ(sof.getObjectSize(L"x", 1), 8191);
  EXPECT_EQ(sof.first(L"y"), 2);
  // y holds "q\n".
  EXPECT_EQ(sof.getObjectSize(L"y", 2), 2);
  sof.close();
  writeBytes(path("long.txt"), "@ Sof v1.0 @\n@ x 1 @\n" + a.substr(1) + "@ y 2 @\nq\n");
  ASSERT_TRUE(sof.open(wide(path("long.txt"))));
  // With one 'a' fewer, the label's '@' falls inside the first piece. x then takes 8190 a's, the 8
  // bytes of "@ y 2 @\n" and the 2 bytes of "q\n".
  EXPECT_EQ(sof.getObjectSize(L"x", 1), 8190 + 8 + 2);
  EXPECT_EQ(sof.first(L"y"), Sof::NO_TAG);
  sof.close();
}

// Two labels of one name and tag, and a label whose name is no symbol name,
// are refused by the index, ending the run.
TEST_F(SofFormat, RefusedTextLabels) {
  struct Case {
    const char* body;
    const char* report;
  };
  // The first case repeats a name and tag, and the second uses a name that starts with a digit.
  const Case cases[] = {
      {"@ a 1 @\nv\n@ a 1 @\nw\n",
       "sofl_01:N: Error in SofList::add [10107] Object already in index\n"},
      {"@ 1a 1 @\nv\n", "sofl_01:N: Error in SofList::add [52] Invalid argument\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    writeBytes(path("dup.txt"), std::string("@ Sof v1.0 @\n") + c.body);
    // The refusal ends the process, so the open runs in a child whose output and status are
    // checked.
    ChildResult r = runInChild([&] {
      Sof sof;
      sof.open(wide(path("dup.txt")));
    });
    // The file was opened before its index refused the label.
    EXPECT_TRUE(endsFatally(r, c.report + EXITING_TEXT + sofClosing({path("dup.txt")})));
  }
}

// At a raised debug level the binary reader shows what it reads.
TEST_F(SofFormat, BinaryReaderDebugLines) {
  writeBytes(path("one.sof"), oneObjectFile(false));
  ChildResult r = runInChild([&] {
    Sof sof;
    sof.setDebug(Integral::DETAILED);
    // Exit code 3 keeps a failed open from passing as status 0.
    if (!sof.open(wide(path("one.sof")))) _exit(3);
    sof.close();
  });
  EXPECT_EQ(r.status, 0);
  std::string out = unwrapped(r.out);
  // The printed checksum is bytes 22 and 23 of the little-endian file, read low byte first.
  std::string sum = std::to_string(static_cast<uint8_t>(oneObjectFile(false)[22]) +
                                   256 * static_cast<uint8_t>(oneObjectFile(false)[23]));
  // The table starts at 28 = 24 + 4 bytes of data, and the index at 45 = 28 + 6 + 11.
  for (std::string line :
       {"read file_checksum_d = " + sum + "\n", std::string("reading table from 28\n"),
        std::string("<Sof::readTable> Reading 1 table entries\n"),
        std::string("reading index from 45\n")}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << out;
  }
}

TEST_F(SofFormat, ReservedExplicitTagIsKeptWithWarning) {
  // -2000000000 lies at or below RESERVED_TAG_MAX, so the file gives a reserved tag explicitly.
  writeBytes(path("r.txt"), "@ Sof v1.0 @\n@ a -2000000000 @\nv\n");
  ChildResult r = runInChild([&] {
    Sof sof;
    if (!sof.open(wide(path("r.txt")))) _exit(3);
    // The reserved tag is kept as written, not renumbered, and exit code 4 would show otherwise.
    if (sof.first(L"a") != -2000000000) _exit(4);
    sof.close();
  });
  EXPECT_EQ(r.status, 0);
  // The open only warns: the status is 0, and the error line is the whole output.
  EXPECT_TRUE(printsExactly(r.out, errorLine("sof_06", "Sof", "openReadIndexText", 10062,
                                             "Attempt to use a reserved Sof tag")));
}

TEST_F(SofFormat, FullIndexBlockAbsorbsItsTail) {
  {
    Sof sof;
    ASSERT_TRUE(sof.open(wide(path("big.sof")), File::WRITE_ONLY, File::BINARY));
    // 482 empty objects under one name give 482 index records of 17 bytes each.
    for (int32_t tag = 0; tag < 482; tag++) ASSERT_TRUE(sof.put(L"v", tag, 0));
    ASSERT_TRUE(sof.close());
  }
  std::string bytes = readBytes(path("big.sof"));
  // No data: the table starts at 24 (6 + 11 bytes), the index right after.
  size_t index_start = 24 + 6 + 11;
  // 481 records fill 481 * 17 = 8177 bytes of the first 8192-byte index block, and the 482nd
  // record goes to a second block.
  ASSERT_EQ(bytes.size(), index_start + 8192 + 17);
  for (int k = 0; k < 481; k++) {
    // Record 480 is the last in its block, so its length byte of 32 takes in the 15 bytes that no
    // record could use.
    ASSERT_EQ(static_cast<unsigned char>(bytes[index_start + 17 * k]), k == 480 ? 32 : 17) << k;
    // The tag sits after the length byte and the 4-byte offset, and record k carries tag k.
    ASSERT_EQ(bytes.substr(index_start + 17 * k + 5, 4), le32(static_cast<uint32_t>(k)));
  }
  // The absorbed tail is filled with zeros.
  EXPECT_EQ(bytes.substr(index_start + 8177, 15), std::string(15, '\0'));
  EXPECT_EQ(static_cast<unsigned char>(bytes[index_start + 8192]), 17);
  EXPECT_EQ(bytes.substr(index_start + 8192 + 5, 4), le32(481));

  Sof sof;
  ASSERT_TRUE(sof.open(wide(path("big.sof"))));
  int32_t n = 0;
  int32_t v = sof.getSymbolTable().getIndex(L"v");
  // All 482 tags are read back across the block boundary.
  for (int32_t tag = sof.first(L"v"); tag != Sof::NO_TAG; tag = sof.next(v, tag)) n++;
  EXPECT_EQ(n, 482);
  sof.close();
}

// The first two characters encode i, so names are distinct for i below 676, and the rest is filled
// with 'n'. For example, i = 27 gives "bb" followed by n's. length must be at least 2.
std::string nameOf(int i, size_t length) {
  std::string s(length, 'n');
  s[0] = static_cast<char>('a' + i % 26);
  s[1] = static_cast<char>('a' + i / 26);
  return s;
}

TEST_F(SofFormat, FullTableBlockAbsorbsItsTail) {
  // Names of 100 bytes make entries of 110: 74 fit after the 6-byte head,
  // and the 74th takes the 46 bytes left in its length byte.
  {
    Sof sof;
    ASSERT_TRUE(sof.open(wide(path("names.sof")), File::WRITE_ONLY, File::BINARY));
    for (int i = 0; i < 80; i++) ASSERT_TRUE(sof.put(wide(nameOf(i, 100)), 1, 0));
    ASSERT_TRUE(sof.close());
  }
  std::string bytes = readBytes(path("names.sof"));
  size_t table = 24;
  // Entry 73 starts at 6 + 110 * 73 within the table's first block.
  EXPECT_EQ(static_cast<unsigned char>(bytes[table + 6 + 110 * 73]), 156);
  EXPECT_EQ(bytes.substr(table + 6 + 110 * 74, 46), std::string(46, '\0'));
  // Entry 74 opens the second block at 8192. Its symbol index is at +1, and its name is at +9,
  // after the index and the count.
  EXPECT_EQ(static_cast<unsigned char>(bytes[table + 8192]), 110);
  EXPECT_EQ(bytes.substr(table + 8192 + 1, 4), le32(74));
  EXPECT_EQ(bytes.substr(table + 8192 + 9, 100), nameOf(74, 100));
  Sof sof;
  ASSERT_TRUE(sof.open(wide(path("names.sof"))));
  // Every name, in either block, is found again with tag 1.
  for (int i = 0; i < 80; i++) EXPECT_EQ(sof.first(wide(nameOf(i, 100))), 1) << i;
  sof.close();
}

// A table in UTF16 (never written here, but a valid encoding field) whose
// first block is filled to its last byte by 33 entries of empty objects: each
// name is decoded within its own entry, also the last one, whose only 0 byte
// is the second byte of its last unit.
TEST_F(SofFormat, Utf16NamesAreDecodedWithinTheirEntries) {
  const int count = 33;
  auto nameBytes = [](int k) {
    // 32 entries of 250 bytes but one of 249, then one of 187: 6 + 7999 + 187 = 8192.
    size_t room = k == count - 1 ? 178 : k == 0 ? 240 : 241;
    std::string bytes(room - 1, 'x');
    bytes[0] = static_cast<char>('A' + k);
    return bytes;
  };
  // The table head gives an entry count of 33 and an encoding field of 2.
  std::string table = le32(count) + le16(2);
  std::string summed;
  for (int k = 0; k < count; k++) {
    std::string entry = le32(static_cast<uint32_t>(k)) + le32(1) + nameBytes(k);
    // Each length byte counts itself, the entry and the closing 0.
    table += static_cast<char>(entry.size() + 2) + entry + std::string(1, '\0');
    // The checksum sums the entries and records bare, as the writer does in the big-endian test.
    summed += entry;
  }
  ASSERT_EQ(table.size(), 8192u);
  std::string index;
  // Index records go in reverse symbol order, each at offset 24 with tag 0 and size 0.
  for (int k = count - 1; k >= 0; k--) {
    std::string record = le32(24) + le32(0) + le32(0) + le32(static_cast<uint32_t>(k));
    index += static_cast<char>(17) + record;
    summed += record;
  }
  writeBytes(path("u16.sof"),
             "@ Sof v1.0 dcba @\n" + le32(24) + le16(crc16(summed)) + table + index);

  Sof sof;
  ASSERT_TRUE(sof.open(wide(path("u16.sof"))));
  for (int k = 0; k < count; k++) {
    // Two bytes to a character, low byte first; an odd last byte stands alone.
    std::string bytes = nameBytes(k);
    std::wstring name;
    for (size_t i = 0; i < bytes.size(); i += 2) {
      unsigned high = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
      name += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | high << 8);
    }
    // Each decoded name maps back to its own symbol index k.
    EXPECT_EQ(sof.getSymbolTable().getIndex(SysString(name.c_str())), k) << k;
  }
  EXPECT_TRUE(sof.close());
}

TEST_F(SofFormat, UnrepresentableNames) {
  // A tail too large for the last entry of a full block fails the update.
  ChildResult r = runInChild([&] {
    Sof sof;
    sof.open(wide(path("n.sof")), File::WRITE_ONLY, File::BINARY);
    for (int i = 0; i < 40; i++) sof.put(wide(nameOf(i, 200)), 1, 0);
    sof.close();
  });
  // The update fails again inside the fatal end, which then stops at once.
  const std::string update =
      errorLine("sof_04", "Sof", "update", 10200, "SofSymbolTable class general error");
  EXPECT_TRUE(endsFatally(r, update + EXITING_TEXT + "\nClosing all Sof files.\n\n\tclosing " +
                                 path("n.sof") + ".\n" + update));
  // More than 245 name bytes cannot be stored at all.
  r = runInChild([&] {
    Sof sof;
    sof.open(wide(path("m.sof")), File::WRITE_ONLY, File::BINARY);
    // 245 name bytes, plus the length byte, index, count and closing 0, make an entry of 255
    // bytes, the most a length byte holds.
    sof.put(wide(nameOf(0, 245)), 1, 0);
    // "ok" is flushed before the second put, so the output shows that the 245-byte name was
    // accepted and only the 246-byte one fails.
    std::printf("ok\n");
    std::fflush(stdout);
    sof.put(wide(nameOf(1, 246)), 1, 0);
  });
  EXPECT_TRUE(endsFatally(r,
                          "ok\nsof_08:N: Error in Sof::add [10200] SofSymbolTable class "
                          "general error\n" +
                              EXITING_TEXT + sofClosing({path("m.sof")})));
}

TEST_F(SofFormat, ShrunkTrailerIsCut) {
  {
    Sof sof;
    ASSERT_TRUE(sof.open(wide(path("s.sof")), File::WRITE_ONLY, File::BINARY));
    ASSERT_TRUE(sof.put(L"a", 1, 8));
    ASSERT_TRUE(sof.put(L"b", 1, 8));
    ASSERT_TRUE(sof.close());
  }
  // The file holds 24 header bytes, 16 data bytes, a table head, two entries of 11 bytes and two
  // records of 17 bytes.
  EXPECT_EQ(readBytes(path("s.sof")).size(), 24u + 16 + 6 + 2 * 11 + 2 * 17);
  {
    Sof sof;
    ASSERT_TRUE(sof.open(wide(path("s.sof")), File::READ_PLUS));
    // Removing b drops its 8 data bytes from the data section.
    ASSERT_TRUE(sof.remove(L"b", 1));
    ASSERT_TRUE(sof.close());
  }
  std::string bytes = readBytes(path("s.sof"));
  // The file is cut to its new length instead of keeping the old tail, and the end-of-data field
  // moves from 40 to 32.
  EXPECT_EQ(bytes.size(), 24u + 8 + 6 + 11 + 17);
  EXPECT_EQ(bytes.substr(18, 4), le32(32));
}

}  // namespace
