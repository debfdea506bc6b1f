// Shared pieces of the vector self-test tests: the exact failure report of a
// part, what the parts print when they pass, and the base of the vector types
// broken on purpose.
#pragma once

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "ChildProcess.h"
#include "Integral.h"
#include "MVector.h"
#include "TestHelpers.h"

// The whole output of a child ended by the self-test's report of `method`:
// exactly `before`, the report and the fatal end's lines, then `after`.
inline void expectDiagFailure(const ChildResult& r, const std::string& before,
                              const std::string& method, const std::string& after = "") {
  EXPECT_TRUE(endsFatally(
      r, before +
             errorLine("mvec_02", "MVector", method, 25, "General diagnostic program failure") +
             EXITING_TEXT + after))
      << method;
}

// The temporary files that children of this process made and left.
inline int leftTempFiles() {
  char parent[16];
  std::snprintf(parent, sizeof(parent), "_%07d_", static_cast<int>(getpid()));
  int found = 0;
  DIR* dir = opendir("/tmp");
  if (dir == nullptr) return -1;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.compare(0, 4, "tmp_") == 0 && name.find(parent) == 11) found++;
  }
  closedir(dir);
  return found;
}

// ---- what the parts print when they pass ----

// The console indentation that the driver leaves for its parts.
inline constexpr int kDriverIndent = 2;

// Every line of `text` indented by `levels` steps of two blanks.
inline std::string indented(const std::string& text, int levels) {
  const std::string pad(2 * levels, ' ');
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    out += pad + text.substr(start, nl - start + 1);
    start = nl + 1;
  }
  return out;
}

// The dump of val6 (0 to 49) at the driver's indentation: 75 columns are
// left, so the elements run over three lines.
inline const std::string kVal6Dump =
    "<MVector::val6> length_d = 50\n"
    "<MVector::val6> capacity_d = 50\n"
    "<MVector::val6> v_d = 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, \n"
    "> 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, \n"
    "> 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49\n";

inline const std::string kExtendedTitle =
    "testing class-specific public methods: ext. to required methods...\n";

// The whole passing output of part one at the driver's indentation.
inline std::string partOneOutput(Integral::DEBUG level, int mem_size) {
  if (level == Integral::NONE) return "";
  const std::string title = indented(kExtendedTitle, kDriverIndent - 1);
  if (level == Integral::BRIEF) return title;
  std::string round_trips = kVal6Dump + "testing io methods:\n";
  if (level == Integral::ALL) {
    round_trips +=
        "<MVector::val_1> length_d = 1\n"
        "<MVector::val_1> capacity_d = 1\n"
        "<MVector::val_1> v_d = 42\n"
        "<MVector::val0> length_d = 5\n"
        "<MVector::val0> capacity_d = 5\n"
        "<MVector::val0> v_d = 1, 3, 5, 7, 9\n";
  }
  round_trips += "files written, closed, and opened:\n";
  if (level == Integral::ALL) {
    round_trips += "reading big text\nreading big binary\ncompleted read big\n";
  }
  const std::string rest =
      "testing partial io methods:\nmemSize of sof_0: " + std::to_string(mem_size) + "\n";
  return indented(round_trips, kDriverIndent) + title + indented(rest, kDriverIndent);
}

// What parts four, six, seven and eight print when they pass, before the
// driver's indentation: only from DETAILED on.
inline std::string partFourOutput(Integral::DEBUG level, bool integer) {
  return integer && level >= Integral::DETAILED ? "testing bitwise operations:\n" : "";
}
inline std::string partSixOutput(Integral::DEBUG level, bool real) {
  if (level < Integral::DETAILED) return "";
  return real ? "testing sort:\ntesting floating point methods:\n" : "testing sort:\n";
}
inline const std::string kSignedTitles =
    "testing signed mathematical methods:\n"
    "testing mins and maxes (signed):\n"
    "testing DSP methods (signed):\n";
inline const std::string kUnsignedTitles =
    "testing DSP methods (unsigned):\n"
    "testing mins and maxes (unsigned):\n"
    "testing DSP methods (unsigned):\n";
inline const std::string kRandTitle = "testing rand methods:\n";
inline std::string partSevenOutput(Integral::DEBUG level, bool is_unsigned) {
  if (level < Integral::DETAILED) return "";
  return (is_unsigned ? kUnsignedTitles : kSignedTitles) + kRandTitle;
}
inline const std::string kReorderTitle = "testing reorder methods\n";
inline std::string partEightOutput(Integral::DEBUG level) {
  return level >= Integral::DETAILED ? kReorderTitle : "";
}

// A vector type to replace one member of.
template <typename TScalar, typename TIntegral>
struct BrokenBase : MVector<TScalar, TIntegral> {
  using MVector<TScalar, TIntegral>::MVector;
};
