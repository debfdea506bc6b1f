// File: opening a name of which only a prefix is expanded.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "ChildProcess.h"
#include "File.h"
#include "TempDir.h"
#include "TestHelpers.h"

namespace {

// The opened file's first line, or the console output of a failed open.
struct Opened {
  bool ok;
  std::string line;
};

Opened openAndRead(const std::string& prefix, const std::string& rest) {
  File file;
  file.setOpenRetry(0, 1);
  Opened result{file.openLiteral(wide(prefix), wide(rest), File::READ_ONLY), ""};
  if (result.ok) {
    SysString line;
    file.get(line, 100);
    result.line = narrow(line);
    file.close();
  }
  return result;
}

}  // namespace

TEST(FileOpenLiteral, OnlyThePrefixIsExpanded) {
  TempDir dir;
  // A name whose literal part would expand, or lose its front, if expanded.
  const std::string odd = "~x$HOME";
  writeBytes(dir.file(odd), "literal\n");
  writeBytes(dir.file("plain"), "plain\n");
  setenv("FCLIB_LITERAL_ROOT", dir.path().c_str(), 1);

  Opened o = openAndRead("$FCLIB_LITERAL_ROOT/", odd);
  EXPECT_TRUE(o.ok);
  EXPECT_EQ(o.line, "literal");
  o = openAndRead("$FCLIB_LITERAL_ROOT", "/plain");
  EXPECT_TRUE(o.ok);
  EXPECT_EQ(o.line, "plain");
  // Expanded whole, the same name does not reach the file ("~x" reads as a
  // user's home, "$HOME" as the variable).
  ChildResult r = runInChild([&] {
    File file;
    file.setOpenRetry(0, 1);
    printf("open=%d\n", file.open(wide("$FCLIB_LITERAL_ROOT/" + odd), File::READ_ONLY));
  });
  EXPECT_NE(r.out.find("open=0\n"), std::string::npos) << r.out;
  unsetenv("FCLIB_LITERAL_ROOT");
}

TEST(FileOpenLiteral, FailuresReportTheWholeNameAsGiven) {
  TempDir dir;
  setenv("FCLIB_LITERAL_ROOT", dir.path().c_str(), 1);
  struct Case {
    const char* prefix;
    const char* rest;
    std::string out;
  };
  const Case cases[] = {
      {"$FCLIB_LITERAL_UNSET/", "a/$HOME",
       "File not found: $FCLIB_LITERAL_UNSET/a/$HOME\n" +
           errorLine("file_03", "File", "open", 15, "Error expanding filename") + "open=0\n"},
      {"$FCLIB_LITERAL_ROOT/", "missing~",
       "File: $FCLIB_LITERAL_ROOT/missing~\n" +
           errorLine("file_03", "File", "openRead", 0, "No such file or directory") + "open=0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    ChildResult r = runInChild([&] { printf("open=%d\n", openAndRead(c.prefix, c.rest).ok); });
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(printsExactly(r.out, c.out));
  }
  unsetenv("FCLIB_LITERAL_ROOT");
}
