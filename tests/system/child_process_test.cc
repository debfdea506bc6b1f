// The child-process runner: failures inside the child reach the calling test,
// and a sanitizer fault never passes for the fatal end.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "ChildProcess.h"
#include "Error.h"
#include "TestHelpers.h"

namespace {

// Runs one disabled test of this program in a new process: its exit status
// and its output.
std::pair<int, std::string> runDisabled(const char* name) {
  char self[4096];
  // readlink does not terminate its output, so one byte is kept free for the terminator; an error
  // or empty result returns status -1 with no output.
  const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
  if (length <= 0) return {-1, ""};
  self[length] = '\0';
  // The test program runs itself again with only the named disabled test selected; 2>&1 puts its
  // error stream into the captured text as well.
  const std::string command = std::string(self) + " --gtest_also_run_disabled_tests " +
                              "--gtest_filter=ChildHarness.DISABLED_" + name + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), pipe)) > 0) out.append(buf, n);
  // pclose gives a wait status; a child ended by a signal gives -1, the same as a command that
  // never started.
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// True only when the compiler defines __SANITIZE_ADDRESS__, so the sanitizer case is skipped in
// other builds.
bool sanitized() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#else
  return false;
#endif
}

TEST(ChildHarness, DISABLED_FailsInsideTheChild) {
  // The expectation fails inside the child, which then ends through the fatal report; the parent
  // must still count this as a failure.
  runInChild([] {
    EXPECT_EQ(1 + 1, 3);
    Error::handle(SysString(L"A"), L"b", 1, "a_00", 2);
  });
}

TEST(ChildHarness, DISABLED_FaultsBeforeTheFatalEnd) {
  ChildResult r = runInChild([] {
    // volatile keeps the index from being folded away, so the write one past the four bytes
    // happens at run time, before the report.
    volatile int index = 4;
    auto bytes = std::make_unique<char[]>(4);
    bytes[index] = 1;
    Error::handle(SysString(L"A"), L"b", 1, "a_00", 2);
  });
  EXPECT_TRUE(endsFatally(r, fatalReport("a_00", "A", "b", 1, "I/O Error")));
}

TEST(ChildHarness, FailureInsideTheChildFailsTheTest) {
  // Status 1 and gtest's FAILED line for the disabled test show that the child's failure reached
  // the test that ran it.
  const auto [status, out] = runDisabled("FailsInsideTheChild");
  EXPECT_EQ(status, 1) << out;
  EXPECT_NE(out.find("failure inside the child process"), std::string::npos) << out;
  EXPECT_NE(out.find("[  FAILED  ] ChildHarness.DISABLED_FailsInsideTheChild"), std::string::npos)
      << out;
}

TEST(ChildHarness, SanitizerFaultIsNotAFatalEnd) {
  if (!sanitized()) GTEST_SKIP() << "needs AddressSanitizer";
  const auto [status, out] = runDisabled("FaultsBeforeTheFatalEnd");
  // The sanitizer stops the child at the bad write, so its exit status, and not 1, must fail the
  // check with a message naming both.
  EXPECT_EQ(status, 1) << out;
  EXPECT_NE(out.find("exit status " + std::to_string(SANITIZER_EXIT_STATUS) + ", not 1"),
            std::string::npos)
      << out;
}

TEST(ChildHarness, FatalEndIsCheckedWhole) {
  ChildResult r = runInChild([] { Error::handle(SysString(L"A"), L"b", 1, "a_00", 2); });
  // fatalReport writes N for the line number, which endsFatally matches against any number; a
  // literal number must match exactly, and a missing exit message, extra output or status 0 fails.
  const std::string whole = fatalReport("a_00", "A", "b", 1, "I/O Error");
  EXPECT_EQ(whole, "a_00:N: Error in A::b [1] I/O Error\n\nExiting.\n");
  EXPECT_TRUE(endsFatally(r, whole));
  EXPECT_TRUE(endsFatally(r, "a_00:2: Error in A::b [1] I/O Error\n" + EXITING_TEXT));
  EXPECT_FALSE(endsFatally(r, "a_00:3: Error in A::b [1] I/O Error\n" + EXITING_TEXT));
  EXPECT_FALSE(endsFatally(r, errorLine("a_00", "A", "b", 1, "I/O Error")));
  EXPECT_FALSE(endsFatally(r, whole + sofClosing({})));
  EXPECT_FALSE(endsFatally(ChildResult{r.out, 0}, whole));
  EXPECT_FALSE(endsFatally(ChildResult{r.out + "more\n", 1}, whole));
}

// The console's wrapping is undone whatever the line number's width: a long
// line is continued after ">", and a line of exactly 79 columns gets an empty
// line of the wrap's own.
TEST(ChildHarness, WrappedReportsAreReadAsWritten) {
  // With 45 letters the report line is exactly 79 columns (20 before the method, 14 after it),
  // which is the empty-line case; with 70 letters it goes past 79 and continues after ">".
  for (size_t width : {45, 70}) {
    const std::string method(width, 'm');
    ChildResult r = runInChild(
        [&] { Error::handle(SysString(L"A"), SysString(wide(method).getValue()), 1, "a_00", 2); });
    const std::string written = "a_00:2: Error in A::" + method + " [1] I/O Error\n" + EXITING_TEXT;
    EXPECT_NE(r.out, written);
    EXPECT_TRUE(endsFatally(r, written));
    EXPECT_TRUE(endsFatally(r, fatalReport("a_00", "A", method, 1, "I/O Error")));
  }
}

// Output that goes on after a report is compared whole in the same way.
TEST(ChildHarness, OutputAfterAReportIsCheckedWhole) {
  const std::string out = "a_00:12: Error in A::b [1] I/O Error\nafter\n";
  EXPECT_TRUE(printsExactly(out, errorLine("a_00", "A", "b", 1, "I/O Error") + "after\n"));
  EXPECT_TRUE(printsExactly(out, "a_00:12: Error in A::b [1] I/O Error\nafter\n"));
  EXPECT_FALSE(printsExactly(out, errorLine("a_00", "A", "b", 1, "I/O Error")));
  EXPECT_FALSE(printsExactly(out, errorLine("a_00", "A", "b", 2, "I/O Error") + "after\n"));
  EXPECT_FALSE(printsExactly(out, "a_00:N: Error in A::b [1] I/O Error\nafter\n."));
}

TEST(ChildHarness, ObjectFilesClosedAtTheEnd) {
  EXPECT_EQ(sofClosing({"a.sof", "b.sof"}),
            "\nClosing all Sof files.\n\n\tclosing a.sof.\n\n\tclosing b.sof.\n"
            "\nAll Sof files are closed.\n");
}

}  // namespace
