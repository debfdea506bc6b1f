// Pair<Filename, Boolean> and Wrapper<Sof>: values, object-file input, the
// wrapper's refusals; the file list of pairs read from object files.
#include "Pair.h"

#include <gtest/gtest.h>

#include <string>

#include "../scalar/object_file_read.h"
#include "Boolean.h"
#include "ChildProcess.h"
#include "DoubleLinkedList.h"
#include "Filename.h"
#include "SofBytes.h"
#include "TestHelpers.h"
#include "Wrapper.h"

using FilePair = Pair<Filename, Boolean>;
using FileList = DoubleLinkedList<FilePair>;

namespace {

FilePair makePair(const wchar_t* text, bool flag, Filename::OS os = Filename::UNIX) {
  // The name, the naming convention and the flag are each set separately, and the convention
  // defaults to UNIX.
  FilePair p;
  p.first().assign(text);
  p.first().setOS(os);
  p.second().assign(Boolean(flag));
  return p;
}

std::string text(const SysString& s) { return narrow(s); }

}  // namespace

TEST(PairTest, NamesAndDefaults) {
  // The list name nests the pair name without spaces.
  EXPECT_EQ(text(FilePair::name()), "Pair<Filename,Boolean>");
  EXPECT_EQ(text(FileList::name()), "DoubleLinkedList<Pair<Filename,Boolean>>");
  EXPECT_EQ(text(Wrapper<Sof>::name()), "Wrapper");
  FilePair p;
  EXPECT_EQ(text(p.first()), "");
  EXPECT_EQ(p.first().getOS(), Filename::UNIX);
  EXPECT_FALSE(p.second());
}

TEST(PairTest, ClearInEveryModeEmptiesNameKeepsConvention) {
  // Every mode empties the name and sets the flag false, but keeps the WINDOWS convention set on
  // the name.
  for (Integral::CMODE mode :
       {Integral::RETAIN, Integral::RESET, Integral::RELEASE, Integral::FREE}) {
    FilePair p = makePair(L"a/b.wav", true, Filename::WINDOWS);
    EXPECT_TRUE(p.clear(mode));
    EXPECT_EQ(text(p.first()), "");
    EXPECT_EQ(p.first().getOS(), Filename::WINDOWS);
    EXPECT_FALSE(p.second());
  }
}

TEST(PairTest, AssignCopiesConventionAndEqIgnoresIt) {
  FilePair src = makePair(L"x.sof", true, Filename::WINDOWS);
  FilePair dst;
  EXPECT_TRUE(dst.assign(src));
  EXPECT_EQ(text(dst.first()), "x.sof");
  EXPECT_EQ(dst.first().getOS(), Filename::WINDOWS);
  EXPECT_TRUE(dst.second());
  FilePair copy(src);
  EXPECT_EQ(copy.first().getOS(), Filename::WINDOWS);

  // eq ignores the convention, so UNIX and WINDOWS pairs match. It does compare the name with
  // case, and the flag.
  EXPECT_TRUE(makePair(L"x.sof", true, Filename::UNIX).eq(src));
  EXPECT_FALSE(makePair(L"X.sof", true).eq(src));
  EXPECT_FALSE(makePair(L"x.sof", false).eq(src));
}

TEST(PairTest, PooledObjects) {
  // delete hands the storage back to a pool, and the next new takes the same address; p is only
  // compared as an address after the delete.
  FilePair* p = new FilePair(makePair(L"a", true));
  EXPECT_EQ(text(p->first()), "a");
  delete p;
  FilePair* q = new FilePair;
  EXPECT_EQ(q, p);  // a released slot is the next one handed out
  delete q;
}

using PairRead = ObjectFileRead;

TEST_F(PairRead, TextValueOfTwoElements) {
  // The value is split at the comma, so the space inside "a b.txt" stays part of the name.
  open(textSof({{"obj", 1, "value = a b.txt, true;\n"}}));
  select("obj", 1);
  FilePair p;
  EXPECT_TRUE(p.readData(sof_, String(L"value"), -1, true, false));
  EXPECT_EQ(text(p.first()), "a b.txt");
  EXPECT_TRUE(p.second());
}

TEST_F(PairRead, ImplicitValue) {
  // The data has no "name =" prefix; an empty parameter name with false reads it as the object's
  // whole value.
  open(textSof({{"obj", 1, "in.sof, false;\n"}}));
  select("obj", 1);
  FilePair p = makePair(L"old", true);
  EXPECT_TRUE(p.readData(sof_, String(L""), -1, false, false));
  EXPECT_EQ(text(p.first()), "in.sof");
  EXPECT_FALSE(p.second());
}

TEST_F(PairRead, WrongElementCountIsWarning7) {
  // One element and three elements are both rejected.
  const char* values[] = {"value = a.txt;\n", "value = a.txt, true, x;\n"};
  for (const char* v : values) {
    open(textSof({{"obj", 1, v}}));
    select("obj", 1);
    // The report is printed to stdout, so the read runs in a child whose output is captured.
    ChildResult r = runInChild([&] {
      FilePair p = makePair(L"old", true);
      bool ok = p.readData(sof_, String(L"value"), -1, true, false);
      printf("%d %s %d\n", ok, text(p.first()).c_str(), bool(p.second()));
    });
    EXPECT_EQ(r.status, 0);
    // Exit status 0 shows the report is not fatal: readData returns false and leaves the pair at
    // "old", true.
    EXPECT_EQ(noLines(r.out),
              "include/Pair:N: Error in Pair<Filename,Boolean>::readData [7] File read Error\n"
              "0 old 1\n")
        << v;
    // The file is closed before the next iteration opens a new one.
    sof_.close();
  }
}

TEST_F(PairRead, BinaryIsNameThenFlagWithoutCount) {
  // Each binPair is a name then a flag, with no element count; the two pairs are read by two
  // successive calls.
  open(binarySof({{"obj", 1, binPair("dir/f.wav", true) + binPair("g", false)}}));
  select("obj", 1);
  FilePair p;
  EXPECT_TRUE(p.readData(sof_, String(L"value"), -1, true, false));
  EXPECT_EQ(text(p.first()), "dir/f.wav");
  EXPECT_TRUE(p.second());
  EXPECT_TRUE(p.readData(sof_, String(L""), -1, false, true));
  EXPECT_EQ(text(p.first()), "g");
  EXPECT_FALSE(p.second());
}

class ListRead : public ObjectFileRead {
 protected:
  // The items in order ("name+" for a list file, "name-" otherwise); moves
  // the cursor.
  static std::string dump(FileList& list) {
    std::string out;
    // gotoFirst and gotoNext return false past the end, which ends the walk.
    for (bool more = list.gotoFirst(); more; more = list.gotoNext()) {
      out += text(list.getCurr()->first()) + (list.getCurr()->second() ? "+" : "-") + ";";
    }
    return out;
  }
};

TEST_F(ListRead, TextEntriesInOrderModeKept) {
  // The "(list) " text is kept as part of the name and not treated as syntax.
  open(textSof({{"obj", 1, "files = {a.wav, false}, {(list) b.sof, true}, {c, false};\n"}}));
  select("obj", 1);
  for (DstrBase::ALLOCATION mode : {DstrBase::SYSTEM, DstrBase::USER}) {
    FileList list(mode);
    // The object is found again at the start of each pass, so both modes read the same data.
    ASSERT_TRUE(sof_.find(sof_.getSymbolTable().getIndex(SysString(L"obj")), 1));
    EXPECT_TRUE(list.readData(sof_, String(L"files"), -1, true, false));
    // After the read, the cursor sits on the last pair read.
    EXPECT_EQ(text(list.getCurr()->first()), "c");
    EXPECT_EQ(dump(list), "a.wav-;(list) b.sof+;c-;");
    EXPECT_EQ(list.getAllocationMode(), mode);
    // The pairs read belong to a USER list's owner.
    list.setAllocationMode(DstrBase::SYSTEM);
  }
}

TEST_F(ListRead, TextWithoutTheParameterIsEmpty) {
  open(textSof({{"obj", 1, "other = 3;\n"}}));
  select("obj", 1);
  FileList list;
  // The pair already held is not in the result, so readData on a missing parameter returns true
  // with the list emptied.
  list.insertLast(new FilePair(makePair(L"x", true)));
  EXPECT_TRUE(list.readData(sof_, String(L"files"), -1, true, false));
  EXPECT_TRUE(list.isEmpty());
}

TEST_F(ListRead, MalformedSecondEntryKeepsFirst) {
  // The one-element entry {b} fails: Pair reports first, then the list. readData returns false,
  // and only the first pair stays in the list.
  open(textSof({{"obj", 1, "files = {a, true}, {b}, {c, false};\n"}}));
  select("obj", 1);
  ChildResult r = runInChild([&] {
    FileList list;
    bool ok = list.readData(sof_, String(L"files"), -1, true, false);
    printf("%d %d\n", ok, list.length());
  });
  EXPECT_EQ(noLines(r.out),
            "include/Pair:N: Error in Pair<Filename,Boolean>::readData [7] File read Error\n"
            "include/DoubleLinkedList:N: Error in "
            "DoubleLinkedList<Pair<Filename,Boolean>>::readData [7] File read Error\n"
            "0 1\n");
}

TEST_F(ListRead, BinaryCountThenPairs) {
  // A binary list begins with a count of pairs, unlike the lone binary pair above.
  open(binarySof({{"obj", 1, le32(2) + binPair("n1", false) + binPair("l.sof", true)}}));
  select("obj", 1);
  FileList list;
  EXPECT_TRUE(list.readData(sof_, String(L"value"), -1, true, false));
  EXPECT_EQ(dump(list), "n1-;l.sof+;");
}

TEST(WrapperTest, ClearIsFatalInEveryMode) {
  // clear is fatal for both RETAIN and FREE.
  for (Integral::CMODE mode : {Integral::RETAIN, Integral::FREE}) {
    expectFatal(
        [mode] {
          Wrapper<Sof> w;
          w.clear(mode);
        },
        fatalReport("include/Wrapper", "Wrapper", "clear", 42101, "Method not defined by wrapper"));
  }
}

TEST(WrapperTest, PooledAndDestroyedOpenWithWarning) {
  TempDir dir;
  const std::string path = dir.file("w.sof");
  ChildResult r = runInChild([&] {
    // Deleting a wrapper with an open file prints a warning from Sof and still returns the storage
    // to the pool; the next new takes it, so "1" is printed.
    auto* w = new Wrapper<Sof>;
    w->open(wide(path), File::WRITE_ONLY);
    delete w;
    auto* v = new Wrapper<Sof>;
    printf("%d\n", v == w);
    delete v;
  });
  // The open file gets its warning; the storage goes back to the pool and the
  // next object takes it.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(noLines(r.out),
            "sof_01:N: Error in Sof::destructor [1001] Deleting File object without closing file\n"
            "1\n");
}
