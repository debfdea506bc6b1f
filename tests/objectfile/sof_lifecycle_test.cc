// Sof: opening, closing, the registry and the close hook.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "ChildProcess.h"
#include "Sof.h"
#include "TempDir.h"
#include "TestHelpers.h"

namespace {

// Each test gets its own fresh TempDir, and path turns a short name such as "a.txt" into a file
// inside it, so tests never see each other's files.
class SofLifecycle : public ::testing::Test {
 protected:
  TempDir dir_;
  std::string path(const char* name) const { return dir_.file(name); }

  // True when the binary file holds object x, tag 1, with the value 42.
  bool holdsValue(const char* name) {
    // The one-argument open opens the file read only: ReadOnlyFileIsNeverWritten shows remove
    // failing on a file opened this way.
    Sof sof;
    if (!sof.open(wide(path(name)))) return false;
    int32_t value = 0;
    // The object is looked up by the symbol index of "x" and tag 1, and exactly one 4-byte item
    // must come back; a missing object or a short read makes ok false.
    bool ok = sof.find(sof.getSymbolTable().getIndex(L"x"), 1) && sof.read(&value, 4, 1) == 1;
    // The file is closed before returning, so later tests and closeAll do not find it still open.
    sof.close();
    return ok && value == 42;
  }

  // What the fatal end prints while it closes the one open file `name`.
  std::string closingOne(const char* name) const { return sofClosing({path(name)}); }
};

TEST_F(SofLifecycle, CloseAllAnnouncesEveryOpenFile) {
  // The body runs in a child process because closeAll and fatal ends print to stdout; r.out holds
  // what the child printed.
  ChildResult r = runInChild([&] {
    {
      Sof c;
      // With one Sof constructed but none open, closeAll prints nothing: the expected text starts
      // with the banner for a and b.
      Sof::closeAll();  // nothing open: silent
    }
    Sof a;
    Sof b;
    a.open(wide(path("a.txt")), File::WRITE_ONLY, File::TEXT);
    b.open(wide(path("b.sof")), File::WRITE_ONLY, File::BINARY);
    // put declares object x with tag 1 and size 4, and write then fills those 4 bytes; holdsValue
    // checks them after the child has ended.
    b.put(L"x", 1, 4);
    int32_t v = 42;
    b.write(&v, 4, 1);
    // The files are announced in the order they were opened, a.txt before b.sof, each between the
    // opening and closing banners.
    Sof::closeAll();
    // Both print 0: closeAll closed them through the registry, not through the objects themselves.
    std::printf("open: %d %d\n", a.isOpen(), b.isOpen());
    // A file opened after closeAll is still registered and announced by the next closeAll, as the
    // second block of the expected text shows.
    Sof d;  // a new registry after closeAll
    d.open(wide(path("d.txt")), File::WRITE_ONLY, File::TEXT);
    Sof::closeAll();
  });
  EXPECT_EQ(r.status, 0);
  std::string expected = "\nClosing all Sof files.\n\n\tclosing " + path("a.txt") +
                         ".\n\n\tclosing " + path("b.sof") +
                         ".\n\nAll Sof files are closed.\nopen: 0 0\n\nClosing all Sof files.\n"
                         "\n\tclosing " +
                         path("d.txt") + ".\n\nAll Sof files are closed.\n";
  EXPECT_EQ(r.out, expected);
  // b.sof was closed only by closeAll, yet its object and data reached the disk.
  EXPECT_TRUE(holdsValue("b.sof"));
}

TEST_F(SofLifecycle, FatalEndClosesOpenFiles) {
  ChildResult r = runInChild([&] {
    Sof sof;
    sof.open(wide(path("f.sof")), File::WRITE_ONLY, File::BINARY);
    sof.put(L"x", 1, 4);
    int32_t v = 42;
    sof.write(&v, 4, 1);
    // A put with NO_TAG is refused with code 52, which ends the child; the fatal end prints the
    // report, the exit text and the closing of f.sof.
    sof.put(L"y", Sof::NO_TAG, 4);
  });
  EXPECT_TRUE(endsFatally(r, errorLine("sof_08", "Sof", "put", 52, "Invalid argument") +
                                 EXITING_TEXT + closingOne("f.sof")));
  // The fatal end's close wrote x and its value before the child ended.
  EXPECT_TRUE(holdsValue("f.sof"));
}

TEST_F(SofLifecycle, DestroyedOpenFileIsBroughtUpToDate) {
  ChildResult r = runInChild([&] {
    Sof* sof = new Sof;
    sof->open(wide(path("g.sof")), File::WRITE_ONLY, File::BINARY);
    sof->put(L"x", 1, 4);
    int32_t v = 42;
    sof->write(&v, 4, 1);
    // Deleting a still-open Sof prints the sof_01 destructor warning 1001 but exits normally, and
    // the file is still closed properly, as holdsValue shows.
    delete sof;
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(printsExactly(r.out, errorLine("sof_01", "Sof", "destructor", 1001,
                                             "Deleting File object without closing file")));
  EXPECT_TRUE(holdsValue("g.sof"));
}

TEST_F(SofLifecycle, OpenFailures) {
  Sof sof;
  // A name whose expansion fails leaves both names empty.
  ChildResult r = runInChild([&] {
    Sof s;
    // An expected success is turned into status 3, so the checks below can tell it apart from a
    // refusal.
    if (s.open(L"~no_such_user_xq/f.sof")) _exit(3);
    // After the failed expansion, both the given name and the expanded name are empty.
    std::printf("[%ls][%ls]\n", s.getName().getValue(), s.getExpandedName().getValue());
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(printsExactly(
      r.out, "File: ~no_such_user_xq/f.sof\n" +
                 errorLine("sof_03", "Sof", "open", 15, "Error expanding filename") + "[][]\n"));

  // A file that is no object file is refused and left untouched.
  writeBytes(path("plain.txt"), "just text\n");
  r = runInChild([&] {
    Sof s;
    // A file without the object-file header is refused by openWrite without ending the process,
    // and the Sof stays closed.
    if (s.open(wide(path("plain.txt")), File::READ_PLUS)) _exit(3);
    if (s.isOpen()) _exit(4);
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(
      printsExactly(r.out, errorLine("sof_03", "Sof", "openWrite", 10001, "Not an Sof file")));
  EXPECT_EQ(readBytes(path("plain.txt")), "just text\n");

  // APPEND_ONLY with BINARY is not accepted, and openWrite ends the process with a fatal report.
  r = runInChild([&] { sof.open(wide(path("x.sof")), File::APPEND_ONLY, File::BINARY); });
  EXPECT_TRUE(endsFatally(r, fatalReport("sof_03", "Sof", "openWrite", 52, "Invalid argument")));

  // This sof is opened in the parent, so the child starts with a copy that is already open and
  // must refuse a second open with code 14.
  ASSERT_TRUE(sof.open(wide(path("y.txt")), File::WRITE_PLUS, File::TEXT));
  r = runInChild([&] {
    if (sof.open(wide(path("z.txt")), File::WRITE_ONLY, File::TEXT)) _exit(3);
    // _exit ends the child without running exit handlers, so the child's copy of the open file is
    // left alone and only the parent closes y.txt.
    _exit(0);
  });
  EXPECT_TRUE(printsExactly(r.out, errorLine("sof_03", "Sof", "open", 14, "File already open")));
  sof.close();
}

TEST_F(SofLifecycle, WriteModesEmptyAnExistingFile) {
  for (File::MODE mode : {File::WRITE_ONLY, File::WRITE_PLUS}) {
    {
      Sof sof;
      ASSERT_TRUE(sof.open(wide(path("w.txt")), File::WRITE_ONLY, File::TEXT));
      // Both modes start from a file that already holds object x with tag 1, so the check below
      // proves it was emptied.
      ASSERT_TRUE(sof.put(L"x", 1, -1));
      ASSERT_TRUE(sof.close());
    }
    Sof sof;
    ASSERT_TRUE(sof.open(wide(path("w.txt")), mode, File::TEXT));
    ASSERT_TRUE(sof.close());
    // Only the header line is left after opening in a write mode and closing.
    EXPECT_EQ(readBytes(path("w.txt")), "@ Sof v1.0 @\n");
  }
}

TEST_F(SofLifecycle, ReadOnlyFileIsNeverWritten) {
  {
    Sof sof;
    ASSERT_TRUE(sof.open(wide(path("r.sof")), File::WRITE_ONLY, File::BINARY));
    ASSERT_TRUE(sof.put(L"x", 1, 4));
    ASSERT_TRUE(sof.close());
  }
  std::string before = readBytes(path("r.sof"));
  Sof sof;
  ASSERT_TRUE(sof.open(wide(path("r.sof"))));
  // remove on a file opened read only is fatal; the child's fatal end then closes r.sof, while the
  // parent's copy stays open for the close below.
  ChildResult r = runInChild([&] { sof.remove(L"x", 1); });
  EXPECT_TRUE(
      endsFatally(r, errorLine("sof_08", "Sof", "remove", 8, "Attempt to modify a read only file") +
                         EXITING_TEXT + closingOne("r.sof")));
  ASSERT_TRUE(sof.close());
  // The bytes are unchanged, so neither the refused remove nor either close wrote to the file.
  EXPECT_EQ(readBytes(path("r.sof")), before);
}

TEST_F(SofLifecycle, ClearEmptiesAWritableFile) {
  Sof sof;
  ASSERT_TRUE(sof.open(wide(path("c.txt")), File::WRITE_ONLY, File::TEXT));
  ASSERT_TRUE(sof.put(L"x", 1, -1));
  ASSERT_TRUE(sof.puts(L"v;\n"));
  // clear drops both x and the data written after it, so first finds no tag for x.
  ASSERT_TRUE(sof.clear());
  EXPECT_EQ(sof.first(L"x"), Sof::NO_TAG);
  ASSERT_TRUE(sof.put(L"y", 2, -1));
  ASSERT_TRUE(sof.close());
  // Only the header and the entry added after clear are written.
  EXPECT_EQ(readBytes(path("c.txt")), "@ Sof v1.0 @\n@ y 2 @\n");
}

// clear needs a file open for writing; assign needs files of one type.
TEST_F(SofLifecycle, ClearAndAssignRefusals) {
  // One expected text serves two cases: a Sof that was never opened, which has nothing to close,
  // and a read-only one, which gets its closing line appended.
  const std::string read_only =
      fatalReport("sof_01", "Sof", "clear", 8, "Attempt to modify a read only file");
  EXPECT_TRUE(endsFatally(runInChild([] { Sof().clear(); }), read_only));
  {
    Sof sof;
    ASSERT_TRUE(sof.open(wide(path("r.sof")), File::WRITE_ONLY, File::BINARY));
    ASSERT_TRUE(sof.close());
  }
  Sof sof;
  ASSERT_TRUE(sof.open(wide(path("r.sof"))));
  EXPECT_TRUE(endsFatally(runInChild([&] { sof.clear(); }), read_only + closingOne("r.sof")));
  sof.close();

  Sof text;
  ASSERT_TRUE(text.open(wide(path("t.txt")), File::WRITE_ONLY, File::TEXT));
  Sof binary;
  ASSERT_TRUE(binary.open(wide(path("b.sof")), File::WRITE_ONLY, File::BINARY));
  // A text file and a binary file cannot be assigned to each other; the fatal end closes both in
  // the order they were opened.
  ChildResult r = runInChild([&] { text.assign(binary); });
  EXPECT_TRUE(endsFatally(r, errorLine("sof_01", "Sof", "assign", 52, "Invalid argument") +
                                 EXITING_TEXT + sofClosing({path("t.txt"), path("b.sof")})));
  text.close();
  binary.close();
}

TEST_F(SofLifecycle, AssignCopiesTheIndex) {
  Sof a;
  ASSERT_TRUE(a.open(wide(path("a.sof")), File::WRITE_ONLY, File::BINARY));
  ASSERT_TRUE(a.put(L"x", 4, 8));
  Sof b;
  ASSERT_TRUE(b.open(wide(path("b.sof")), File::WRITE_ONLY, File::BINARY));
  // After assign, b's index holds a's entry, tag 4 with size 8, although nothing was written to b.
  ASSERT_TRUE(b.assign(a));
  EXPECT_EQ(b.first(L"x"), 4);
  EXPECT_EQ(b.getObjectSize(L"x", 4), 8);
  a.close();
  b.close();
}

// Every member's line in declaration order, the file's and the index's lines
// in their places.
TEST_F(SofLifecycle, DebugOfANewObjectFile) {
  ChildResult r = runInChild([] {
    Sof sof;
    // A never-opened Sof reports empty names, no file pointer and unset positions of -1.
    sof.debug(L"m");
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "<Sof::m> name_d = \n"
            "<Sof::m> expanded_name_d = \n"
            "<Sof::m> file_type_d = text\n"
            "<File::m> fp_d = null\n"
            "<File::m> mode_d = read only\n"
            "<File::m> type_d = text\n"
            "<File::m> byte_mode_d = native\n"
            "<File::m> byte_swap_d = false\n"
            "<File::m> lock_d = false\n"
            "<File::m> indent_level_d = 0\n"
            "<File::m> line_wrap_d = -1\n"
            "<File::m> column_position_d = 0\n"
            "<Sof::m> delimiter_d = @\n"
            "<Sof::m> end_of_header_d = -1\n"
            "<Sof::m> end_of_data_d = -1\n"
            "<Sof::m> cur_pos_d = -1\n"
            "<Sof::m> partial_write_d = false\n"
            "<Sof::m> cur_data_d = -1\n"
            "<Sof::m> disable_lock_d = true\n"
            "<Sof::m> lock_retry_d = 5\n"
            "<Sof::m> lock_delay_d = 2\n"
            "<Sof::m> file_checksum_d = 0\n"
            "<SofList::m> current_d = \n"
            "<SofList::m> root_d = null\n"
            "<SofList::m> debug_level_d = none\n"
            "<Sof::m> cname_d = \n"
            "<Sof::m> version_d = \n"
            "<Sof::m> magic_d = \n"
            "<Sof::m> debug_level_d = none\n");
}

TEST_F(SofLifecycle, MemSizeSumsTheMembers) {
  // Five empty strings of 12 bytes, the file 38, the empty table 28 and index
  // 32, and the scalar members: the type, the delimiter, five longs, two
  // flags, two longs, the 16-bit checksum and the debug level (44).
  Sof sof;
  // For an empty Sof this is 60 + 38 + 28 + 32 + 44 = 202 bytes.
  EXPECT_EQ(sof.memSize(), 5 * 12 + 38 + 28 + 32 + 44);
  // A new file holds its name twice and the header's "Sof", "v1.0" and "dcba".
  std::string name = path("m.sof");
  ASSERT_TRUE(sof.open(wide(name), File::WRITE_ONLY, File::BINARY));
  // Each name costs 4 bytes per wide character, terminator included, plus 8; a 20-character path
  // gives 21 * 4 + 8 = 92.
  const int32_t path_size = (static_cast<int32_t>(name.size()) + 1) * 4 + 8;
  // The header strings "Sof", "v1.0" and "dcba" cost 24 + 28 + 28 = 80 bytes.
  const int32_t headers = (3 + 1) * 4 + 8 + (4 + 1) * 4 + 8 + (4 + 1) * 4 + 8;
  // The Sof holds its name twice, once as given and once expanded, so path_size counts twice.
  EXPECT_EQ(sof.memSize(), 2 * path_size + 38 + 28 + 32 + headers + 44);
  ASSERT_TRUE(sof.close());
}

}  // namespace
