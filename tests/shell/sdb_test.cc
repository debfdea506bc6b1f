// Sdb: list-file lines, whole list objects, the walk in batches through
// nested text and binary list files, unusable list files, output names.
#include "Sdb.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Console.h"
#include "SdbWalk.h"
#include "SofBytes.h"
#include "TempDir.h"
#include "TestHelpers.h"

namespace {

// Narrows a SysString so the checks compare plain std::string values.
std::string text(const SysString& s) { return narrow(s); }

}  // namespace

// ---- one line of a text list file ----

TEST(SdbParse, LineSyntax) {
  // Each row gives a line, whether parse reports a whole entry, the name it leaves, and the list
  // flag. The marker must be exactly "(list)" followed by a space: "(list)inner.sof" and "(LIST)
  // inner.sof" stay plain names. Rows that return false but leave a name ("part\\" leaves "part")
  // show text that is kept for joining with the next line.
  struct Case {
    const char* line;
    bool entry;
    const char* name;
    bool is_list;
  };
  const Case cases[] = {
      {"  a.wav", true, "a.wav", false},
      {"a b.wav", true, "a b.wav", false},
      {"a.wav  ", true, "a.wav  ", false},
      {"", false, "", false},
      {"   ", false, "", false},
      {"  # comment", false, "", false},
      {"\\#x", true, "#x", false},
      {"\\ lead", true, " lead", false},
      {"(list) inner.sof", true, "inner.sof", true},
      {"(list)   inner.sof", true, "inner.sof", true},
      {"(list)inner.sof", true, "(list)inner.sof", false},
      {"(LIST) inner.sof", true, "(LIST) inner.sof", false},
      {"a.wav # first", true, "a.wav ", false},
      {"(list) x # first", true, "(list) x ", false},
      {"a.wav#", false, "a.wav", false},
      {"part\\", false, "part", false},
      {"a\\\\b", true, "a\\b", false},
  };
  for (const Case& c : cases) {
    Filename name;
    // Starting at true makes every row prove that parse clears the flag for a plain entry rather
    // than leaving it as it was.
    bool is_list = true;
    EXPECT_EQ(Sdb::parse(name, is_list, String(wide(c.line))), c.entry) << c.line;
    EXPECT_EQ(text(name), c.name) << c.line;
    EXPECT_EQ(is_list, c.is_list) << c.line;
  }
}

// parse adds to whatever name already holds instead of replacing it: "part" followed by "two"
// gives "parttwo". This is how a line ending in a backslash joins the next one.
TEST(SdbParse, AppendsToWhatTheNameHolds) {
  Filename name(L"part");
  bool is_list = true;
  EXPECT_TRUE(Sdb::parse(name, is_list, String(L"two")));
  EXPECT_EQ(text(name), "parttwo");
  EXPECT_FALSE(is_list);
}

// ---- list files ----

class SdbFiles : public TempDirTest {
 protected:
  // A text list file of one object per text.
  std::string textList(const std::string& name, const std::vector<std::string>& objects) {
    // Each object is named "Sdb" and tagged with its position, so the first object has tag 0 and
    // the second tag 1.
    std::vector<SofObject> o;
    for (size_t k = 0; k < objects.size(); k++) o.push_back({"Sdb", int32_t(k), objects[k]});
    return put(name, textSof(o));
  }
};

TEST_F(SdbFiles, ReadDataTextContinuesLines) {
  // The blank line and the "# c" comment give no entries, "part\\" joins "two" into "parttwo", and
  // "(list) in.sof" becomes a list entry.
  const std::string list = textList("l.sof", {"a\n  \npart\\\ntwo\n# c\n(list) in.sof\n"});
  Sof sof;
  ASSERT_TRUE(sof.open(wide(list), File::READ_ONLY));
  Sdb sdb;
  // "old" is absent from the expected entries, so read replaces the earlier contents instead of
  // appending to them.
  sdb.append(L"old");
  ASSERT_TRUE(sdb.read(sof, 0, Sdb::CLASS_NAME));
  sof.close();
  Sdb expected;
  expected.append(L"a");
  expected.append(L"parttwo");
  expected.append(L"in.sof", true);
  EXPECT_TRUE(sdb.eq(expected));
  // No object has tag 5, so read fails.
  EXPECT_FALSE(sdb.read(sof, 5, Sdb::CLASS_NAME));
}

TEST_F(SdbFiles, ReadDataBinary) {
  // The object data is the entry count (2), then each entry as a length-prefixed name and a list
  // byte.
  const std::string list = put(
      "b.sof", binarySof({{"Sdb", 1, le32(2) + binPair("n1", false) + binPair("l2.sof", true)}}));
  Sof sof;
  ASSERT_TRUE(sof.open(wide(list), File::READ_ONLY));
  Sdb sdb;
  ASSERT_TRUE(sdb.read(sof, 1, Sdb::CLASS_NAME));
  sof.close();
  Sdb expected;
  expected.append(L"n1");
  expected.append(L"l2.sof", true);
  EXPECT_TRUE(sdb.eq(expected));
}

// ---- the walk ----

TEST(SdbWalk, PlainEntriesAndEmpty) {
  Sdb sdb;
  // An empty Sdb walks as "(empty)", and getName then yields nothing.
  EXPECT_EQ(walk(sdb), "(empty)");
  Filename name;
  EXPECT_FALSE(sdb.getName(name));
  sdb.append(L"a");
  sdb.append(String(L"b"));
  Filename c(L"c");
  sdb.append(c);
  EXPECT_EQ(walk(sdb), "a b c");
  // Once the walk has ended, gotoNext fails, but the next walk sees all three names again because
  // it starts from the first.
  EXPECT_FALSE(sdb.gotoNext());
  EXPECT_EQ(walk(sdb), "a b c");  // rewound
}

TEST(SdbWalk, BatchesOfTen) {
  Sdb sdb;
  std::string all;
  for (int k = 0; k < 25; k++) {
    sdb.append(String(wide("f" + std::to_string(k))));
    all += (k ? " f" : "f") + std::to_string(k);
  }
  ASSERT_TRUE(sdb.gotoFirst());
  // With 25 entries, iterate yields at most ten names per batch: 10, 10, then 5, and 0 once
  // everything is used.
  EXPECT_EQ(sdb.iterate(), 10);
  EXPECT_EQ(sdb.iterate(), 10);
  EXPECT_EQ(sdb.iterate(), 5);
  EXPECT_EQ(sdb.iterate(), 0);
  EXPECT_EQ(walk(sdb), all);
}

TEST_F(SdbFiles, NestedTextLists) {
  const std::string inner = textList("inner.sof", {"y\n"});
  const std::string outer =
      textList("outer.sof", {"x\n\n# comment\n(list) " + inner + "\n", "z\n"});
  Sdb sdb;
  sdb.append(L"first");
  sdb.append(String(wide(outer)), true);
  sdb.append(L"last");
  EXPECT_EQ(walk(sdb), "first x y z last");
}

TEST_F(SdbFiles, BinaryListObjectsInOrder) {
  const std::string inner = textList("inner.sof", {"in1\nin2\n"});
  const std::string list =
      put("b.sof", binarySof({{"Sdb", 1, le32(2) + binPair("b1", false) + binPair(inner, true)},
                              {"other", 2, le32(7)},
                              {"Sdb", 3, le32(1) + binPair("b2", false)}}));
  Sdb sdb;
  sdb.append(String(wide(list)), true);
  EXPECT_EQ(walk(sdb), "b1 in1 in2 b2");
}

TEST_F(SdbFiles, UnusableListEndsTheWalk) {
  const std::string bad = put("bad.txt", "plain text\n");
  const std::string nosdb = textList("nosdb.sof", {});
  // textList only supplies the path; put then rewrites the file with a single object named
  // "other", so no Sdb object exists.
  put("nosdb.sof", textSof({{"other", 0, "x\n"}}));
  struct Case {
    std::string file;
    std::string output;
  };
  // The object file's own report of a file that is none, then the name and
  // the warning; the name queued before stays, the entry after is never
  // reached.
  const Case cases[] = {
      {bad, "sof_03:N: Error in Sof::openRead [10001] Not an Sof file\n" + bad +
                "\nsdb_06:N: Error in Sdb::iterate [10001] Not an Sof file\n"},
      {nosdb, nosdb + "\nsdb_06:N: Error in Sdb::iterate [45301] Not a Sdb file\n"},
  };
  for (const Case& c : cases) {
    ChildResult r = runInChild([&] {
      Sdb sdb;
      sdb.append(L"a");
      sdb.append(String(wide(c.file)), true);
      sdb.append(L"c");
      std::string names = walk(sdb);
      Console::put(String(wide("names: " + names)));
      // The walk stays ended until it is rewound.
      Filename n;
      Console::put(String(sdb.getName(n) ? L"more" : L"ended"));
    });
    EXPECT_EQ(r.status, 0);
    // The output goes through noLines so that the expected report lines can write their line
    // number as N.
    EXPECT_EQ(noLines(r.out), c.output + "names: a\nended\n") << r.out;
  }
}

// ---- output names ----

TEST_F(SdbFiles, TransformName) {
  std::filesystem::create_directories(path("a"));
  put("a/b.wav", "");
  put("a/b.sof", "");
  std::filesystem::create_directories(path("out"));
  Sdb sdb;
  Filename out;
  // Without any settings, b.wav maps to b.sof. b.sof itself would name its own input, so it
  // becomes b_0.sof. "-" passes through unchanged, and a missing input fails and leaves out empty.
  EXPECT_TRUE(sdb.transformName(out, Filename(wide(path("a/b.wav")).getValue())));
  EXPECT_EQ(text(out), path("a/b.sof"));
  EXPECT_TRUE(sdb.transformName(out, Filename(wide(path("a/b.sof")).getValue())));
  EXPECT_EQ(text(out), path("a/b_0.sof"));
  EXPECT_TRUE(sdb.transformName(out, Filename(L"-")));
  EXPECT_EQ(text(out), "-");
  EXPECT_FALSE(sdb.transformName(out, Filename(wide(path("a/none.wav")).getValue())));
  EXPECT_EQ(text(out), "");

  // With output directory "out" and one level kept, the input's last directory "a" is carried over
  // to give out/a/b.sof, and that directory is created.
  sdb.setOutputDirectory(String(wide(path("out"))));
  sdb.setDirPreserve(1);
  EXPECT_TRUE(sdb.transformName(out, Filename(wide(path("a/b.wav")).getValue())));
  EXPECT_EQ(text(out), path("out/a/b.sof"));
  EXPECT_TRUE(std::filesystem::is_directory(path("out/a")));

  // An output directory that is the input's own: never the input itself.
  sdb.setOutputDirectory(String(wide(path("a"))));
  sdb.setDirPreserve(0);
  EXPECT_TRUE(sdb.transformName(out, Filename(wide(path("a/b.sof")).getValue())));
  EXPECT_EQ(text(out), path("a/b_0.sof"));
}

TEST(SdbWrapper, CopiesAreFatal) {
  // Each case runs in its own child because the fatal report ends the process; both copying and
  // assigning a WSof end with code 42101.
  ChildResult r = runInChild([] {
    Sdb::WSof a;
    Sdb::WSof b(a);
  });
  EXPECT_TRUE(endsFatally(r, fatalReport("include/Sdb", "Wrapper", "copy constructor", 42101,
                                         "Method not defined by wrapper")));
  r = runInChild([] {
    Sdb::WSof a;
    Sdb::WSof b;
    b.assign(a);
  });
  EXPECT_TRUE(endsFatally(
      r, fatalReport("include/Sdb", "Wrapper", "assign", 42101, "Method not defined by wrapper")));
}

TEST(SdbSettings, ClearModes) {
  Sdb sdb;
  sdb.append(L"a");
  sdb.setOutputDirectory(String(L"out"));
  sdb.setDirPreserve(2);
  sdb.setNewExtension(String(L"txt"));
  // RETAIN empties the entries but keeps the output directory, levels and extension. RELEASE
  // resets everything, so the Sdb then equals a fresh one.
  EXPECT_TRUE(sdb.clear(Integral::RETAIN));
  EXPECT_EQ(sdb.length(), 0);
  EXPECT_EQ(text(sdb.outputDirectory()), "out");
  EXPECT_EQ(int32_t(sdb.dirPreserve()), 2);
  EXPECT_EQ(text(sdb.newExtension()), "txt");
  sdb.append(L"a");
  EXPECT_TRUE(sdb.clear(Integral::RELEASE));
  EXPECT_TRUE(sdb.eq(Sdb()));
}
