// Integral: tolerant comparison, maths wrappers, environment and login-directory
// look-up, and name expansion under a controlled environment.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "SysString.h"

namespace {

// Returns the SysString's wide text, so EXPECT_EQ compares std::wstring values and prints them
// readably on failure.
std::wstring text(const SysString& s) { return s.getValue(); }

// Copies each byte into one wide character without any decoding, so user names and directories
// from passwd compare equal only when they are single-byte text.
std::wstring wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// Sets the variables a test needs and puts the old values back afterwards.
class Environment : public testing::Test {
 protected:
  // The old value is recorded before setenv overwrites it (overwrite flag 1), so TearDown can
  // restore it.
  void set(const char* name, const char* value) {
    remember(name);
    setenv(name, value, 1);
  }
  void unset(const char* name) {
    remember(name);
    unsetenv(name);
  }
  // Restores every variable touched by the test: ones that existed get their old text back, and
  // ones that were absent are removed again.
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  void remember(const char* name) {
    // Only the first touch of a name is recorded. For example, IntegralExpand::SetUp sets HOME and
    // HomeDirectories later unsets it, but the value restored is still the one from before SetUp.
    if (saved_.count(name) != 0) return;
    const char* old = getenv(name);
    // nullopt marks a variable that did not exist. This keeps it apart from one set to the empty
    // string, which TearDown must set rather than unset.
    saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
  }
  std::map<std::string, std::optional<std::string>> saved_;
};

// One expansion: the input name, the value expandName should return, and the text expected in the
// result.
struct ExpandCase {
  std::wstring name;
  bool ok;
  std::wstring expected;
};

void expectExpansions(const std::vector<ExpandCase>& cases) {
  for (const ExpandCase& c : cases) {
    // The wide name is narrowed byte by byte so that a failing case names its input.
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    // The result starts as "old", so every case shows that expandName overwrites it; failing cases
    // expect the input name back, not "old".
    SysString result(L"old");
    EXPECT_EQ(Integral::expandName(result, SysString(c.name.c_str())), c.ok);
    EXPECT_EQ(text(result), c.expected);
  }
}

}  // namespace

TEST(IntegralMath, AlmostEqual) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double x, y, percent, bound;
    bool expected;
  } cases[] = {
      {100, 100.5, 1, 0, true},
      {100, 102, 1, 0, false},
      {0, 0.05, 1, 10, true},
      {0, 0.5, 1, 10, false},
      {0, 0, 0, 0, false},
      {5, 5, 0, 0, false},
      // The tolerance follows x only.
      {101, 100, 1, 0, true},
      {100, 101, 1, 0, false},
      {nan, 1, 1, 10, false},
      {1, nan, 1, 10, false},
      {nan, nan, 100, 100, false},
  };
  // Worked case: x=101, y=100, percent 1 give a margin of 1.01 against a difference of 1, which is
  // true. Swapped, the margin is 1.00 and a difference of exactly 1 gives false, so the comparison
  // is strict; that is also why equal values with zero tolerance give false. Any NaN gives false.
  for (const Case& c : cases) {
    EXPECT_EQ(Integral::almostEqual(c.x, c.y, c.percent, c.bound), c.expected)
        << c.x << " " << c.y << " " << c.percent << " " << c.bound;
  }
}

TEST(IntegralMath, Wrappers) {
  // floor rounds toward minus infinity, sqrt of a negative gives NaN rather than an error, and
  // fraction keeps the sign of its argument (-2.75 gives -0.75).
  EXPECT_EQ(Integral::floor(-1.5), -2.0);
  EXPECT_EQ(Integral::floor(2.5), 2.0);
  EXPECT_EQ(Integral::sqrt(9.0), 3.0);
  EXPECT_TRUE(std::isnan(Integral::sqrt(-1.0)));
  EXPECT_EQ(Integral::fraction(3.25), 0.25);
  EXPECT_EQ(Integral::fraction(-2.75), -0.75);
  EXPECT_EQ(Integral::fraction(4.0), 0.0);
}

using IntegralLookup = Environment;

TEST_F(IntegralLookup, EnvironmentVariables) {
  set("FCLIB_TEST_VAR", "some value");
  unset("FCLIB_TEST_UNSET");
  SysString value(L"old");
  EXPECT_TRUE(Integral::getEnv(value, SysString(L"FCLIB_TEST_VAR")));
  EXPECT_EQ(text(value), L"some value");
  // An unset variable gives false and empties the output.
  EXPECT_FALSE(Integral::getEnv(value, SysString(L"FCLIB_TEST_UNSET")));
  EXPECT_EQ(text(value), L"");
  set("FCLIB_TEST_EMPTY", "");
  value.assign(L"old");
  // A variable set to "" still counts as present, so only the return value tells it apart from an
  // unset one.
  EXPECT_TRUE(Integral::getEnv(value, SysString(L"FCLIB_TEST_EMPTY")));
  EXPECT_EQ(text(value), L"");
}

TEST_F(IntegralLookup, LoginDirectories) {
  // The current user's passwd entry supplies a name and login directory that surely exist on the
  // machine running the test.
  const passwd* me = getpwuid(getuid());
  ASSERT_NE(me, nullptr);
  SysString dir(L"old");
  EXPECT_TRUE(Integral::getLoginDir(dir, SysString(wide(me->pw_name).c_str())));
  EXPECT_EQ(text(dir), wide(me->pw_dir));
  // An unknown user gives false and leaves the output empty.
  EXPECT_FALSE(Integral::getLoginDir(dir, SysString(L"fclib_no_such_user_q7")));
  EXPECT_EQ(text(dir), L"");
}

class IntegralExpand : public Environment {
 protected:
  // SW is a prefix of SWB, which exercises longest-name matching. NOPE and c are made absent so
  // that lookups of them fail whatever the outer environment holds.
  void SetUp() override {
    set("HOME", "/home/a");
    set("SWB", "/corpus");
    set("SW", "/short");
    unset("NOPE");
    unset("c");
  }
};

TEST_F(IntegralExpand, HomeDirectories) {
  const passwd* me = getpwuid(getuid());
  ASSERT_NE(me, nullptr);
  std::wstring user = wide(me->pw_name);
  std::wstring dir = wide(me->pw_dir);
  // A bare "~" or "~/" uses HOME, not the passwd directory, while "~user" uses that user's passwd
  // entry. Surrounding blanks are trimmed, and an unknown user fails with the name left unchanged.
  expectExpansions({
      {L"~/x", true, L"/home/a/x"},
      {L"~", true, L"/home/a"},
      {L"  ~/x \t", true, L"/home/a/x"},
      {L"a~/b", true, L"a/home/a/b"},
      {L"a/~/b", true, L"/home/a/b"},  // "a//home/a/b" and the "//" rule
      {L"~" + user + L"/f", true, dir + L"/f"},
      {L"~" + user, true, dir},
      {L"~fclib_no_such_user_q7/x", false, L"~fclib_no_such_user_q7/x"},
      {L"plain/name", true, L"plain/name"},
      {L"", true, L""},
  });
  unset("HOME");
  // With HOME unset, "~" expands to nothing, so "~/x" becomes "/x".
  expectExpansions({{L"~/x", true, L"/x"}, {L"~", true, L""}});
}

TEST_F(IntegralExpand, Variables) {
  set("FCLIB_NESTED", "x$SWB/sub");
  set("FCLIB_DOLLAR", "$SW");
  set("FCLIB_EMPTY", "");
  // An unknown variable, or a "$" with no name after it, makes expandName return false and leave
  // the name unexpanded.
  expectExpansions({
      {L"$SWB/data", true, L"/corpus/data"},  // the longest set name wins over SW
      {L"$SW/data", true, L"/short/data"},
      {L"$SWX", true, L"/shortX"},
      {L"x$SWB", true, L"x/corpus"},
      {L"$SWB$SW", true, L"/corpus/short"},
      {L"a$FCLIB_EMPTY/b", true, L"a/b"},
      {L"$FCLIB_NESTED/f", true, L"x/corpus/sub/f"},
      // The search goes on after the "$" just replaced, so a value's own
      // first character is not looked at again.
      {L"$FCLIB_DOLLAR", true, L"$SW"},
      {L"$NOPE/x", false, L"$NOPE/x"},
      {L"a$", false, L"a$"},
      {L"a=$NOPE=", false, L"a=$NOPE="},
      {L"~/$SW", true, L"/short"},  // "/home/a//short": the "//" rule
  });
}

TEST_F(IntegralExpand, EscapedDollar) {
  // A backslash before "$" stops the expansion and is dropped, while a backslash before any other
  // character is kept. In "a\\\\$SWB" the first backslash stays and the second escapes the "$".
  expectExpansions({
      {L"a\\$SWB", true, L"a$SWB"},
      {L"\\$", true, L"$"},
      {L"a\\b", true, L"a\\b"},
      {L"a\\\\$SWB", true, L"a\\$SWB"},
      {L"$", false, L"$"},
  });
}

TEST_F(IntegralExpand, DoubleSlash) {
  // Everything before the last "//" is discarded and its second slash is kept, so "a///b" becomes
  // "/b".
  expectExpansions({
      {L"/a/b//c/d", true, L"/c/d"},
      {L"a///b", true, L"/b"},
      {L"//x", true, L"/x"},
      {L"$SWB//x", true, L"/x"},
      // What fails before the last "//" is cut away: true again.
      {L"$NOPE//c/d", true, L"/c/d"},
      {L"~fclib_no_such_user_q7//c", true, L"/c"},
      // What fails after it stays false.
      {L"/a$NOPE/b//c$NOPE", false, L"/c$NOPE"},
      // The second pass sees the "$" that lost its backslash in the first.
      {L"$NOPE//b\\$c", false, L"/b$c"},
      {L"/a//b\\$c", true, L"/b$c"},
  });
}

TEST_F(IntegralExpand, ValuesNamingThemselvesStop) {
  set("FCLIB_LOOP", "a$FCLIB_LOOP");
  set("HOME", "/~");
  SysString result;
  // A value that names its own variable, or a HOME that contains "~", makes expansion stop with
  // false instead of repeating forever.
  EXPECT_FALSE(Integral::expandName(result, SysString(L"$FCLIB_LOOP")));
  EXPECT_FALSE(Integral::expandName(result, SysString(L"~/x")));
  // The name is replaced by its own expansion when it is the result too.
  set("HOME", "/home/a");
  SysString name(L"~/y");
  // The same object is passed as both input and output.
  EXPECT_TRUE(Integral::expandName(name, name));
  EXPECT_EQ(text(name), L"/home/a/y");
}
