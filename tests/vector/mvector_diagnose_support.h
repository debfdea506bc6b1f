// Shared pieces of the vector self-test tests: the exact failure report of a
// part, and the base of the vector types broken on purpose.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "ChildProcess.h"
#include "MVector.h"
#include "TestHelpers.h"

// The output of a child ended by the self-test's report of `method` after
// `before` and the fatal end's lines, then `after`: status 1, wraps undone,
// the line number left out.
inline void expectDiagFailure(const ChildResult& r, const std::string& before,
                              const std::string& method, const std::string& after = "") {
  EXPECT_EQ(r.status, 1) << method;
  std::string out = unwrapped(r.out);
  ASSERT_EQ(out.compare(0, before.size(), before), 0) << out;
  out.erase(0, before.size());
  const std::string prefix = "mvec_02:";
  ASSERT_EQ(out.compare(0, prefix.size(), prefix), 0) << out;
  size_t end = prefix.size();
  while (end < out.size() && std::isdigit(static_cast<unsigned char>(out[end]))) end++;
  EXPECT_GT(end, prefix.size()) << out;
  EXPECT_EQ(out.substr(end), ": Error in MVector::" + method +
                                 " [25] General diagnostic program failure\n\nExiting.\n" + after);
}

// A vector type to replace one member of.
template <typename TScalar, typename TIntegral>
struct BrokenBase : MVector<TScalar, TIntegral> {
  using MVector<TScalar, TIntegral>::MVector;
};
