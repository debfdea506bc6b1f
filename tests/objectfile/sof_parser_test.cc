// SofParser: loading text objects, entries, values and parameter checks.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Error.h"
#include "Sof.h"
#include "SofParser.h"
#include "TempDir.h"
#include "TestHelpers.h"
#include "sof_parser_support.h"

namespace {

using namespace sof_parser_test;

// A text object file holding the object obj (tag 0) with the given data,
// written byte for byte.
std::string writeTextObject(const TempDir& dir, const std::string& data) {
  // The file is opened in binary mode and truncated, so the data lands byte for byte after the
  // header and label lines and replaces any earlier t.sof in the directory.
  const std::string path = dir.file("t.sof");
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << "@ Sof v1.0 @\n@ obj 0 @\n" << data;
  return path;
}

// Opens the file and selects obj; the object file stands at its data.
void openObject(Sof& sof, const std::string& path) {
  // The ASSERTs here return only from this helper, so callers carry on after a failure here.
  ASSERT_TRUE(sof.open(wide(path), File::READ_ONLY));
  const int32_t index = sof.getSymbolTable().getIndex(SysString(L"obj"));
  ASSERT_GE(index, 0);
  // find positions the object file at the start of obj's data, which is where load and the readers
  // start.
  ASSERT_TRUE(sof.find(index, 0));
}

Indexed loadFile(const std::string& path, bool implicit = false, bool nested = false) {
  Sof sof;
  openObject(sof, path);
  SofParser parser;
  if (implicit) parser.setImplicitParam();
  parser.setNest(nested);
  // A size of -1 loads the whole object. The file is closed before listing, because the entries
  // come from the parser alone.
  const bool ok = parser.load(sof, -1);
  sof.close();
  return {ok, allEntries(parser)};
}

// The warning of an entry that getEntry does not find.
const std::string ENTRY_MISSING =
    errorLine("sofp_05", "SofParser", "getEntry", 10100, "SofList class general error");

// A statement that pushes everything after it by `width` characters.
std::string pad(int32_t width) { return "pad = " + std::string(width, 'x') + ";\n"; }

// ---- chunking ----

// Statements of every kind, long enough for several chunks.
std::string mixedStatements() {
  // Cycles through six statement forms until the text reaches 2600 characters. The forms are plain
  // vectors, quoted values with comments, nested braces, a comment line before an empty value, a
  // value spread over lines, and empty elements.
  std::string text;
  for (int32_t k = 0; text.size() < 2600; k++) {
    std::string n("p");
    n += std::to_string(k);
    switch (k % 6) {
      case 0:
        text += n + " = " + std::to_string(k) + ", " + std::to_string(k * 7) + ";\n";
        break;
      case 1:
        // The quoted part holds ";" and "," that must end neither the statement nor an element,
        // and the trailing comment holds a comma too.
        text += "  " + n + "\t=\t\"a; b, c\" , \\, d ;  # note, " + n + "\n";
        break;
      case 2:
        text += n + " = {1, {2, 3}}, 4,   5;\n";
        break;
      case 3:
        text += "# a comment line; with = signs\n" + n + " = ;\n";
        break;
      case 4:
        text += n + " =\n  1,\n  2 # c\n  , 3\n;\n";
        break;
      case 5:
        text += n + "=x,,y;";
        break;
    }
  }
  return text;
}

TEST(SofParserLoad, EntriesDoNotDependOnChunkBoundaries) {
  TempDir dir;
  const std::string body = mixedStatements();
  // pad(width) is width + 8 characters long. Widths 0 to 1099 therefore move each statement across
  // every offset of a 1023-character chunk (the size ThreeThousandBytesInThreeChunks shows), and
  // every shift must index exactly as one buffer does.
  for (int32_t width = 0; width < 1100; width++) {
    const std::string text = pad(width) + body;
    const Indexed ref = indexOneBuffer(text);
    ASSERT_TRUE(ref.ok);
    const Indexed got = loadFile(writeTextObject(dir, text));
    ASSERT_TRUE(got.ok) << "pad " << width;
    ASSERT_EQ(got.entries, ref.entries) << "pad " << width;
  }
}

TEST(SofParserLoad, ImplicitAndNestedValuesDoNotDependOnChunkBoundaries) {
  TempDir dir;
  std::string values;
  for (int32_t k = 0; values.size() < 2500; k++) {
    // Every fifth value has blanks around its comma and every seventh is followed by a braced
    // pair, so elements of varying width meet the boundaries.
    values += std::to_string(k) + (k % 5 == 0 ? " ,  " : ",") + (k % 7 == 0 ? "{a, b} " : "");
  }
  // A step of 3 keeps the run shorter while still covering more than a whole chunk of shifts.
  for (int32_t width = 0; width < 1030; width += 3) {
    const std::string lead(width, ' ');
    const std::string flat = lead + values + "9;\n";
    Indexed ref = indexOneBuffer(flat, true);
    Indexed got = loadFile(writeTextObject(dir, flat), true);
    ASSERT_TRUE(got.ok);
    ASSERT_EQ(got.entries, ref.entries) << "flat, lead " << width;

    // In nested mode the same values sit inside one outer pair of braces, and the closing brace
    // ends the text instead of a terminator.
    const std::string wrapped = lead + "{ " + values + "9 }\n";
    ref = indexOneBuffer(wrapped, true, true);
    got = loadFile(writeTextObject(dir, wrapped), true, true);
    ASSERT_TRUE(got.ok);
    ASSERT_EQ(got.entries, ref.entries) << "nested, lead " << width;
  }
}

// One vector statement of exactly 3000 bytes.
std::string vector3000() {
  std::string text = "value = 0";
  // Appends ", k" until the text holds at least 2990 characters, leaving room for blank padding up
  // to 2999 and the terminator at index 2999.
  for (int32_t k = 1; text.size() < 2990; k++) text += ", " + std::to_string(k);
  text += std::string(2999 - text.size(), ' ') + ";";
  return text;
}

TEST(SofParserLoad, ThreeThousandBytesInThreeChunks) {
  TempDir dir;
  const std::string text = vector3000();
  ASSERT_EQ(text.size(), 3000u);
  const std::string path = writeTextObject(dir, text);

  // Elements worked out from the text: element 1 after "=", each next one
  // after a comma, each running to the next comma or the terminator.
  std::vector<Key> want;
  // "value = " puts "=" at 6, so asgn is 7, and the whole value from 7 through the terminator at
  // 2999 has size 3000 - 7 = 2993.
  const int32_t asgn = static_cast<int32_t>(text.find('=')) + 1;
  want.emplace_back(L"value", 0, asgn, 3000 - asgn);
  int32_t start = asgn;
  int32_t k = 1;
  for (size_t at = text.find(',', start); at != std::string::npos; at = text.find(',', start)) {
    want.emplace_back(L"value", k++, start, static_cast<int32_t>(at) - start);
    start = static_cast<int32_t>(at) + 1;
  }
  // The last element runs from after the final comma up to the terminator, trailing blanks
  // included.
  want.emplace_back(L"value", k, start, 2999 - start);

  const Indexed got = loadFile(path);
  ASSERT_TRUE(got.ok);
  EXPECT_EQ(got.entries, want);

  // The chunks as the loader shows them at the highest debug level.
  ChildResult r = runInChild([&] {
    Sof sof;
    openObject(sof, path);
    SofParser parser;
    parser.setDebug(Integral::ALL);
    parser.load(sof, -1);
  });
  ASSERT_EQ(r.status, 0);
  std::vector<std::string> lengths;
  // unwrapped rejoins lines the console broke. The second number of each buffer report is taken,
  // and the three add up to the object's 3000 characters.
  for (const auto& m : allMatches(
           unwrapped(r.out), "<SysString::buffer string> value_d = \\(([0-9]+) >= ([0-9]+)\\)")) {
    lengths.push_back(m[2]);
  }
  EXPECT_EQ(lengths, (std::vector<std::string>{"1023", "1023", "954"}));
}

TEST(SofParserLoad, NameAcrossBoundaryIsCarried) {
  TempDir dir;
  // "name_across" starts at 1016 and straddles the first boundary (1023).
  const std::string text = pad(1008) + "name_across = 1, 2;\nz = 3;\n";
  // pad(1008) is 1016 characters long, so the name covers 1016..1026, spans the boundary at 1023
  // and must be carried into the next chunk.
  ASSERT_EQ(text.find("name_across"), 1016u);
  const Indexed got = loadFile(writeTextObject(dir, text));
  ASSERT_TRUE(got.ok);
  // The "=" is at 1028, so name_across.0 covers 1029..1034 (size 6), and element 2 starts after
  // the comma at 1031. z's "=" at 1038 gives its start of 1039.
  const std::vector<Key> want = {{L"pad", 0, 5, 1010},
                                 {L"pad", 1, 5, 1009},
                                 {L"name_across", 0, 1029, 6},
                                 {L"name_across", 1, 1029, 2},
                                 {L"name_across", 2, 1032, 2},
                                 {L"z", 0, 1039, 3},
                                 {L"z", 1, 1039, 2}};
  EXPECT_EQ(got.entries, want);
}

TEST(SofParserLoad, ValueSplitAtBoundaryKeepsEmptinessAndBlanks) {
  TempDir dir;
  // The blank before ";" and the "=" before the blank sit in the first chunk.
  for (int32_t width = 1000; width < 1020; width++) {
    const std::string text = pad(width) + "e =   ;\nf = 1   ;\n";
    const Indexed ref = indexOneBuffer(text);
    const Indexed got = loadFile(writeTextObject(dir, text));
    ASSERT_EQ(got.entries, ref.entries) << width;
    for (const Key& key : got.entries) {
      // e's value is blank, so tag 0 is the only entry it may have, whether loaded in chunks or as
      // one buffer.
      EXPECT_FALSE(std::get<0>(key) == L"e" && std::get<1>(key) != 0) << width;
    }
  }
}

// ---- values ----

class SofParserValue : public ::testing::Test {
 protected:
  void open(const std::string& data) { openObject(sof_, writeTextObject(dir_, data)); }
  std::string readEntry(const wchar_t* name, int32_t tag) {
    // The returned length goes to read, which reads from where getEntry left the object file.
    const int32_t length = parser_.getEntry(sof_, SysString(name), tag);
    SysString text;
    EXPECT_TRUE(parser_.read(text, sof_, length));
    return narrow(text);
  }
  std::string readRun(const wchar_t* name, int32_t offset, int32_t count) {
    // The run form covers count elements, starting at element offset.
    const int32_t length = parser_.getEntry(sof_, SysString(name), offset, count);
    SysString text;
    EXPECT_TRUE(parser_.read(text, sof_, length));
    return narrow(text);
  }
  void TearDown() override {
    // A test may stop early with the file still open, so TearDown closes it.
    if (sof_.isOpen()) sof_.close();
  }
  // The fatal end after exactly this report, closing the open object file.
  std::string fatalEnd(const std::string& report) const {
    // A fatal exit closes the open object file, and sofClosing gives the text that closing prints.
    return report + EXITING_TEXT + sofClosing({dir_.file("t.sof")});
  }
  TempDir dir_;
  Sof sof_;
  SofParser parser_;
};

TEST_F(SofParserValue, WholeValueIsNormalisedWithoutTerminator) {
  open("value = 1,   2,3;\n");
  ASSERT_TRUE(parser_.load(sof_, -1));
  // Tag 0 is the whole value, normalised like the machine's output but without the terminator. The
  // later tags are read out of order.
  EXPECT_EQ(readEntry(L"value", 0), "1, 2,3");
  EXPECT_EQ(readEntry(L"value", 2), "2");
  EXPECT_EQ(readEntry(L"value", 1), "1");
  EXPECT_EQ(readEntry(L"value", 3), "3");
}

TEST_F(SofParserValue, WholeValuesOfEveryForm) {
  open("a = \"x; y\";\nb = {1, { 2 , 3 } }, 4 ;\nc = 1 # one\n, 2;\nd = x\\;y;\ne = 5,;\n");
  ASSERT_TRUE(parser_.load(sof_, -1));
  EXPECT_EQ(readEntry(L"a", 0), "x; y");
  // Blanks before a closing brace or the terminator are dropped, and the other runs of blanks
  // shrink to one.
  EXPECT_EQ(readEntry(L"b", 0), "{1, { 2 , 3}}, 4");
  EXPECT_EQ(readEntry(L"b", 1), "{1, { 2 , 3}}");
  // The comment and its newline collapse to one blank before the comma.
  EXPECT_EQ(readEntry(L"c", 0), "1 , 2");
  EXPECT_EQ(readEntry(L"d", 0), "x;y");
  EXPECT_EQ(readEntry(L"e", 0), "5,");  // the delimiter goes first, the terminator stays
}

TEST_F(SofParserValue, RunOfElementsIsClampedToThoseThatExist) {
  open("value = 1, 2, 3, 4;\n");
  ASSERT_TRUE(parser_.load(sof_, -1));
  // Offsets count from 0. Offset 2 with count 5 asks for the third to seventh elements and gets
  // the two that exist.
  EXPECT_EQ(readRun(L"value", 2, 5), "3, 4");
  EXPECT_EQ(readRun(L"value", 0, 2), "1, 2");
  EXPECT_EQ(readRun(L"value", 1, 1), "2");
  EXPECT_EQ(readRun(L"value", 1, 2147483645), "2, 3, 4");  // the bound is 2^31 - 1
  // Past the last element; and a bound of 1 + (2^31 - 1) + 1, which wraps at
  // 32 bits to the lowest tags, so no element lies below it.
  const int32_t missing[][2] = {{4, 1}, {1, 2147483647}};
  for (const auto& run : missing) {
    ChildResult r = runInChild([&] {
      // getEntry prints a warning for a missing run, so it runs in a child and its output is
      // matched.
      printf("result=%d\n", parser_.getEntry(sof_, SysString(L"value"), run[0], run[1]));
    });
    EXPECT_TRUE(printsExactly(r.out, ENTRY_MISSING + "result=0\n"));
  }
}

TEST_F(SofParserValue, RunOfAValueWithoutElementsIsMissing) {
  // A blank value files only tag 0, so any run of its elements is missing.
  open("value = ;\n");
  ASSERT_TRUE(parser_.load(sof_, -1));
  ChildResult r =
      runInChild([&] { printf("result=%d\n", parser_.getEntry(sof_, SysString(L"value"), 0, 1)); });
  EXPECT_TRUE(printsExactly(r.out, ENTRY_MISSING + "result=0\n"));
}

TEST_F(SofParserValue, MissingParameterShowsItsName) {
  open("value = 1;\n");
  ASSERT_TRUE(parser_.load(sof_, -1));
  ChildResult r =
      runInChild([&] { printf("result=%d\n", parser_.getEntry(sof_, SysString(L"zz"), 0)); });
  // A missing name prints the name's debug line before the warning. Both a missing name and a
  // missing tag return -1, whereas a missing run returns 0.
  EXPECT_TRUE(printsExactly(
      r.out, "<SysString::param_a> value_d = (2 >= 2) \"zz\"\n" + ENTRY_MISSING + "result=-1\n"));
  ChildResult tag =
      runInChild([&] { printf("result=%d\n", parser_.getEntry(sof_, SysString(L"value"), 7)); });
  EXPECT_TRUE(printsExactly(tag.out, ENTRY_MISSING + "result=-1\n"));
}

TEST_F(SofParserValue, CheckParamsNamesTheParametersNotAskedFor) {
  open("first = 1;\nsecond = 2;\nthird = 3;\n");
  ASSERT_TRUE(parser_.load(sof_, -1));
  EXPECT_EQ(readEntry(L"first", 0), "1");
  // checkParams lists the parameters that getEntry has never read; so far only first has been
  // read.
  ChildResult r = runInChild([&] { printf("result=%d\n", parser_.checkParams(sof_) ? 1 : 0); });
  EXPECT_EQ(r.out, "unrecognized symbol(s): second, third\nresult=0\n");
  // Reading any entry of a parameter marks it as used; third is read through tag 1, its only
  // element.
  readEntry(L"second", 0);
  readEntry(L"third", 1);
  ChildResult all = runInChild([&] { printf("result=%d\n", parser_.checkParams(sof_) ? 1 : 0); });
  EXPECT_EQ(all.out, "result=1\n");
}

TEST_F(SofParserValue, CheckParamsAgainstAList) {
  open("a = 1;\nb = 2;\n");
  ASSERT_TRUE(parser_.load(sof_, -1));
  const SysString ab[] = {SysString(L"a"), SysString(L"b")};
  const SysString aa[] = {SysString(L"a"), SysString(L"a")};
  const SysString bax[] = {SysString(L"b"), SysString(L"a"), SysString(L"x")};
  EXPECT_TRUE(parser_.checkParams(ab, 2));
  // A true result needs every loaded parameter to appear in the list, and extra names such as x
  // are allowed.
  EXPECT_FALSE(parser_.checkParams(aa, 2));  // a listed twice does not cover b
  EXPECT_TRUE(parser_.checkParams(bax, 3));
  // Only the first count names are checked, so a count of 1 leaves b uncovered.
  EXPECT_FALSE(parser_.checkParams(ab, 1));
}

TEST_F(SofParserValue, GetParamsCopiesNamesInIndexOrder) {
  open("a = 1;\nb = 2;\nc = 3;\n");
  ASSERT_TRUE(parser_.load(sof_, -1));
  SysString names[2];
  // getParams fills at most count names, in index order, and returns how many it filled.
  EXPECT_EQ(parser_.getParams(names, 2), 2);
  EXPECT_STREQ(names[0].getValue(), L"a");
  EXPECT_STREQ(names[1].getValue(), L"b");
  SysString more[5];
  EXPECT_EQ(parser_.getParams(more, 5), 3);
  EXPECT_STREQ(more[2].getValue(), L"c");
  // A null array is fatal, and the exit closes the open object file.
  ChildResult r = runInChild([&] { parser_.getParams(nullptr, 2); });
  EXPECT_TRUE(endsFatally(
      r, fatalEnd(errorLine("sofp_05", "SofParser", "getParams", 52, "Invalid argument"))));
}

TEST_F(SofParserValue, StrayTerminatorOrBareStatementEndsIndexingQuietly) {
  for (const char* data :
       {"a = 1;\n;\nb = 2;\n", "a = 1;\nb;\nc = 3;\n", "a = 1;\n{x};\nc = 3;\n"}) {
    SCOPED_TRACE(data);
    TempDir dir;
    const std::string path = writeTextObject(dir, data);
    ChildResult r = runInChild([&] {
      const Indexed got = loadFile(path);
      printf("ok=%d entries=%zu\n", got.ok ? 1 : 0, got.entries.size());
    });
    EXPECT_EQ(r.out, "ok=1 entries=2\n");
  }
}

TEST_F(SofParserValue, SameParameterTwiceIsFatal) {
  open("a = 1;\na = 2;\n");
  // The second "a" makes the index refuse its tag 0 entry, which is fatal.
  ChildResult r = runInChild([&] { parser_.load(sof_, -1); });
  EXPECT_TRUE(endsFatally(
      r, fatalEnd(errorLine("sofl_01", "SofList", "add", 10107, "Object already in index"))));
}

TEST_F(SofParserValue, ImplicitSecondStatementIsRefusedByTheIndex) {
  open("7;\n8;\n");
  parser_.setImplicitParam();
  // Both implicit statements file under the one implicit name, and the second filing is refused
  // fatally.
  ChildResult r = runInChild([&] { parser_.load(sof_, -1); });
  EXPECT_TRUE(
      endsFatally(r, fatalEnd(errorLine("sofl_01", "SofList", "add", 52, "Invalid argument"))));
}

TEST_F(SofParserValue, ImplicitValueReadsAgainInImplicitMode) {
  open("  hello world ;\n");
  parser_.setImplicitParam();
  ASSERT_TRUE(parser_.load(sof_, -1));
  // setImplicitParam is called again before the read, so the implicit value is read in implicit
  // mode and comes back trimmed.
  parser_.setImplicitParam();
  EXPECT_EQ(readEntry(SofParser::IMPLICIT_PARAM.getValue(), 0), "hello world");
}

TEST_F(SofParserValue, DebugListsEveryMember) {
  open("a = 1, 2;\nb = ;\n");
  ASSERT_TRUE(parser_.load(sof_, -1));
  // b's blank value starts at 13 with size 2: its "=" is at 12 and its terminator at 14.
  ASSERT_EQ(parser_.getEntry(sof_, SysString(L"b"), 0), 2);
  // full_size_d (16) is the object's length. used_d shows a as unread and b as read through the
  // getEntry call above.
  ChildResult r = runInChild([&] { parser_.debug(L"m"); });
  EXPECT_EQ(r.status, 0);
  // The loader clears the statement's members but the start of its last
  // element; the index lists its tree, the flags follow on one indented line.
  EXPECT_EQ(r.out,
            "<SysChar::terminator_char_d> value_d = >;<, 59\n"
            "<SysChar::assignment_char_d> value_d = >=<, 61\n"
            "<SysChar::comment_char_d> value_d = >#<, 35\n"
            "<SysChar::blockstart_char_d> value_d = >{<, 123\n"
            "<SysChar::blockstop_char_d> value_d = >}<, 125\n"
            "<SysChar::delimiter_char_d> value_d = >,<, 44\n"
            "<SofParser::m> state_d = no_gpi\n"
            "<SofParser::m> block_count_d = 0\n"
            "<SofParser::m> token_count_d = 0\n"
            "<SofParser::m> param_d = -1\n"
            "<SofList::index_d> current_d = b.0:\t(pos = 13, size = 2)\n"
            "<SofList::index_d> root_d = \n"
            "a.1:\t(pos = 3, size = 2)\n"
            " a.0:\t(pos = 3, size = 6)\n"
            " a.2:\t(pos = 6, size = 2)\n"
            "  b.0:\t(pos = 13, size = 2)\n"
            "<SofList::index_d> debug_level_d = none\n"
            "<SofParser::m> used_size_d = 2\n"
            "<SofParser::m> used_d\n"
            "  false,true\n"
            "<SofParser::m> statement_asgn_d = -1\n"
            "<SofParser::m> statement_term_d = -1\n"
            "<SofParser::m> statement_last_token_d = 13\n"
            "<SofParser::m> base_position_d = 0\n"
            "<SofParser::m> full_size_d = 16\n"
            "<SofParser::m> debug_level_d = none\n");
}

TEST_F(SofParserValue, ShortReadWarns) {
  open("a = 1;\n");
  ASSERT_TRUE(parser_.load(sof_, -1));
  ChildResult r = runInChild([&] {
    SysString text;
    // After seeking to 4, the call asks for 10 characters; read reports a file read error and
    // returns false.
    sof_.seek(4, File::SET);
    printf("result=%d\n", parser_.read(text, sof_, 10) ? 1 : 0);
  });
  EXPECT_TRUE(printsExactly(
      r.out, errorLine("sofp_04", "SofParser", "read", 7, "File read Error") + "result=0\n"));
}

TEST_F(SofParserValue, ResetEmptiesTableAndIndex) {
  open("a = 1, 2;\n");
  ASSERT_TRUE(parser_.load(sof_, -1));
  ASSERT_TRUE(parser_.reset());
  EXPECT_EQ(parser_.table_d.getNumSymbols(), 0);
  // Table and index are empty and full_size_d is -1, but the used flags array keeps its size.
  EXPECT_EQ(parser_.index_d.getCount(parser_.index_d.getRoot()), 0);
  EXPECT_EQ(parser_.full_size_d, -1);
  EXPECT_EQ(parser_.used_size_d, 1);  // flags stay
  // Seeking back to the start of the data lets the same parser load again, with the same result.
  sof_.seek(0, File::SET);
  ASSERT_TRUE(parser_.load(sof_, -1));
  EXPECT_EQ(readEntry(L"a", 0), "1, 2");
}

// ---- failures ----

TEST(SofParserFailure, LoadRefusals) {
  TempDir dir;
  Sof closed;
  SofParser parser;
  // load on an object file that was never opened warns and returns false.
  ChildResult r = runInChild([&] { printf("result=%d\n", parser.load(closed, -1) ? 1 : 0); });
  EXPECT_TRUE(printsExactly(
      r.out, errorLine("sofp_04", "SofParser", "load", 5, "Attempt to read from a closed file") +
                 "result=0\n"));

  const std::string path = writeTextObject(dir, "a = 1;\n");
  // Sizes 0 and -2 are invalid and fatal, and the exit closes the file.
  for (int32_t size : {0, -2}) {
    ChildResult bad = runInChild([&] {
      Sof sof;
      openObject(sof, path);
      SofParser p;
      p.load(sof, size);
    });
    EXPECT_TRUE(endsFatally(
        bad,
        fatalReport("sofp_04", "SofParser", "load", 52, "Invalid argument") + sofClosing({path})));
  }

  ChildResult shortRead = runInChild([&] {
    Sof sof;
    openObject(sof, path);
    SofParser p;
    // A size of 50 goes past the 7 characters of data, so the read comes up short and load returns
    // false.
    const bool ok = p.load(sof, 50);
    sof.close();
    printf("result=%d\n", ok ? 1 : 0);
  });
  EXPECT_TRUE(printsExactly(
      shortRead.out,
      errorLine("sofp_04", "SofParser", "load", 7, "File read Error") + "result=0\n"));
}

// Refusals of the loader and the reader, each on one text object in a child:
// the child's whole output, and whether the run ends there.
TEST(SofParserFailure, RefusalsOfOneObject) {
  struct Case {
    const char* what;
    std::string data;
    // Works on the open object file; closes it when the run goes on.
    std::function<void(Sof&, SofParser&)> body;
    std::string out;  // report lines with their line numbers as N
    bool fatal;       // the run ends after `out`, closing the object file
  };
  const Case cases[] = {
      // The statements before the long name are indexed (a's value and its
      // one element), the rest is not.
      {"a name longer than a chunk stops the loading",
       "a = 1;\n" + std::string(SofParser::LOAD_CHUNK + 1, 'n') + " = 2;\nb = 3;\n",
       [](Sof& sof, SofParser& p) {
         const bool ok = p.load(sof, -1);
         sof.close();
         printf("result=%d entries=%zu\n", ok ? 1 : 0, allEntries(p).size());
       },
       errorLine("sofp_04", "SofParser", "load", 10303, "Error parsing statement") +
           "result=0 entries=2\n",
       false},
      {"an empty object", "", [](Sof& sof, SofParser& p) { p.load(sof, -1); },
       errorLine("sofp_04", "SofParser", "load", 52, "Invalid argument"), true},
      {"a refused name fails the load", "ok = 1;\na\\=b = 1;\n",
       [](Sof& sof, SofParser& p) {
         const bool ok = p.load(sof, -1);
         sof.close();
         printf("result=%d names=%d\n", ok ? 1 : 0, p.table_d.getNumSymbols());
       },
       errorLine("sofp_03", "SofParser", "assignName", 10200,
                 "SofSymbolTable class general error") +
           errorLine("sofp_03", "SofParser", "preParse", 10304, "Error parsing lvalue") +
           errorLine("sofp_04", "SofParser", "load", 10200, "SofSymbolTable class general error") +
           "result=0 names=1\n",
       false},
      {"reads of a second assignment and of a NUL", std::string("x = 1;\ny = a\0b;\n", 16),
       [](Sof& sof, SofParser& p) {
         SysString text;
         // The first 6 characters, "x = 1;", contain "=", which read refuses as an rvalue.
         printf("assign=%d\n", p.read(text, sof, 6) ? 1 : 0);
         sof.seek(10, File::SET);  // " a\0b;"
         printf("nul=%d\n", p.read(text, sof, 5) ? 1 : 0);
         sof.close();
       },
       errorLine("sofp_04", "SofParser", "read", 10305, "Error parsing rvalue") + "assign=0\n" +
           errorLine("sofp_04", "SofParser", "read", 10305, "Error parsing rvalue") + "nul=0\n",
       false},
      {"checkParams without the used flags", "a = 1;\n",
       [](Sof& sof, SofParser& p) {
         p.setImplicitParam();
         // No load has run here, and checkParams on the object ends fatally with 10300.
         p.checkParams(sof);
       },
       errorLine("sofp_05", "SofParser", "checkParams", 10300, "SofParser class general error"),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = writeTextObject(dir, c.data);
    // Each case runs in a child that opens the object file itself, so the fatal cases can end that
    // process.
    ChildResult r = runInChild([&] {
      Sof sof;
      openObject(sof, path);
      SofParser p;
      c.body(sof, p);
    });
    if (c.fatal) {
      EXPECT_TRUE(endsFatally(r, c.out + EXITING_TEXT + sofClosing({path})));
    } else {
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(noLines(r.out), c.out);
    }
  }
}

TEST(SofParserFailure, BinaryObjectFilesPassThrough) {
  TempDir dir;
  const std::string path = dir.file("b.sof");
  {
    Sof sof;
    // A binary object file whose obj holds one 4-byte integer.
    ASSERT_TRUE(sof.open(wide(path), File::WRITE_ONLY, File::BINARY));
    ASSERT_TRUE(sof.put(SysString(L"obj"), 0, 4));
    const int32_t v = 42;
    ASSERT_EQ(sof.write(&v, 4, 1), 1);
    ASSERT_TRUE(sof.close());
  }
  Sof sof;
  openObject(sof, path);
  SofParser parser;
  // On a binary object, load succeeds, and getEntry returns 1 for a name never written, in both
  // its single and run forms.
  EXPECT_TRUE(parser.load(sof, -1));
  EXPECT_EQ(parser.getEntry(sof, SysString(L"value"), 0), 1);
  EXPECT_EQ(parser.getEntry(sof, SysString(L"value"), 0, 3), 1);
  EXPECT_TRUE(parser.checkParams(sof));
  ChildResult r = runInChild([&] {
    SysString text;
    // Reading text from the binary object is an invalid argument and fatal.
    parser.read(text, sof, 4);
  });
  sof.close();
  EXPECT_TRUE(endsFatally(
      r, fatalReport("sofp_04", "SofParser", "read", 52, "Invalid argument") + sofClosing({path})));
}

// ---- objects written by the object file itself ----

TEST(SofParserWritten, NestedBlockReadsBackAsOneParameter) {
  TempDir dir;
  const std::string path = dir.file("n.sof");
  {
    Sof sof;
    ASSERT_TRUE(sof.open(wide(path), File::WRITE_ONLY, File::TEXT));
    ASSERT_TRUE(sof.put(SysString(L"obj"), 0, -1));
    ASSERT_TRUE(sof.puts(SysString(L"name = outer;\n")));
    // writeLabelPrefix and writeLabelSuffix enclose the inner statements as the value of parameter
    // inner.
    ASSERT_TRUE(sof.writeLabelPrefix(SysString(L"inner")));
    ASSERT_TRUE(sof.puts(SysString(L"x = 1, 2;\n")));
    ASSERT_TRUE(sof.puts(SysString(L"y = \"q\";\n")));
    ASSERT_TRUE(sof.writeLabelSuffix(SysString(L"inner")));
    ASSERT_TRUE(sof.close());
  }
  Sof sof;
  openObject(sof, path);
  SofParser outer;
  ASSERT_TRUE(outer.load(sof, -1));
  // getEntry leaves the object file at inner's value, so the inner load below reads exactly length
  // characters from there.
  const int32_t length = outer.getEntry(sof, SysString(L"inner"), 0);
  ASSERT_GT(length, 0);

  // The block's text is an object of its own, read in nested mode.
  SofParser inner;
  // Nested mode lets the braced block load as an object of its own.
  inner.setNest();
  ASSERT_TRUE(inner.load(sof, length));
  SysString text;
  // Tag 2 is x's second element, "2".
  ASSERT_GT(inner.getEntry(sof, SysString(L"x"), 2), 0);
  ASSERT_TRUE(inner.read(text, sof, inner.getEntry(sof, SysString(L"x"), 2)));
  EXPECT_STREQ(text.getValue(), L"2");
  ASSERT_TRUE(inner.read(text, sof, inner.getEntry(sof, SysString(L"y"), 0)));
  EXPECT_STREQ(text.getValue(), L"q");
  EXPECT_TRUE(inner.checkParams(sof));

  // The outer parser's getEntry repositions the file, so the outer values still read back after
  // the inner load.
  ASSERT_TRUE(outer.read(text, sof, outer.getEntry(sof, SysString(L"name"), 0)));
  EXPECT_STREQ(text.getValue(), L"outer");
  EXPECT_TRUE(outer.checkParams(sof));
  sof.close();
}

}  // namespace
