// Shared pieces of the vector self-test tests: the exact failure report of a
// part, and the base of the vector types broken on purpose.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ChildProcess.h"
#include "MVector.h"
#include "TestHelpers.h"

// The output of a child ended by the self-test's report of `method` after
// `before` and the fatal end's lines, then `after`: status 1, wraps undone,
// any line number (a report line of exactly 79 columns gets the console's
// blank line after it).
inline void expectDiagFailure(const ChildResult& r, const std::string& before,
                              const std::string& method, const std::string& after = "") {
  // The fixed text before the report is compared as it stands: the dumps can
  // be too long for a regular expression.
  ChildResult rest{unwrapped(r.out), r.status};
  ASSERT_EQ(rest.out.compare(0, before.size(), before), 0) << rest.out;
  rest.out.erase(0, before.size());
  EXPECT_TRUE(isFatalEnd(
      rest, reportLine("mvec_02", "MVector", method, 25, "General diagnostic program failure") +
                literal("\nExiting.\n" + after)))
      << method;
}

// A vector type to replace one member of.
template <typename TScalar, typename TIntegral>
struct BrokenBase : MVector<TScalar, TIntegral> {
  using MVector<TScalar, TIntegral>::MVector;
};
