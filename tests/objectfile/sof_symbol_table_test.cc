// Tests of SofSymbolTable: indices, reference counts, growth, copies, reports.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "SofSymbolTable.h"
#include "TestHelpers.h"

namespace {

// Returns the name stored at `index`; for a freed slot `getSymbol` clears the name (see
// RemovedIndexIsReusedFirst), so this yields an empty string there.
std::wstring symbol(const SofSymbolTable& table, int32_t index) {
  SysString name;
  table.getSymbol(name, index);
  return name.getValue();
}

// A table with `n` names "n0", "n1", ... added in order.
void addNames(SofSymbolTable& table, int n) {
  // In a fresh table each `add` takes the lowest free index, so "n0" lands at 0, "n1" at 1, and so
  // on; later tests rely on name `ni` sitting at index `i`.
  for (int i = 0; i < n; i++) table.add(SysString((L"n" + std::to_wstring(i)).c_str()));
}

TEST(SofSymbolTable, EmptyTable) {
  SofSymbolTable table;
  EXPECT_EQ(table.getCapacity(), 0);
  EXPECT_EQ(table.getNumSymbols(), 0);
  EXPECT_EQ(table.getLastIndex(), -1);
  EXPECT_EQ(table.getIndex(SysString(L"a")), -1);
  EXPECT_EQ(table.getRefCount(SysString(L"a")), 0);
  EXPECT_EQ(table.getRefCount(0), 0);
  // No slots exist until the first add, and 28 is the fixed part that every later `memSize`
  // expectation adds its per-slot and per-name amounts to.
  EXPECT_EQ(table.memSize(), 28);
}

// The first add allocates 256 slots at once; adding an existing name returns its old index and
// only raises its reference count.
TEST(SofSymbolTable, AddingANameAgainRaisesItsCount) {
  SofSymbolTable table;
  EXPECT_EQ(table.add(SysString(L"a")), 0);
  EXPECT_EQ(table.add(SysString(L"b")), 1);
  EXPECT_EQ(table.add(SysString(L"a")), 0);
  EXPECT_EQ(table.getRefCount(SysString(L"a")), 2);
  EXPECT_EQ(table.getRefCount(1), 1);
  EXPECT_EQ(table.getNumSymbols(), 2);
  EXPECT_EQ(table.getLastIndex(), 1);
  EXPECT_EQ(table.getCapacity(), 256);
  EXPECT_EQ(symbol(table, 1), L"b");
  // Names are compared exactly.
  EXPECT_EQ(table.getIndex(SysString(L"A")), -1);
}

TEST(SofSymbolTable, NameValidity) {
  struct Case {
    const wchar_t* name;
    bool valid;
  };
  // Refused names contain a space or one of the listed punctuation marks, or begin with `#` or a
  // digit; a tab, hyphen, dot or underscore is accepted.
  const Case cases[] = {
      {L"a b", false},   {L"a{", false}, {L"}", false},    {L"a=b", false}, {L"a\\b", false},
      {L"a;", false},    {L"\"", false}, {L"it's", false}, {L"a/b", false}, {L"`", false},
      {L"a:b", false},   {L"#x", false}, {L"1abc", false}, {L"9", false},   {L"abc12", true},
      {L"_under", true}, {L"", true},    {L"a-b.c", true}, {L"a\tb", true},
  };
  for (const Case& c : cases) {
    // Each case gets its own table, so a refused name can be checked to leave nothing allocated.
    SofSymbolTable table;
    SysString name(c.name);
    EXPECT_EQ(table.checkName(name), c.valid) << name.getValue();
    EXPECT_EQ(table.add(name), c.valid ? 0 : -1) << name.getValue();
    // A valid name is also accepted at slot 3 with count 1, yet `getIndex` below still reports 0
    // for it.
    EXPECT_EQ(table.add(3, 1, name), c.valid) << name.getValue();
    EXPECT_EQ(table.getIndex(name), c.valid ? 0 : -1) << name.getValue();
    if (!c.valid) {
      EXPECT_EQ(table.getNumSymbols(), 0);
      EXPECT_EQ(table.getCapacity(), 0);
      EXPECT_EQ(table.getLastIndex(), -1);
    }
  }
}

TEST(SofSymbolTable, RemovedIndexIsReusedFirst) {
  SofSymbolTable table;
  table.add(SysString(L"a"));
  table.add(SysString(L"b"));
  table.add(SysString(L"a"));
  // Removing by name lowers the count of "a" from 2 to 1; the second removal, by index, brings it
  // to 0 and frees slot 0.
  EXPECT_TRUE(table.remove(SysString(L"a")));
  EXPECT_EQ(table.getRefCount(0), 1);
  EXPECT_TRUE(table.remove(0));
  EXPECT_EQ(table.getRefCount(0), 0);
  // Slot 1 still holds "b", so the last index stays at 1 although slot 0 is free.
  EXPECT_EQ(table.getLastIndex(), 1);
  EXPECT_EQ(table.getNumSymbols(), 1);
  SysString name(L"left over");
  EXPECT_FALSE(table.getSymbol(name, 0));
  EXPECT_EQ(name.length(), 0);
  // The freed slot 0 is reused first; the next name skips the taken slot 1 and gets 2.
  EXPECT_EQ(table.add(SysString(L"c")), 0);
  EXPECT_EQ(table.add(SysString(L"d")), 2);
}

TEST(SofSymbolTable, RemovingTheLastNamesMovesLastIndexDown) {
  SofSymbolTable table;
  addNames(table, 4);
  // After freeing 1 and 3, slot 2 is the highest in use, so the last index is 2; freeing 2 then
  // drops it past the free slot 1 down to 0.
  table.remove(1);
  table.remove(SysString(L"n3"));
  EXPECT_EQ(table.getLastIndex(), 2);
  table.remove(2);
  EXPECT_EQ(table.getLastIndex(), 0);
  table.remove(0);
  EXPECT_EQ(table.getLastIndex(), -1);
  EXPECT_EQ(table.getNumSymbols(), 0);
  // Removing every name leaves the allocated capacity in place.
  EXPECT_EQ(table.getCapacity(), 256);
}

TEST(SofSymbolTable, GrowsBeforeThe256thName) {
  SofSymbolTable table;
  addNames(table, 255);
  EXPECT_EQ(table.getCapacity(), 256);
  // With 255 names in 256 slots, the name that takes index 255 triggers growth by 256, to 512.
  EXPECT_EQ(table.add(SysString(L"last")), 255);
  EXPECT_EQ(table.getCapacity(), 512);
  // Growth keeps every index.
  for (int i = 0; i < 255; i += 17) EXPECT_EQ(symbol(table, i), L"n" + std::to_wstring(i));
  EXPECT_EQ(table.getIndex(SysString(L"last")), 255);
  // Each explicit `growCapacity` call adds 256 more slots, here 512 to 768, keeping stored names
  // where they were.
  EXPECT_TRUE(table.growCapacity());
  EXPECT_EQ(table.getCapacity(), 768);
  EXPECT_EQ(symbol(table, 254), L"n254");
}

TEST(SofSymbolTable, AddAtIndexGrowsInOneStep) {
  SofSymbolTable table;
  // Placing a name at 300 grows the empty table straight to 512, and the count 2 is stored as
  // given rather than incremented from 1.
  EXPECT_TRUE(table.add(300, 2, SysString(L"x")));
  EXPECT_EQ(table.getCapacity(), 512);
  EXPECT_EQ(table.getLastIndex(), 300);
  EXPECT_EQ(table.getNumSymbols(), 1);
  EXPECT_EQ(table.getRefCount(SysString(L"x")), 2);
  EXPECT_EQ(table.getIndex(SysString(L"x")), 300);
  // The lowest free index is used next.
  EXPECT_EQ(table.add(SysString(L"y")), 0);
  // The same slot again replaces its name without counting it twice.
  EXPECT_TRUE(table.add(300, 1, SysString(L"z")));
  EXPECT_EQ(table.getNumSymbols(), 2);
  EXPECT_EQ(symbol(table, 300), L"z");
  EXPECT_TRUE(table.add(5000, 1, SysString(L"far")));
  // Index 5000 is reached in one growth, to 5120.
  EXPECT_EQ(table.getCapacity(), 5120);
}

TEST(SofSymbolTable, ClearKeepsCapacity) {
  SofSymbolTable table;
  addNames(table, 300);
  // `clear(RELEASE)` drops all names but keeps 512 slots, so the next add starts again at 0; only
  // `freeMem` returns the capacity to 0.
  EXPECT_TRUE(table.clear(Integral::RELEASE));
  EXPECT_EQ(table.getCapacity(), 512);
  EXPECT_EQ(table.getNumSymbols(), 0);
  EXPECT_EQ(table.getLastIndex(), -1);
  EXPECT_EQ(table.getIndex(SysString(L"n0")), -1);
  EXPECT_EQ(table.add(SysString(L"again")), 0);
  EXPECT_TRUE(table.freeMem());
  EXPECT_EQ(table.getCapacity(), 0);
  EXPECT_EQ(table.getLastIndex(), -1);
}

TEST(SofSymbolTable, AssignKeepsIndices) {
  SofSymbolTable source;
  source.add(0, 3, SysString(L"a"));
  source.add(7, 1, SysString(L"b"));
  source.add(700, 2, SysString(L"c"));
  SofSymbolTable copy;
  copy.add(SysString(L"old"));
  // `assign` discards the old contents ("old" disappears) and copies capacity, indices and counts,
  // so 700 keeps its slot in a table of 768.
  EXPECT_TRUE(copy.assign(source));
  EXPECT_EQ(copy.getCapacity(), 768);
  EXPECT_EQ(copy.getLastIndex(), 700);
  EXPECT_EQ(copy.getNumSymbols(), 3);
  EXPECT_EQ(copy.getRefCount(0), 3);
  EXPECT_EQ(copy.getIndex(SysString(L"b")), 7);
  EXPECT_EQ(copy.getRefCount(SysString(L"c")), 2);
  EXPECT_EQ(copy.getIndex(SysString(L"old")), -1);
  SofSymbolTable constructed(source);
  EXPECT_EQ(constructed.getIndex(SysString(L"c")), 700);
  // Assigning a table to itself succeeds and leaves its three names intact.
  EXPECT_TRUE(constructed.assign(constructed));
  EXPECT_EQ(constructed.getNumSymbols(), 3);
}

TEST(SofSymbolTable, AssignCompactRenumbersAndTransforms) {
  SofSymbolTable source;
  source.add(0, 1, SysString(L"a"));
  source.add(5, 2, SysString(L"b"));
  source.add(9, 1, SysString(L"c"));
  SofSymbolTable compact;
  // Used slots 0, 5 and 9 become 0, 1 and 2 in order, with counts kept; the transform has one
  // entry per source index up to 9, holding -1 for each free slot.
  EXPECT_TRUE(compact.assignCompact(source));
  EXPECT_EQ(compact.getCapacity(), 256);
  EXPECT_EQ(compact.getLastIndex(), 2);
  EXPECT_EQ(compact.getNumSymbols(), 3);
  EXPECT_EQ(symbol(compact, 1), L"b");
  EXPECT_EQ(compact.getRefCount(1), 2);
  ASSERT_EQ(compact.getTransformSize(), 10);
  const std::vector<int32_t> expected = {0, -1, -1, -1, -1, 1, -1, -1, -1, 2};
  for (int32_t i = 0; i < 10; i++) EXPECT_EQ(compact.convert(i), expected[i]) << i;
  // The two-table form looks the name up instead.
  EXPECT_EQ(compact.convert(source, 9), 2);
  EXPECT_EQ(compact.convert(source, 4), -1);
  EXPECT_EQ(compact.convert(source, 77), -1);
  // memSize counts the transform and the names in use.
  EXPECT_EQ(compact.memSize(), 28 + 4 * 256 + 4 * 10 + 3 * 16);
  // After `transformDelete` the transform size is 0, and `convert` with one argument ends the
  // process (see FatalReports).
  EXPECT_TRUE(compact.transformDelete());
  EXPECT_EQ(compact.getTransformSize(), 0);
}

TEST(SofSymbolTable, AssignCompactOfAFullTable) {
  SofSymbolTable source;
  addNames(source, 600);
  // Removing every even index leaves 300 names at odd indices 1..599; compacted they fill 0..299,
  // so old 599 maps to 299 and "n1" comes first.
  for (int i = 0; i < 600; i += 2) source.remove(i);
  SofSymbolTable compact;
  compact.assignCompact(source);
  EXPECT_EQ(compact.getCapacity(), 512);
  EXPECT_EQ(compact.getLastIndex(), 299);
  EXPECT_EQ(compact.convert(599), 299);
  EXPECT_EQ(symbol(compact, 0), L"n1");
  // Compacting a table onto itself.
  compact.remove(0);
  // Compacting onto itself after freeing slot 0 moves "n3" from 1 down to 0, and the new transform
  // records that move.
  EXPECT_TRUE(compact.assignCompact(compact));
  EXPECT_EQ(symbol(compact, 0), L"n3");
  EXPECT_EQ(compact.convert(1), 0);
}

TEST(SofSymbolTable, TransformInit) {
  SofSymbolTable here;
  here.add(SysString(L"x"));
  here.add(SysString(L"y"));
  SofSymbolTable other;
  other.add(SysString(L"y"));
  other.add(SysString(L"z"));
  other.add(SysString(L"x"));
  // The transform maps the other table's indices to this one's by name: "y" at 0 maps to 1, "z" at
  // 1 is absent here and maps to -1, "x" at 2 maps to 0.
  EXPECT_TRUE(here.transformInit(other));
  EXPECT_EQ(here.convert(0), 1);
  EXPECT_EQ(here.convert(1), -1);
  EXPECT_EQ(here.convert(2), 0);
}

TEST(SofSymbolTable, MemSizeCountsNamesUpToLastIndex) {
  SofSymbolTable table;
  table.add(SysString(L"ab"));
  EXPECT_EQ(table.memSize(), 28 + 4 * 256 + 20);
  table.add(SysString(L"abcd"));
  // Once slot 1 is freed the last index is back to 0, so the removed "abcd" no longer adds to the
  // size.
  table.remove(1);
  EXPECT_EQ(table.memSize(), 28 + 4 * 256 + 20);
}

// Every report of the class ends the process.
TEST(SofSymbolTable, FatalReports) {
  struct Case {
    const char* what;
    std::function<void(SofSymbolTable&)> body;
    std::string expected;
  };
  // Each method reports from the unit that holds it.
  auto report = [](const std::string& method, const std::string& code, const std::string& message) {
    // Maps each method to the unit name that appears in its fatal report.
    const std::map<std::string, std::string> units = {{"clear", "sofs_00"},
                                                      {"add", "sofs_03"},
                                                      {"remove", "sofs_04"},
                                                      {"getSymbol", "sofs_05"},
                                                      {"convert", "sofs_06"}};
    // `fatalReport` assembles the expected final output from unit, class, method, numeric code and
    // message.
    return fatalReport(units.at(method), "SofSymbolTable", method, std::stoi(code), message);
  };
  // Only `clear(FREE)` is refused here, while `clear(RELEASE)` succeeds above; a name that fails
  // `checkName` is reported by `remove` as not found, and removing an already freed slot below the
  // last index counts as out of range.
  const std::vector<Case> cases = {
      {"clear FREE", [](SofSymbolTable& t) { t.clear(Integral::FREE); },
       report("clear", "52", "Invalid argument")},
      {"add at -1", [](SofSymbolTable& t) { t.add(-1, 1, SysString(L"a")); },
       report("add", "10204", "Symbol index out of range")},
      {"remove absent",
       [](SofSymbolTable& t) {
         t.add(SysString(L"a"));
         t.remove(SysString(L"b"));
       },
       report("remove", "10202", "Name not found in symbol table")},
      {"remove invalid", [](SofSymbolTable& t) { t.remove(SysString(L"a b")); },
       report("remove", "10202", "Name not found in symbol table")},
      {"remove at -1", [](SofSymbolTable& t) { t.remove(-1); },
       report("remove", "10204", "Symbol index out of range")},
      {"remove above last",
       [](SofSymbolTable& t) {
         t.add(SysString(L"a"));
         t.remove(1);
       },
       report("remove", "10204", "Symbol index out of range")},
      {"remove free slot",
       [](SofSymbolTable& t) {
         t.add(SysString(L"a"));
         t.add(SysString(L"b"));
         t.remove(0);
         t.remove(0);
       },
       report("remove", "10204", "Symbol index out of range")},
      {"getSymbol -1",
       [](SofSymbolTable& t) {
         SysString s;
         t.getSymbol(s, -1);
       },
       report("getSymbol", "10204", "Symbol index out of range")},
      {"getSymbol above last",
       [](SofSymbolTable& t) {
         t.add(SysString(L"a"));
         SysString s;
         t.getSymbol(s, 1);
       },
       report("getSymbol", "10204", "Symbol index out of range")},
      {"convert without transform", [](SofSymbolTable& t) { t.convert(0); },
       report("convert", "10203", "Transform vector not defined")},
      {"convert outside",
       [](SofSymbolTable& t) {
         SofSymbolTable o;
         o.add(SysString(L"a"));
         t.transformInit(o);
         t.convert(1);
       },
       report("convert", "10204", "Symbol index out of range")},
      {"convert through the transform of an empty table",
       [](SofSymbolTable& t) {
         // The transform built from an empty table has size 0, so even index 0 is out of range,
         // which differs from having no transform at all.
         t.transformInit(SofSymbolTable());
         t.convert(0);
       },
       report("convert", "10204", "Symbol index out of range")},
      {"convert after transformDelete",
       [](SofSymbolTable& t) {
         t.transformInit(SofSymbolTable());
         t.transformDelete();
         t.convert(0);
       },
       report("convert", "10203", "Transform vector not defined")},
  };
  for (const Case& c : cases) {
    // Each case runs in a child process because every report ends the process; `endsFatally`
    // checks that the child ended with the expected report.
    ChildResult r = runInChild([&c] {
      SofSymbolTable t;
      c.body(t);
    });
    EXPECT_TRUE(endsFatally(r, c.expected)) << c.what;
  }
}

}  // namespace
