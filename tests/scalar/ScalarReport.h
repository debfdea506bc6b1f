// Checks of the reports that end a run from a scalar member.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "ChildProcess.h"

// The whole output of a child ended by one fatal report of `cls`::`method`
// from `unit`: "unit:LINE: Error in cls::method [code] message", a blank line
// and "Exiting.". Only the line number is not compared.
inline void expectFatalReport(const ChildResult& r, const std::string& unit,
                              const std::string& method, int code, const std::string& message,
                              const std::string& cls = "MScalar") {
  EXPECT_EQ(r.status, 1) << method;
  std::string out = r.out;
  const std::string prefix = unit + ":";
  ASSERT_EQ(out.compare(0, prefix.size(), prefix), 0) << out;
  size_t end = prefix.size();
  while (end < out.size() && std::isdigit(static_cast<unsigned char>(out[end]))) end++;
  EXPECT_GT(end, prefix.size()) << out;
  EXPECT_EQ(out.substr(end), ": Error in " + cls + "::" + method + " [" + std::to_string(code) +
                                 "] " + message + "\n\nExiting.\n");
}
