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

// The regular expression that matches `text` literally.
std::string literal(const std::string& text);

// A whole report line "unit:<line>: Error in cname::method [code] message\n"
// as a regular expression matching any line number (and the blank line the
// console adds after a line of exactly 79 columns).
std::string reportLine(const std::string& unit, const std::string& cname, const std::string& method,
                       int code, const std::string& message);

// What the fatal end adds after the report, as a regular expression: the exit
// message, then the lines of closing the object files still open, if any.
extern const std::string EXITING;

// A fatal end: exit status 1 and the child's whole output matched by the
// regular expression `pattern` (build it from reportLine, literal and EXITING);
// with `unwrap` the console's wrap breaks are taken out of the output first.
::testing::AssertionResult isFatalEnd(const ChildResult& r, const std::string& pattern,
                                      bool unwrap = false);
