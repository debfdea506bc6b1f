// Tests of NameMap: list parsing, case-blind look-up, checksums and reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChildProcess.h"
#include "NameMap.h"
#include "TestHelpers.h"

namespace {

// Lists the map's names in index order, 0 to getNumNames() - 1, each index narrowed to the
// uint16_t that getName takes.
std::vector<std::wstring> namesOf(const NameMap& map) {
  std::vector<std::wstring> names;
  for (int32_t i = 0; i < map.getNumNames(); i++) {
    names.push_back(map.getName(static_cast<uint16_t>(i)).getValue());
  }
  return names;
}

TEST(NameMap, StaticMaps) {
  EXPECT_EQ(namesOf(NameMap::COLOR_MAP),
            (std::vector<std::wstring>{L"WHITE", L"GREY", L"BLACK", L"BLUE", L"GREEN"}));
  EXPECT_EQ(namesOf(NameMap::ALLOCATION_MAP), (std::vector<std::wstring>{L"SYSTEM", L"USER"}));
  // The checksums are fixed values the map computes from its names; the same names parsed from a
  // list in ParsesListsAndChecksums give the same 0x40EF.
  EXPECT_EQ(NameMap::COLOR_MAP.getChecksum(), 0x8F09);
  EXPECT_EQ(NameMap::ALLOCATION_MAP.getChecksum(), 0x40EF);
}

TEST(NameMap, LookUpIgnoresCase) {
  struct Case {
    const wchar_t* name;
    int32_t index;
  };
  const Case cases[] = {{L"grey", 1},  {L"Grey", 1},  {L"GREY", 1},
                        {L"GREEN", 4}, {L"white", 0}, {L"bLuE", 3}};
  for (const Case& c : cases) {
    // Look-up compares without regard to case, so every spelling of a name gives its position in
    // the list.
    EXPECT_EQ(NameMap::COLOR_MAP.getIndex(SysString(c.name)), c.index) << c.name;
  }
  EXPECT_EQ(NameMap::ALLOCATION_MAP.getIndex(SysString(L"user")), 1);
}

TEST(NameMap, ParsesListsAndChecksums) {
  struct Case {
    const wchar_t* list;
    wchar_t delimiter;
    std::vector<std::wstring> names;
    uint16_t checksum;
  };
  // Blanks around names are trimmed, so both SYSTEM and USER lists give the allocation map's
  // checksum; an empty field between delimiters adds no name, an empty list gives none, and a
  // checksum of 0 in a case means it is not checked.
  const std::vector<Case> cases = {
      {L"NONE, BRIEF, DETAILED, ALL", L',', {L"NONE", L"BRIEF", L"DETAILED", L"ALL"}, 0xD969},
      {L"SYSTEM,USER", L',', {L"SYSTEM", L"USER"}, 0x40EF},
      {L"  SYSTEM  ;USER ", L';', {L"SYSTEM", L"USER"}, 0x40EF},
      {L"a,,b", L',', {L"a", L"b"}, 0},
      {L"one", L',', {L"one"}, 0},
      {L"", L',', {}, 0},
  };
  for (const Case& c : cases) {
    NameMap map(SysString(c.list), c.delimiter);
    EXPECT_EQ(namesOf(map), c.names) << c.list;
    if (c.checksum != 0) {
      EXPECT_EQ(map.getChecksum(), c.checksum) << c.list;
    }
  }
}

TEST(NameMap, AssignReplacesTheNames) {
  NameMap map;
  EXPECT_EQ(map.getNumNames(), 0);
  EXPECT_TRUE(map.assign(SysString(L"NONE, BRIEF, DETAILED, ALL"), L','));
  EXPECT_EQ(map.getIndex(SysString(L"detailed")), 2);
  EXPECT_EQ(map.getChecksum(), 0xD969);
  EXPECT_TRUE(map.assign(SysString(L"x|y"), L'|'));
  EXPECT_EQ(namesOf(map), (std::vector<std::wstring>{L"x", L"y"}));
  // The checksum covers the names run together.
  NameMap joined(SysString(L"xy"), L',');
  EXPECT_EQ(map.getChecksum(), joined.getChecksum());
  // computeChecksum recomputes the value and it does not change: assign already left the checksum
  // of the new names.
  EXPECT_TRUE(map.computeChecksum());
  EXPECT_EQ(map.getChecksum(), joined.getChecksum());
}

TEST(NameMap, MissingNameWarns) {
  ChildResult r = runInChild([] {
    printf("%d\n", NameMap::COLOR_MAP.getIndex(SysString(L"PURPLE")));
    NameMap empty;
    printf("%d\n", empty.getIndex(SysString(L"")));
  });
  // A missing name only warns: each look-up prints the 10402 warning and returns -1, for an empty
  // map too, and the child exits normally.
  EXPECT_EQ(r.status, 0);
  const std::string warning = errorLine("nmap_00", "NameMap", "getIndex", 10402, "Name not found");
  EXPECT_TRUE(printsExactly(r.out, warning + "-1\n" + warning + "-1\n"));
}

TEST(NameMap, NameBeyondTheListIsFatal) {
  // Index 2 is one past the two allocation names, and asking for it ends the process with report
  // 10401.
  ChildResult r = runInChild([] { NameMap::ALLOCATION_MAP.getName(2); });
  EXPECT_TRUE(endsFatally(r,
                          "nmap_00:N: Error in NameMap::getName [10401] Integer out of "
                          "range\n\nExiting.\n"));
}

}  // namespace
