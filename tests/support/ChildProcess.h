// Runs a piece of code in a child process and collects its standard output
// and exit status: the way to test fatal reports, which end the process.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

struct ChildResult {
  std::string out;  // everything the child wrote to standard output
  int status;       // exit status; 128 + signal number when killed by a signal
};

// The child runs `body`, flushes standard output and exits 0 unless the body
// ended the process itself. A GoogleTest failure inside the body fails the
// calling test as well.
ChildResult runInChild(const std::function<void()>& body);

// Exit status of a child stopped by AddressSanitizer or UndefinedBehaviorSanitizer
// (set through their default-options hooks in the test support), so that a
// sanitizer fault never passes for the fatal end's status 1.
constexpr int SANITIZER_EXIT_STATUS = 99;

// Regular expressions (ECMAScript) are compiled in the support unit only, so
// that no test program compiles the regular-expression header itself.
// `text` as a whole matches `pattern`.
bool matchesWhole(const std::string& text, const std::string& pattern);
// The groups of the whole-text match (element 0 the text itself); empty when
// `text` does not match `pattern` as a whole.
std::vector<std::string> wholeMatch(const std::string& text, const std::string& pattern);
// Some part of `text` matches `pattern`.
bool matchesPart(const std::string& text, const std::string& pattern);
// The groups of every match of `pattern` in `text`, in order.
std::vector<std::vector<std::string>> allMatches(const std::string& text,
                                                 const std::string& pattern);
// `text` with every match of `pattern` replaced by `format` ("$1" names a
// group); with `multiline` a "^" also matches after each newline.
std::string replaceMatches(const std::string& text, const std::string& pattern,
                           const std::string& format, bool multiline = false);

// ---- exact console output and the fatal end ----
// Expected outputs are plain text, compared whole and exactly with the
// console's output after the console's wrapping is undone (unwrapped()). Nothing is
// escaped. A report line may write its line number as N, standing for any
// number; a number written out must be the one printed.
//
//   expectFatal([] { Vec().ramp(T(0), T(0), T(5)); },
//               fatalReport("mvec_00", "MVector", "setLength", 52, "Invalid argument"));
//   EXPECT_TRUE(endsFatally(r, "made\n" + errorLine(...) + EXITING_TEXT + sofClosing({path})));

// The report line "unit:N: Error in cname::method [code] message\n".
std::string errorLine(const std::string& unit, const std::string& cname, const std::string& method,
                      int code, const std::string& message);

// What the fatal end prints after the reports.
inline const std::string EXITING_TEXT = "\nExiting.\n";

// The whole output of one fatal report: its line, then EXITING_TEXT.
std::string fatalReport(const std::string& unit, const std::string& cname,
                        const std::string& method, int code, const std::string& message);

// What the fatal end prints after EXITING_TEXT when object files are still open:
// one line per file, in the order they are closed.
std::string sofClosing(const std::vector<std::string>& paths);

// Console output `out` equal to `expected`, as above, for output that goes on
// after a report.
::testing::AssertionResult printsExactly(const std::string& out, const std::string& expected);

// Exit status 1 and the child's whole output equal to `expected`, as above.
::testing::AssertionResult endsFatally(const ChildResult& r, const std::string& expected);

// Runs `body` in a child and expects that fatal end.
void expectFatal(const std::function<void()>& body, const std::string& expected);
