// Sof: selecting, creating, removing, resizing, copying and transferring objects.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>

#include "ChildProcess.h"
#include "Sof.h"
#include "TempDir.h"
#include "TestHelpers.h"

namespace {

class SofAccess : public ::testing::Test {
 protected:
  // Each test gets its own temporary directory; path() names a file inside it.
  TempDir dir_;
  std::string path(const char* name) const { return dir_.file(name); }
  bool create(Sof& sof, const char* name, File::TYPE type) {
    // Opens a new object file of the given type for writing only and returns whether open
    // succeeded.
    return sof.open(wide(path(name)), File::WRITE_ONLY, type);
  }
  // Runs body in a child on a new object file of its own: a child must not
  // move or rewrite the files the test process holds open.
  ChildResult inChild(File::TYPE type, const std::function<void(Sof&)>& body) {
    // Exit code 3 marks a child that could not create its file, kept apart from the outcome of the
    // body; every child uses the name child.sof, which the expected closing lines rely on.
    return runInChild([&] {
      Sof sof;
      if (!create(sof, "child.sof", type)) _exit(3);
      body(sof);
    });
  }
  // Writes a new text object file of objects (name, tag 1) of unknown size,
  // in order, each with its text.
  struct TextObject {
    const wchar_t* name;
    const wchar_t* text;
  };
  void writeText(const char* name, std::initializer_list<TextObject> objects) {
    Sof sof;
    // A failed ASSERT here returns only from this helper, and the test goes on with whatever file
    // was written.
    ASSERT_TRUE(create(sof, name, File::TEXT));
    for (const TextObject& object : objects) {
      ASSERT_TRUE(sof.put(object.name, 1, -1));
      ASSERT_TRUE(sof.puts(object.text));
    }
    ASSERT_TRUE(sof.close());
  }
  // The fatal end's closing of the object files still open (by name in the
  // directory, in the order they were opened); nothing when none is.
  std::string closing(const std::vector<const char*>& open) const {
    std::vector<std::string> paths;
    for (const char* name : open) paths.push_back(path(name));
    // With no file open the fatal end prints no closing lines at all, so nothing is expected.
    return paths.empty() ? "" : sofClosing(paths);
  }
  // A fatal report of Sof from the given unit, code and message, then the
  // fatal end closing the object files still open: the child's own unless
  // said otherwise.
  void expectSofFatal(const ChildResult& r, const char* unit, const char* method, int code,
                      const char* message,
                      const std::vector<const char*>& open = {"child.sof"}) const {
    // The expected output is the fatal report followed by the closing of each still-open file, in
    // the order given.
    EXPECT_TRUE(endsFatally(r, fatalReport(unit, "Sof", method, code, message) + closing(open)));
  }
};

TEST_F(SofAccess, BinaryReadsAreBoundedByTheObject) {
  Sof sof;
  ASSERT_TRUE(create(sof, "b.sof", File::BINARY));
  ASSERT_TRUE(sof.put(L"x", 1, 10));
  const char data[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(sof.write(data, 1, 10), 10);
  ASSERT_TRUE(sof.seek(0, File::SET));
  int32_t values[4] = {};
  // Object x holds 10 bytes: of four 4-byte items only two fit, so 2 come back and the position is
  // 8; four single bytes then give the last 2, bytes 9 and 10.
  EXPECT_EQ(sof.read(values, 4, 4), 2);
  EXPECT_EQ(sof.tell(), 8);
  char rest[4] = {};
  EXPECT_EQ(sof.read(rest, 1, 4), 2);
  EXPECT_EQ(rest[1], 10);
  sof.close();
  ChildResult r = inChild(File::BINARY, [](Sof& s) {
    int32_t v[2];
    s.put(L"x", 1, 10);
    // After 8 of the 10 bytes not one 4-byte item fits in the 2 left; unlike a short count, that
    // is fatal, reported by fread with code 52.
    s.read(v, 4, 2);
    s.read(v, 4, 1);
  });
  expectSofFatal(r, "sof_10", "fread", 52, "Invalid argument");
}

TEST_F(SofAccess, WritesOutsideTheObjectAreFatal) {
  Sof sof;
  ASSERT_TRUE(create(sof, "b.sof", File::BINARY));
  ASSERT_TRUE(sof.put(L"x", 1, 4));
  int32_t v[2] = {1, 2};
  EXPECT_EQ(sof.write(v, 4, 1), 1);
  sof.close();
  ChildResult r = inChild(File::BINARY, [](Sof& s) {
    int32_t w[2] = {1, 2};
    s.put(L"x", 1, 4);
    // Writes are not cut short like reads: one 4-byte item fills the 4-byte object, two are fatal
    // with code 10020, and a count of zero is fatal with code 52.
    s.write(w, 4, 2);
  });
  expectSofFatal(r, "sof_10", "write", 10020, "Out of object's range");
  r = inChild(File::BINARY, [](Sof& s) {
    int32_t w[2] = {1, 2};
    s.put(L"x", 1, 4);
    s.write(w, 4, 0);
  });
  expectSofFatal(r, "sof_10", "write", 52, "Invalid argument");
}

TEST_F(SofAccess, SeekIsClampedIntoTheObject) {
  for (File::TYPE type : {File::BINARY, File::TEXT}) {
    Sof sof;
    ASSERT_TRUE(create(sof, "s.sof", type));
    ASSERT_TRUE(sof.put(L"x", 1, 10));
    ASSERT_TRUE(sof.put(L"y", 1, 4));
    // x is selected again after y was added, so the positions below are relative to x's 10 bytes.
    ASSERT_TRUE(sof.find(sof.getSymbolTable().getIndex(L"x"), 1));
    struct Case {
      int32_t offset;
      File::SEEK whence;
      int32_t expected;
    };
    // Each case starts where the last one left: -5 clamps to 0, 1000 to the size 10, 4 plus 3
    // gives 7, 7 - 100 clamps to 0, end - 2 gives 8 and end + 5 clamps to 10.
    const Case cases[] = {{-5, File::SET, 0}, {1000, File::SET, 10}, {4, File::SET, 4},
                          {3, File::CUR, 7},  {-100, File::CUR, 0},  {-2, File::END, 8},
                          {5, File::END, 10}};
    for (const Case& c : cases) {
      ASSERT_TRUE(sof.seek(c.offset, c.whence));
      EXPECT_EQ(sof.tell(), c.expected) << c.offset << " " << c.whence;
    }
    sof.close();
  }
}

TEST_F(SofAccess, TextLinesStopAtTheObjectEnd) {
  writeText("t.txt", {{L"a", L"first line\nsecond\n"}, {L"b", L"other\n"}});
  Sof sof;
  ASSERT_TRUE(sof.open(wide(path("t.txt"))));
  ASSERT_TRUE(sof.find(sof.getSymbolTable().getIndex(L"a"), 1));
  // "first line\n" is 11 bytes and "second\n" 7, so a holds 18.
  EXPECT_EQ(sof.getObjectSize(), 18);
  SysString line;
  // The limit counts the terminator, so a limit of 6 yields the 5 characters "first"; the next
  // read returns the rest of the line without its newline.
  ASSERT_TRUE(sof.gets(line, 6));
  EXPECT_STREQ(line.getValue(), L"first");
  ASSERT_TRUE(sof.gets(line, 100));
  EXPECT_STREQ(line.getValue(), L" line");
  // "second" starts at offset 11, so offset 13 reads "cond"; after it the object's end makes gets
  // return false even though b follows in the file.
  ASSERT_TRUE(sof.seek(13, File::SET));
  ASSERT_TRUE(sof.gets(line, 100));
  EXPECT_STREQ(line.getValue(), L"cond");
  EXPECT_FALSE(sof.gets(line, 100));
  sof.close();
}

TEST_F(SofAccess, PutsIsCutAtTheObjectEnd) {
  Sof sof;
  ASSERT_TRUE(create(sof, "p.txt", File::TEXT));
  ASSERT_TRUE(sof.put(L"a", 1, 6));
  EXPECT_TRUE(sof.puts(L"0123456789"));
  // puts writes only the 6 bytes the object has room for and still succeeds; the file ends with
  // "012345".
  EXPECT_EQ(sof.tell(), 6);
  ASSERT_TRUE(sof.close());
  EXPECT_EQ(readBytes(path("p.txt")), "@ Sof v1.0 @\n@ a 1 @\n012345");
  ChildResult r = inChild(File::TEXT, [](Sof& s) {
    s.put(L"a", 1, 6);
    s.puts(L"0123456789");
    // Once the object is full, even one more character is fatal with code 10020.
    s.puts(L"x");
  });
  expectSofFatal(r, "sof_10", "puts", 10020, "Out of object's range");
}

TEST_F(SofAccess, PutsCountsIndentationAgainstTheRoom) {
  Sof sof;
  ASSERT_TRUE(create(sof, "i.txt", File::TEXT));
  ASSERT_TRUE(sof.put(L"a", 1, 20));
  ASSERT_TRUE(sof.writeLabelPrefix(L"blk"));  // 8 bytes
  ASSERT_TRUE(sof.puts(L"abcdefgh\nxyz"));    // 2 + 8 + 1 = 11 fit, 1 left
  EXPECT_EQ(sof.tell(), 19);
  ASSERT_TRUE(sof.put(L"b", 1, -1));
  ASSERT_TRUE(sof.close());
  // The label prefix and the first indented line take 19 of the 20 bytes; "xyz" needs 5 and is not
  // written, and since the block is never closed, b's label comes out with the block's two-space
  // indentation.
  EXPECT_EQ(readBytes(path("i.txt")), "@ Sof v1.0 @\n@ a 1 @\nblk = {\n  abcdefgh\n\n  @ b 1 @\n");
}

TEST_F(SofAccess, NestedBlocks) {
  Sof sof;
  ASSERT_TRUE(create(sof, "n.txt", File::TEXT));
  ASSERT_TRUE(sof.put(L"x", 1, -1));
  ASSERT_TRUE(sof.writeLabelPrefix(L"a"));
  ASSERT_TRUE(sof.puts(L"v = 1;\n"));
  ASSERT_TRUE(sof.writeLabelSuffix(L"a"));
  ASSERT_TRUE(sof.close());
  // Inside a block every line gets two spaces of indentation, and the suffix closes it with "};".
  EXPECT_EQ(readBytes(path("n.txt")), "@ Sof v1.0 @\n@ x 1 @\na = {\n  v = 1;\n};\n");
}

TEST_F(SofAccess, TextObjectOfUnknownSize) {
  // In children first: their fatal ends must not close a file held here.
  expectSofFatal(inChild(File::TEXT,
                         [](Sof& s) {
                           // An object of unknown size cannot be read: read and gets on it are
                           // both fatal with code 10100.
                           char buffer[4];
                           s.put(L"a", 1, -1);
                           s.read(buffer, 1, 4);
                         }),
                 "sof_10", "read", 10100, "SofList class general error");
  expectSofFatal(inChild(File::TEXT,
                         [](Sof& s) {
                           SysString line;
                           s.put(L"a", 1, -1);
                           s.gets(line, 10);
                         }),
                 "sof_10", "gets", 10100, "SofList class general error");
  Sof sof;
  ASSERT_TRUE(create(sof, "u.txt", File::TEXT));
  ASSERT_TRUE(sof.put(L"a", 1, -1));
  ASSERT_TRUE(sof.puts(L"value = 12;\n"));
  EXPECT_EQ(sof.tell(), 12);
  ASSERT_TRUE(sof.seek(1000, File::SET));  // only the lower bound applies
  EXPECT_EQ(sof.tell(), 1000);
  // The lower bound still holds: 1000 - 2000 clamps to 0.
  ASSERT_TRUE(sof.seek(-2000, File::CUR));
  EXPECT_EQ(sof.tell(), 0);
  ASSERT_TRUE(sof.seek(5, File::SET));
  // The size is what has been written, 12, not the position last sought.
  EXPECT_EQ(sof.getObjectSize(), 12);
  EXPECT_EQ(sof.tell(), 5);
  ASSERT_TRUE(sof.put(L"b", 1, -1));
  ASSERT_TRUE(sof.puts(L"v;\n"));
  // Putting b fixes a's size at the 12 bytes written.
  EXPECT_EQ(sof.getObjectSize(L"a", 1), 12);
  sof.close();
}

TEST_F(SofAccess, ReplacingATextObjectWrittenInThisRun) {
  // Writing a, tag 1, a second time replaces the first one: its old place is blanked and the new
  // object goes to the end of the file.
  writeText("r.txt", {{L"a", L"old = 1;\nold = 2;\n"}, {L"b", L"b = 1;\n"}, {L"a", L"new = 3;\n"}});
  // Label and data (8 + 18 bytes) become 25 blanks and a newline.
  EXPECT_EQ(readBytes(path("r.txt")),
            "@ Sof v1.0 @\n" + std::string(25, ' ') + "\n@ b 1 @\nb = 1;\n@ a 1 @\nnew = 3;\n");
  Sof sof;
  ASSERT_TRUE(sof.open(wide(path("r.txt"))));
  EXPECT_EQ(sof.getObjectSize(L"a", 1), 9);
  EXPECT_EQ(sof.getObjectSize(L"b", 1), 7);
  int32_t a = sof.getSymbolTable().getIndex(L"a");
  // Only one object a remains: after tag 1 there is no further tag.
  EXPECT_EQ(sof.next(a, 1), Sof::NO_TAG);
  sof.close();
}

TEST_F(SofAccess, RemovedTextObjectJoinsThePreviousOne) {
  writeText("rm.txt", {{L"a", L"a;\n"}, {L"b", L"b;\n"}});
  {
    Sof sof;
    ASSERT_TRUE(sof.open(wide(path("rm.txt")), File::READ_PLUS));
    // The file is opened read-plus so the object can be removed; b's name leaves the symbol table
    // too.
    ASSERT_TRUE(sof.remove(L"b"));
    EXPECT_EQ(sof.first(L"b"), Sof::NO_TAG);
    ASSERT_TRUE(sof.close());
  }
  Sof sof;
  ASSERT_TRUE(sof.open(wide(path("rm.txt"))));
  // b's label and data, 8 + 3 = 11 bytes, are folded into a, so a reads as 14 bytes.
  EXPECT_EQ(sof.getObjectSize(L"a", 1), 3 + 11);
  EXPECT_EQ(sof.getSymbolTable().getIndex(L"b"), -1);
  sof.close();
}

TEST_F(SofAccess, RemovingBinaryObjects) {
  Sof sof;
  ASSERT_TRUE(create(sof, "rb.sof", File::BINARY));
  ASSERT_TRUE(sof.put(L"a", 1, 4));
  int32_t one = -1;
  sof.write(&one, 4, 1);
  ASSERT_TRUE(sof.put(L"b", 1, 4));
  sof.write(&one, 4, 1);
  ASSERT_TRUE(sof.put(L"c", 1, 4));
  sof.write(&one, 4, 1);
  // The header ends at byte 24, and three 4-byte objects bring the data to 36.
  EXPECT_EQ(sof.getEndOfData(), 36);
  ASSERT_TRUE(sof.remove(L"c", 1));  // the last one gives its bytes back
  EXPECT_EQ(sof.getEndOfData(), 32);
  ASSERT_TRUE(sof.remove(L"a", 1));  // any other leaves zeros
  EXPECT_EQ(sof.getEndOfData(), 32);
  ASSERT_TRUE(sof.close());
  // Removing a name the file never had is fatal with 10202, while an existing name with a missing
  // tag only warns with 10002 and returns false.
  ChildResult r = inChild(File::BINARY, [](Sof& s) { s.remove(L"a", 1); });
  expectSofFatal(r, "sof_08", "remove", 10202, "Name not found in symbol table");
  r = inChild(File::BINARY, [](Sof& s) {
    s.put(L"b", 1, 0);
    if (!s.remove(L"b", 9)) std::printf("false\n");
    s.close();
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(printsExactly(
      r.out, errorLine("sof_08", "Sof", "remove", 10002, "Object not found") + "false\n"));
  std::string bytes = readBytes(path("rb.sof"));
  // a's 4 bytes at offset 24 are now zeros, and b's -1 follows as four 0xff bytes.
  EXPECT_EQ(bytes.substr(24, 8), std::string(4, '\0') + std::string(4, '\xff'));
  EXPECT_EQ(bytes.size(), 32u + 6 + 11 + 17);
}

TEST_F(SofAccess, ResizingBinaryObjects) {
  Sof sof;
  ASSERT_TRUE(create(sof, "rs.sof", File::BINARY));
  const char a[4] = {1, 2, 3, 4};
  ASSERT_TRUE(sof.put(L"a", 1, 4));
  sof.write(a, 1, 4);
  ASSERT_TRUE(sof.put(L"b", 1, 4));
  sof.write(a, 1, 4);
  // Growing a that is not the last moves it behind b.
  ASSERT_TRUE(sof.resize(L"a", 1, 6));
  // a now starts at offset 32, the data end grows from 32 to 38, and the position is at the start
  // of a.
  EXPECT_EQ(sof.getCurData(), 32);
  EXPECT_EQ(sof.getEndOfData(), 38);
  EXPECT_EQ(sof.tell(), 0);
  char back[6];
  EXPECT_EQ(sof.read(back, 1, 6), 6);
  // The first 4 bytes are kept and the 2 new ones are zeros.
  EXPECT_EQ(std::string(back, 6), std::string("\x01\x02\x03\x04\0\0", 6));
  // Shrinking the last object gives the tail back.
  ASSERT_TRUE(sof.resize(L"a", 1, 2));
  // a is now last, so shrinking it from 6 to 2 takes the data end from 38 to 34.
  EXPECT_EQ(sof.getEndOfData(), 34);
  EXPECT_EQ(sof.getObjectSize(), 2);
  ASSERT_TRUE(sof.close());
  std::string bytes = readBytes(path("rs.sof"));
  // Offsets 24 to 33 hold a's blanked first place, b, then the 2 bytes kept of the moved a.
  EXPECT_EQ(bytes.substr(24, 10), std::string("\0\0\0\0\x01\x02\x03\x04\x01\x02", 10));

  Sof in;
  ASSERT_TRUE(in.open(wide(path("rs.sof"))));
  EXPECT_EQ(in.getObjectSize(L"a", 1), 2);
  EXPECT_EQ(in.getObjectSize(L"b", 1), 4);
  in.close();
}

TEST_F(SofAccess, GrowingATextObject) {
  Sof sof;
  ASSERT_TRUE(create(sof, "g.txt", File::TEXT));
  ASSERT_TRUE(sof.put(L"a", 1, 4));
  ASSERT_TRUE(sof.puts(L"v=1\n"));
  ASSERT_TRUE(sof.put(L"b", 1, 3));
  ASSERT_TRUE(sof.puts(L"b;\n"));
  ASSERT_TRUE(sof.resize(L"a", 1, 8));
  ASSERT_TRUE(sof.close());
  // a is not last: its old label and data, 8 + 4 = 12 bytes, become 11 blanks and a newline, and a
  // is written again at the end, padded with blanks to 8 bytes.
  EXPECT_EQ(readBytes(path("g.txt")),
            "@ Sof v1.0 @\n" + std::string(11, ' ') + "\n@ b 1 @\nb;\n@ a 1 @\nv=1\n   \n");
}

TEST_F(SofAccess, CopyBetweenAndWithinFiles) {
  Sof src;
  ASSERT_TRUE(create(src, "src.sof", File::BINARY));
  const char data[5] = {'h', 'e', 'l', 'l', 'o'};
  for (int32_t tag : {3, 1, 2}) {
    ASSERT_TRUE(src.put(L"w", tag, 5));
    src.write(data, 1, 5);
  }
  Sof dst;
  ASSERT_TRUE(create(dst, "dst.sof", File::BINARY));
  // Copies every tag of w; the four-argument form below copies only tag 2, giving it tag 9, and
  // returns false for the absent tag 7.
  ASSERT_TRUE(dst.copy(src, L"w"));
  ASSERT_TRUE(dst.copy(9, src, L"w", 2));
  EXPECT_FALSE(dst.copy(10, src, L"w", 7));
  ASSERT_TRUE(src.copy(8, src, L"w", 1));  // within one file
  int32_t w = dst.getSymbolTable().getIndex(L"w");
  std::string tags;
  // first and next walk the tags in rising order, 1, 2, 3 then 9, not the order 3, 1, 2 they were
  // written in.
  for (int32_t t = dst.first(L"w"); t != Sof::NO_TAG; t = dst.next(w, t)) tags += std::to_string(t);
  EXPECT_EQ(tags, "1239");
  for (Sof* sof : {&dst, &src}) {
    ASSERT_TRUE(sof->find(sof->getSymbolTable().getIndex(L"w"), sof == &dst ? 9 : 8));
    char back[5] = {};
    EXPECT_EQ(sof->read(back, 1, 5), 5);
    EXPECT_EQ(std::string(back, 5), "hello");
  }
  dst.close();
  src.close();
  // Copying from a binary file into a text one is fatal with code 52; both of the child's files
  // are still open and are closed at the fatal end.
  expectSofFatal(inChild(File::TEXT,
                         [&](Sof& text) {
                           Sof bin;
                           create(bin, "child2.sof", File::BINARY);
                           bin.put(L"w", 1, 0);
                           text.copy(1, bin, L"w", 1);
                         }),
                 "sof_09", "copy", 52, "Invalid argument", {"child.sof", "child2.sof"});
}

// Reads and writes alternate inside one object and across objects next to
// each other, with the file already standing where the next one starts.
TEST_F(SofAccess, AlternatingTransfersKeepTheirPlace) {
  Sof sof;
  ASSERT_TRUE(create(sof, "alt.sof", File::BINARY));
  ASSERT_TRUE(sof.put(L"a", 1, 4));
  int32_t a = 0x11111111;
  ASSERT_EQ(sof.write(&a, 4, 1), 1);
  ASSERT_TRUE(sof.put(L"b", 1, 12));
  int32_t v = 5;
  ASSERT_EQ(sof.write(&v, 4, 1), 1);
  ASSERT_EQ(sof.read(&v, 4, 1), 1);  // the reserved blank after a write
  EXPECT_EQ(v, 0);
  v = 7;
  ASSERT_EQ(sof.write(&v, 4, 1), 1);  // a write after a read
  // b's 12 bytes now hold 5, 0 and 7, and the position is at b's end.
  EXPECT_EQ(sof.tell(), 12);
  ASSERT_TRUE(sof.find(sof.getSymbolTable().getIndex(L"a"), 1));
  ASSERT_EQ(sof.read(&v, 4, 1), 1);
  EXPECT_EQ(v, 0x11111111);
  // b starts where the read of a ended.
  ASSERT_TRUE(sof.find(sof.getSymbolTable().getIndex(L"b"), 1));
  v = 9;
  ASSERT_EQ(sof.write(&v, 4, 1), 1);
  // Copying the last object within the file: its read ends where the copy goes.
  ASSERT_TRUE(sof.copy(2, sof, L"b", 1));
  ASSERT_TRUE(sof.seek(0, File::SET));
  int32_t back[3] = {};
  ASSERT_EQ(sof.read(back, 4, 3), 3);
  // The 9 written last replaced the 5, while the 0 and the 7 stay.
  EXPECT_EQ(back[0], 9);
  EXPECT_EQ(back[1], 0);
  EXPECT_EQ(back[2], 7);
  ASSERT_TRUE(sof.close());
  std::string data = std::string("\x11\x11\x11\x11\x09\0\0\0\0\0\0\0\x07\0\0\0", 16);
  // After the header at 24 the file holds a's 4 bytes, b's 12 and the copy of b's 12: 28 bytes in
  // all.
  EXPECT_EQ(readBytes(path("alt.sof")).substr(24, 28), data + data.substr(4));
}

TEST_F(SofAccess, RefusedArguments) {
  struct Case {
    File::TYPE type;
    std::function<void(Sof&)> body;
    const char* unit;
    const char* method;
    int code;
    const char* message;
    bool closed = false;  // the body closed the child's object file
  };
  // Refused in order: NO_TAG or size -1 in put, implicit tags in a binary file, text names with a
  // blank, empty or starting with a digit, seek before any object, resize or size of an absent
  // object, a negative size, remove(-1), and each of the four transfers on a closed file.
  const Case cases[] = {
      {File::BINARY, [](Sof& s) { s.put(L"x", Sof::NO_TAG, 4); }, "sof_08", "put", 52,
       "Invalid argument"},
      {File::BINARY, [](Sof& s) { s.put(L"x", 1, -1); }, "sof_08", "put", 52, "Invalid argument"},
      {File::BINARY, [](Sof& s) { s.put(L"x", Sof::IMPLICIT_TAG, 4); }, "sof_08", "put", 10063,
       "No implicitly numbered tags allowed in binary files"},
      {File::TEXT, [](Sof& s) { s.put(L"a b", 1, -1); }, "sof_08", "add", 10200,
       "SofSymbolTable class general error"},
      {File::TEXT, [](Sof& s) { s.put(L"", 1, -1); }, "sof_08", "add", 10200,
       "SofSymbolTable class general error"},
      {File::TEXT, [](Sof& s) { s.put(L"1a", 1, -1); }, "sof_08", "add", 10200,
       "SofSymbolTable class general error"},
      {File::TEXT, [](Sof& s) { s.seek(0, File::SET); }, "sof_10", "seek", 10100,
       "SofList class general error"},
      {File::BINARY, [](Sof& s) { s.resize(L"x", 1, 4); }, "sof_09", "resize", 10002,
       "Object not found"},
      {File::BINARY,
       [](Sof& s) {
         s.put(L"x", 1, 4);
         s.resize(L"x", 1, -1);
       },
       "sof_09", "resize", 52, "Invalid argument"},
      {File::BINARY, [](Sof& s) { s.getObjectSize(L"x", 1); }, "sof_07", "getObjectSize", 10002,
       "Object not found"},
      {File::BINARY, [](Sof& s) { s.remove(-1); }, "sof_08", "remove", 52, "Invalid argument"},
      {File::TEXT,
       [](Sof& s) {
         SysString line;
         s.close();
         s.gets(line, 10);
       },
       "sof_10", "gets", 5, "Attempt to read from a closed file", true},
      {File::TEXT,
       [](Sof& s) {
         s.close();
         s.puts(L"x");
       },
       "sof_10", "puts", 4, "Attempt to write to a closed file", true},
      {File::BINARY,
       [](Sof& s) {
         char c;
         s.close();
         s.fread(&c, 1, 1);
       },
       "sof_10", "fread", 5, "Attempt to read from a closed file", true},
      {File::BINARY,
       [](Sof& s) {
         s.close();
         s.fwrite("x", 1, 1);
       },
       "sof_10", "fwrite", 4, "Attempt to write to a closed file", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    expectSofFatal(inChild(c.type, c.body), c.unit, c.method, c.code, c.message,
                   c.closed ? std::vector<const char*>{} : std::vector<const char*>{"child.sof"});
  }
  Sof bin;
  ASSERT_TRUE(create(bin, "b.sof", File::BINARY));
  EXPECT_TRUE(bin.put(L"", 1, 0));  // binary files can carry the empty name
  EXPECT_EQ(bin.first(L""), 1);
  bin.close();
}

TEST_F(SofAccess, PartialWriteMode) {
  for (File::TYPE type : {File::BINARY, File::TEXT}) {
    Sof sof;
    ASSERT_TRUE(create(sof, "pw.sof", type));
    ASSERT_TRUE(sof.put(L"first", 1, 4));
    ASSERT_TRUE(sof.put(L"v", 1, type == File::BINARY ? 0 : -1));
    ASSERT_TRUE(sof.setPartialWrite(true));
    if (type == File::BINARY) {
      int32_t values[3] = {7, 8, 9};
      for (int32_t k = 0; k < 3; k++) {
        // Each resize grows v to hold k + 1 values before the write, so after three the data ends
        // at 24 + 4 for first + 12.
        ASSERT_TRUE(sof.resize(4 * (k + 1)));
        EXPECT_EQ(sof.write(values + k, 4, 1), 1);
      }
      EXPECT_EQ(sof.getEndOfData(), 24 + 4 + 12);
      // Shrinking to 8 cuts the data end back and pulls the position from 12 to 8.
      ASSERT_TRUE(sof.resize(8));
      EXPECT_EQ(sof.getEndOfData(), 24 + 4 + 8);
      EXPECT_EQ(sof.tell(), 8);
    } else {
      ASSERT_TRUE(sof.puts(L"value = 1, "));
      // The size asked for does not stick: the object holds 11 + 3 = 14 bytes, what was written.
      ASSERT_TRUE(sof.resize(100));
      ASSERT_TRUE(sof.puts(L"2;\n"));
      EXPECT_EQ(sof.getObjectSize(), 14);
    }
    ASSERT_TRUE(sof.setPartialWrite(false));
    ASSERT_TRUE(sof.close());
    Sof in;
    ASSERT_TRUE(in.open(wide(path("pw.sof"))));
    // The sizes reached in partial mode stay after it is turned off and the file is reopened: 8
    // bytes in binary, 14 in text.
    EXPECT_EQ(in.getObjectSize(L"v", 1), type == File::BINARY ? 8 : 14);
    in.close();
  }
  // Each of these operations is refused in partial mode with 10070, reported by the unit and
  // method at the same index below.
  const std::function<void(Sof&)> refused[] = {[](Sof& s) { s.find(0, 1); },
                                               [](Sof& s) { s.put(L"x", 1, 0); },
                                               [](Sof& s) { s.first(L"v"); },
                                               [](Sof& s) { s.remove(L"v", 1); },
                                               [](Sof& s) { s.add(L"x", 0, 1); },
                                               [](Sof& s) { s.last(L"v"); },
                                               [](Sof& s) { s.getObjectSize(L"v", 1); },
                                               [](Sof& s) { s.writeLabel(L"v", 1); },
                                               [](Sof& s) { s.copy(2, s, L"v", 1); }};
  // put looks its object up first, so find is the one refusing it.
  const char* methods[] = {"find", "find",          "first",      "remove", "add",
                           "last", "getObjectSize", "writeLabel", "copy"};
  const char* units[] = {"sof_07", "sof_07", "sof_07", "sof_08", "sof_08",
                         "sof_07", "sof_07", "sof_06", "sof_09"};
  for (int k = 0; k < 9; k++) {
    ChildResult r = inChild(File::BINARY, [&](Sof& s) {
      s.put(L"v", 1, 0);
      s.setPartialWrite(true);
      refused[k](s);
    });
    expectSofFatal(r, units[k], methods[k], 10070, "Attempting regular i/o in partial mode");
  }
  // resize outside partial mode is fatal with 10071; in partial mode, after find(0, 1) moves the
  // selection, it is fatal with 10000.
  expectSofFatal(inChild(File::BINARY,
                         [](Sof& s) {
                           s.put(L"v", 1, 0);
                           s.resize(4);
                         }),
                 "sof_09", "resize", 10071, "Attempting a resize while not in partial mode");
  expectSofFatal(inChild(File::BINARY,
                         [](Sof& s) {
                           s.put(L"v", 1, 4);
                           s.put(L"w", 1, 4);
                           s.find(0, 1);
                           s.setPartialWrite(true);
                           s.resize(4);
                         }),
                 "sof_09", "resize", 10000, "Sof class general error");
}

// A negative size in partial-write mode dumps the object file before the
// fatal report.
TEST_F(SofAccess, NegativePartialResizeDumpsTheFile) {
  const std::string name = path("child.sof");
  ChildResult r = inChild(File::BINARY, [](Sof& s) {
    s.put(L"v", 1, 0);
    s.setPartialWrite(true);
    s.resize(-1);
  });
  const std::string sof = "<Sof::size went to zero> ";
  const std::string file = "<File::size went to zero> ";
  const std::string list = "<SofList::size went to zero> ";
  // The descriptor's number is the child's own: taken from the output.
  const auto fd = allMatches(r.out, "fp_d = desc #([0-9]+)\n");
  ASSERT_EQ(fd.size(), 1u) << r.out;
  // The dump shows the object file's state at the failing resize: header and data both end at 24,
  // and v, tag 1, sits at 24 with size 0.
  const std::string dump =
      sof + "name_d = " + name + "\n" + sof + "expanded_name_d = " + name + "\n" + sof +
      "file_type_d = binary\n" + file + "fp_d = desc #" + fd[0][1] + "\n" +
      // The file underneath is a text file in the machine's byte order.
      std::string(file + "mode_d = write plus\n" + file + "type_d = text\n" + file +
                  "byte_mode_d = little_endian\n" + file + "byte_swap_d = false\n" + file +
                  "lock_d = false\n" + file + "indent_level_d = 0\n" + file + "line_wrap_d = -1\n" +
                  file + "column_position_d = 0\n" + sof + "delimiter_d = @\n" + sof +
                  "end_of_header_d = 24\n" + sof + "end_of_data_d = 24\n" + sof +
                  "cur_pos_d = 24\n" + sof + "partial_write_d = true\n" + sof +
                  "cur_data_d = 24\n" + sof + "disable_lock_d = true\n" + sof +
                  "lock_retry_d = 5\n" + sof + "lock_delay_d = 2\n" + sof +
                  "file_checksum_d = 0\n" + list + "current_d = v.1:\t(pos = 24, size = 0)\n" +
                  list + "root_d = \n" + "v.1:\t(pos = 24, size = 0)\n" + list +
                  "debug_level_d = none\n" + sof + "cname_d = Sof\n" + sof + "version_d = v1.0\n" +
                  sof + "magic_d = dcba\n" + sof + "debug_level_d = none\n");
  EXPECT_TRUE(endsFatally(r, dump + fatalReport("sof_09", "Sof", "resize", 52, "Invalid argument") +
                                 closing({"child.sof"})));
}

// The two-argument copySegment appends at the end of the file.
TEST_F(SofAccess, CopySegmentWithALengthAppends) {
  {
    Sof sof;
    ASSERT_TRUE(create(sof, "seg.sof", File::TEXT));
    ASSERT_TRUE(sof.put(L"x", 1, -1));
    ASSERT_TRUE(sof.puts(L"abcd\n"));
    // "@ Sof v1.0 @\n" and "@ x 1 @\n" come before the data.
    ASSERT_TRUE(sof.copySegment(21, 5));
    ASSERT_TRUE(sof.close());
  }
  EXPECT_EQ(readBytes(path("seg.sof")), "@ Sof v1.0 @\n@ x 1 @\nabcd\nabcd\n");
  Sof in;
  ASSERT_TRUE(in.open(wide(path("seg.sof"))));
  // x now counts both copies of its line, 5 + 5 = 10 bytes.
  EXPECT_EQ(in.getObjectSize(L"x", 1), 10);
  in.close();
}

}  // namespace

// Positions are 32-bit: a raw seek that would pass INT32_MAX fails and leaves
// the file where it was (the file stays small: nothing is written there).
TEST_F(SofAccess, RawPositionStopsAtTheThirtyTwoBitLimit) {
  Sof sof;
  ASSERT_TRUE(create(sof, "p.sof", File::BINARY));
  // A raw seek to INT32_MAX - 10 and then 10 more lands exactly on the limit.
  ASSERT_TRUE(sof.fseek(INT32_MAX - 10, File::SET));
  EXPECT_EQ(sof.ftell(), INT32_MAX - 10);
  ASSERT_TRUE(sof.fseek(10, File::CUR));
  EXPECT_EQ(sof.ftell(), INT32_MAX);
  char byte = 0;
  EXPECT_EQ(sof.fread(&byte, 1, 1), 0);  // nothing there
  // The failed read leaves the position at the limit.
  EXPECT_EQ(sof.ftell(), INT32_MAX);
  sof.close();

  // One byte further fails: File::seek prints error 3, then Sof::fseek ends the child fatally and
  // its file is closed.
  ChildResult r = inChild(File::BINARY, [](Sof& s) {
    s.fseek(INT32_MAX - 10, File::SET);
    s.fseek(11, File::CUR);
  });
  EXPECT_TRUE(endsFatally(r, errorLine("file_07", "File", "seek", 3, "File seek Error") +
                                 fatalReport("sof_10", "Sof", "fseek", 3, "File seek Error") +
                                 closing({"child.sof"})));
}
