// Sdb: items without a name, list files that are no use (none of the right
// objects, or already open in the nesting: a list naming itself or a cycle),
// and output names that would overwrite their input.
#include "Sdb.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "CommandLine.h"
#include "CommandLineWords.h"
#include "Console.h"
#include "SdbWalk.h"
#include "SleepLog.h"
#include "SofBytes.h"
#include "TempDir.h"
#include "TestHelpers.h"

namespace {

std::string text(const SysString& s) { return narrow(s); }

// The walk in a child, printed as "names: ..." after whatever the walk
// printed, then whether a further name comes (the walk stays ended once a
// list file was no use) and the waits asked for (an open that was tried
// would wait).
ChildResult walkInChild(const std::function<void(Sdb&)>& fill) {
  return runInChild([&] {
    takeSleepLog();  // what the parent asked for is not this walk's
    Sdb sdb;
    fill(sdb);
    std::string names = walk(sdb);
    Console::put(String(wide("names: " + names)));
    Filename n;
    Console::put(String(sdb.getName(n) ? L"more" : L"ended"));
    Console::put(String(wide("waits: " + takeSleepLog())));
  });
}

// A binary list object of these entries: the count, then the entries.
std::string binList(const std::vector<std::pair<std::string, bool>>& entries) {
  std::string data = le32(static_cast<uint32_t>(entries.size()));
  for (const auto& [name, is_list] : entries) data += binPair(name, is_list);
  return data;
}

// The console lines of a list file that is no use: its name, then the
// warning.
std::string unusable(const std::string& name, int code, const std::string& message) {
  return name + "\n" + errorLine("sdb_06", "Sdb", "iterate", code, message);
}

const char* const NOT_SDB = "Not a Sdb file";

class SdbList : public TempDirTest {
 protected:
  // A text list file of one "Sdb" object holding these lines.
  std::string textList(const std::string& name, const std::string& lines) {
    return put(name, textSof({{"Sdb", 0, lines}}));
  }
};

}  // namespace

// ---- items without a name ----

TEST(SdbEmptyNames, AFirstEntryWithoutANameYieldsNothing) {
  Sdb sdb;
  sdb.append(L"");
  sdb.append(L"x");
  ASSERT_TRUE(sdb.gotoFirst());
  EXPECT_EQ(sdb.iterate(), 1);
  EXPECT_EQ(walk(sdb), "x");

  Sdb alone;
  alone.append(L"", true);
  EXPECT_EQ(walk(alone), "");
  Filename n;
  EXPECT_FALSE(alone.getName(n));
}

// Past the first entry a name is looked at before it is taken: an empty one
// ends the process.
TEST(SdbEmptyNames, ALaterEntryWithoutANameIsFatal) {
  ChildResult r = runInChild([] {
    Sdb sdb;
    sdb.append(L"x");
    sdb.append(L"");
    walk(sdb);
  });
  EXPECT_TRUE(
      endsFatally(r, fatalReport("sdb_06", "Sdb", "iterate", 45300, "Sdb class general error")));
}

TEST_F(SdbList, ListItemsWithoutANameYieldNothing) {
  struct Case {
    const char* what;
    std::string list;
  };
  const Case cases[] = {
      {"binary, plain",
       put("plain.sof",
           binarySof({{"Sdb", 0, binList({{"a", false}, {"", false}, {"b", false}})}}))},
      // Never an open of "" (which would retry and wait).
      {"binary, list flag",
       put("flag.sof", binarySof({{"Sdb", 0, binList({{"a", false}, {"", true}, {"b", false}})}}))},
      {"text, bare marker", textList("marker.sof", "a\n(list)   \n(list) \nb\n")},
  };
  for (const Case& c : cases) {
    ChildResult r = walkInChild([&](Sdb& sdb) { sdb.append(String(wide(c.list)), true); });
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.out, "names: a b\nended\nwaits: \n") << c.what;
  }
}

TEST(SdbEmptyNames, FromTheCommandLine) {
  struct Case {
    std::vector<std::string> words;
    const char* names;
  };
  const Case cases[] = {
      {{"prog", "", "x"}, "x"},
      {{"prog", "-l", "", "x"}, "x"},
      {{"prog", ""}, ""},
  };
  for (const Case& c : cases) {
    Sdb sdb;
    CommandLine cmdl(sdb);
    ASSERT_TRUE(parseWords(cmdl, c.words));
    EXPECT_EQ(walk(sdb), c.names) << c.words.size();
  }
  ChildResult r = runInChild([] {
    Sdb sdb;
    CommandLine cmdl(sdb);
    parseWords(cmdl, {"prog", "x", ""});
    walk(sdb);
  });
  EXPECT_TRUE(
      endsFatally(r, fatalReport("sdb_06", "Sdb", "iterate", 45300, "Sdb class general error")));
}

// ---- list files that are no use ----

// An object file without an object named "Sdb" is closed before it is let
// go: no warning of a file deleted while open comes before the name and
// warning.
TEST_F(SdbList, NoListObjectIsClosedFirst) {
  const std::string files[] = {
      put("other.sof", binarySof({{"other", 0, binList({{"n", false}})}})),
      put("other.txt.sof", textSof({{"other", 0, "n\n"}})),
  };
  for (const std::string& file : files) {
    ChildResult r = walkInChild([&](Sdb& sdb) {
      sdb.append(L"a");
      sdb.append(String(wide(file)), true);
      sdb.append(L"c");
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(
        printsExactly(r.out, unusable(file, 45301, NOT_SDB) + "names: a\nended\nwaits: \n"));
  }
}

// A list file already open in the nesting, whatever the spelling of its
// name, is not opened again: its name and the warning, and the walk ends
// after the names queued before it.
TEST_F(SdbList, AListAlreadyOpenEndsTheWalk) {
  const std::string self = path("self.sof");
  textList("self.sof", "x\n(list) " + self + "\ny\n");
  // Through another spelling of the same file.
  const std::string p = path("p.sof");
  const std::string p_again = path("sub/../p.sof");
  std::filesystem::create_directories(path("sub"));
  textList("p.sof", "p1\n(list) " + path("q.sof") + "\np2\n");
  textList("q.sof", "q1\n(list) " + p_again + "\nq2\n");
  // Three files, the last binary.
  const std::string one = path("one.sof");
  textList("one.sof", "1\n(list) " + path("two.sof") + "\n");
  textList("two.sof", "2\n(list) " + path("three.sof") + "\n");
  put("three.sof", binarySof({{"Sdb", 0, binList({{"3", false}, {one, true}, {"4", false}})}}));
  // A binary file naming itself.
  const std::string bin = path("bin.sof");
  put("bin.sof", binarySof({{"Sdb", 0, binList({{"b", false}, {bin, true}})}}));

  struct Case {
    std::string list;
    std::string repeated;  // as the list names it
    std::string names;
  };
  const Case cases[] = {
      {self, self, "a x"},
      {p, p_again, "a p1 q1"},
      {one, one, "a 1 2 3"},
      {bin, bin, "a b"},
  };
  for (const Case& c : cases) {
    ChildResult r = walkInChild([&](Sdb& sdb) {
      sdb.append(L"a");
      sdb.append(String(wide(c.list)), true);
      sdb.append(L"c");
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(printsExactly(
        r.out, unusable(c.repeated, 45301, NOT_SDB) + "names: " + c.names + "\nended\nwaits: \n"));
  }
}

// Only the nesting counts: a list named again after it was closed, or by
// two lists side by side, is read each time; a rewound walk starts afresh.
TEST_F(SdbList, AListClosedMayBeReadAgain) {
  const std::string inner = textList("inner.sof", "i\n");
  const std::string outer =
      textList("outer.sof", "(list) " + inner + "\no\n(list) " + inner + "\n");
  Sdb sdb;
  sdb.append(String(wide(outer)), true);
  sdb.append(String(wide(inner)), true);
  EXPECT_EQ(walk(sdb), "i o i i");
  EXPECT_EQ(walk(sdb), "i o i i");

  // A list that names itself ends this walk; the next one starts afresh.
  const std::string self = textList("self.sof", "s\n(list) " + path("self.sof") + "\n");
  ChildResult r = runInChild([&] {
    Sdb again;
    again.append(String(wide(self)), true);
    Console::put(String(wide(walk(again) + "|" + walk(again))));
  });
  EXPECT_TRUE(printsExactly(
      r.out, unusable(self, 45301, NOT_SDB) + unusable(self, 45301, NOT_SDB) + "s|s\n"));
}

// ---- output names ----

// An output name that would be the input itself is made unique, whichever
// way it was derived.
TEST_F(SdbList, AnOutputNeverNamesItsInput) {
  std::filesystem::create_directories(path("a"));
  put("a/b.wav", "");
  put("a/c", "");
  put("a/d.sof", "");
  put("a/d_0.sof", "");
  struct Case {
    const char* input;
    const char* out_dir;  // "" for none
    int32_t levels;
    const char* ext;
    const char* output;
  };
  const Case cases[] = {
      // No output directory, no new extension: the input's own name.
      {"a/b.wav", "", 0, "", "a/b_0.wav"},
      // No extension on either side.
      {"a/c", "", 0, "", "a/c_0"},
      {"a/d.sof", "", 0, "sof", "a/d_1.sof"},
      // An output directory that is the input's own, spelled otherwise.
      {"a/d.sof", "a/.", 0, "sof", "a/./d_1.sof"},
      // More levels kept than the input has: the input's own directory.
      {"a/b.wav", "out", 5, "wav", "a/b_0.wav"},
      {"a/b.wav", "", 0, "sof", "a/b.sof"},
  };
  for (const Case& c : cases) {
    Sdb sdb;
    sdb.setOutputDirectory(String(wide(c.out_dir[0] ? path(c.out_dir) : "")));
    sdb.setDirPreserve(c.levels);
    sdb.setNewExtension(String(wide(c.ext)));
    Filename out;
    EXPECT_TRUE(sdb.transformName(out, Filename(wide(path(c.input)).getValue())));
    EXPECT_EQ(text(out), path(c.output)) << c.input << " " << c.out_dir << " " << c.ext;
  }
}
