// The fatal report lines of the container tests, run in a child process.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ChildProcess.h"
#include "TestHelpers.h"

// The report line of a fatal error (any line number) and the fatal end.
inline std::string fatalReport(const std::string& source, const std::string& cname,
                               const std::string& method, int code, const std::string& message) {
  return reportLine(source, cname, method, code, message) + EXITING;
}

// Runs the body in a child: it must end with status 1 and exactly this
// output (console wrapping undone).
inline void expectFatal(const std::function<void()>& body, const std::string& pattern) {
  EXPECT_TRUE(isFatalEnd(runInChild(body), pattern, true));
}
