// DebugLevel: level names through the name map.
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "DebugLevel.h"
#include "TestHelpers.h"

namespace {

TEST(DebugLevel, NamesInAnyCase) {
  struct Case {
    const char* name;
    Integral::DEBUG level;
  };
  // Names match in any letter case, as "aLL" and "BRIEF" show.
  const Case cases[] = {{"none", Integral::NONE},
                        {"BRIEF", Integral::BRIEF},
                        {"Detailed", Integral::DETAILED},
                        {"aLL", Integral::ALL},
                        {"all", Integral::ALL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DebugLevel level;
    EXPECT_TRUE(level.assign(wide(c.name)));
    EXPECT_EQ(level.getLevel(), c.level);
    // Converting to Integral::DEBUG gives the same level as getLevel.
    EXPECT_EQ(static_cast<Integral::DEBUG>(level), c.level);
  }
}

TEST(DebugLevel, AnUnknownNameWarnsAndGivesMinusOne) {
  ChildResult r = runInChild([] {
    DebugLevel level(Integral::ALL);
    // The unknown name prints the name map's warning; assign returns false and the level becomes
    // -1, although it started as ALL.
    bool ok = level.assign(SysString(L"verbose"));
    printf("%d %d\n", ok, static_cast<int>(level.getLevel()));
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(printsExactly(
      r.out, errorLine("nmap_00", "NameMap", "getIndex", 10402, "Name not found") + "0 -1\n"));
}

TEST(DebugLevel, ConstantsAndValueBehaviour) {
  EXPECT_EQ(narrow(DebugLevel::name()), "DebugLevel");
  EXPECT_EQ(narrow(DebugLevel::DEF_PARAM), "debug_level");
  EXPECT_EQ(DebugLevel::LEVEL_MAP.getNumNames(), 4);
  DebugLevel level;
  EXPECT_EQ(level.getLevel(), Integral::NONE);
  auto* other = new DebugLevel(Integral::BRIEF);
  // Assigning from another DebugLevel copies its level, and clear sets it back to NONE.
  EXPECT_TRUE(level.assign(*other));
  EXPECT_TRUE(level.eq(*other));
  EXPECT_TRUE(level.clear());
  EXPECT_EQ(level.getLevel(), Integral::NONE);
  delete other;
}

}  // namespace
