// Checks of the reports that end a run from a scalar member.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ChildProcess.h"

// The whole output of a child ended by one fatal report of `cls`::`method`
// from `unit`: "unit:LINE: Error in cls::method [code] message", a blank line
// and "Exiting.". Only the line number is not compared.
inline void expectFatalReport(const ChildResult& r, const std::string& unit,
                              const std::string& method, int code, const std::string& message,
                              const std::string& cls = "MScalar") {
  EXPECT_TRUE(isFatalEnd(r, reportLine(unit, cls, method, code, message) + EXITING)) << method;
}
