// Vector self-test driver: the whole output of the nine instances at every
// debug level, the indentation left as found, two runs in one process, no
// temporary file left behind. Only the vector's own header is included, so
// the instances come from the library.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "Console.h"
#include "MVector.h"
#include "TempDir.h"
#include "mvector_diagnose_support.h"

namespace {

template <typename TScalar, typename TIntegral>
bool diagnose(Integral::DEBUG level) {
  return MVector<TScalar, TIntegral>::diagnose(level);
}

struct Instance {
  const char* name;
  bool (*diagnose)(Integral::DEBUG);
  int mem_size;  // of part one's last line
  bool integer;
  bool is_unsigned;
};

const Instance kInstances[] = {
    {"Byte", diagnose<Byte, uint8_t>, 28, true, true},
    {"Ushort", diagnose<Ushort, uint16_t>, 48, true, true},
    {"Ulong", diagnose<Ulong, uint32_t>, 88, true, true},
    {"Ullong", diagnose<Ullong, uint64_t>, 168, true, true},
    {"Short", diagnose<Short, int16_t>, 48, true, false},
    {"Long", diagnose<Long, int32_t>, 88, true, false},
    {"Llong", diagnose<Llong, int64_t>, 168, true, false},
    {"Float", diagnose<Float, float>, 88, false, false},
    {"Double", diagnose<Double, double>, 168, false, false},
};

const std::string kGroup = "testing class-specific public methods: ";

// The whole output of a passing run that starts at indentation 0.
std::string passingRun(const Instance& in, Integral::DEBUG level) {
  if (level == Integral::NONE) return "";
  const auto group = [&](const std::string& title, const std::string& part) {
    return indented(kGroup + title + "...\n", kDriverIndent - 1) + indented(part, kDriverIndent);
  };
  return "diagnosing class MVector: \n" +
         indented("testing required public methods...\n", kDriverIndent - 1) +
         partOneOutput(level, in.mem_size) + group("comparison methods", "") +
         group("get/set methods", "") +
         group("bitwise methods", partFourOutput(level, in.integer)) +
         group("basic mathematical methods", "") +
         group("other mathematical methods", partSixOutput(level, !in.integer)) +
         group("dsp methods", partSevenOutput(level, in.is_unsigned)) +
         group("position and search methods", partEightOutput(level)) +
         "diagnostics passed for class MVector\n";
}

// The number of entries in the working directory.
int entriesHere() {
  DIR* dir = opendir(".");
  if (dir == nullptr) return -1;
  int found = 0;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") found++;
  }
  closedir(dir);
  return found;
}

// Runs at the given levels, one after the other in one child whose working
// directory is a fresh one, each followed by a marker line at the
// indentation it left; status 4 when a run left a file in that directory.
ChildResult run(const Instance& in, std::initializer_list<Integral::DEBUG> levels) {
  TempDir dir;
  return runInChild([&] {
    if (chdir(dir.path().c_str()) != 0) std::exit(5);
    for (Integral::DEBUG level : levels) {
      if (!in.diagnose(level)) std::exit(3);
      Console::put(L"end\n");
      if (entriesHere() != 0) std::exit(4);
    }
  });
}

// What those runs print when they pass.
std::string passingRuns(const Instance& in, std::initializer_list<Integral::DEBUG> levels) {
  std::string out;
  for (Integral::DEBUG level : levels) out += passingRun(in, level) + "end\n";
  return out;
}

// The four levels in one process, each with the whole output; no
// temporary file is left behind.
class Driver : public ::testing::TestWithParam<Instance> {};

TEST_P(Driver, PassesAtEveryLevel) {
  const Instance& in = GetParam();
  const auto levels = {Integral::NONE, Integral::BRIEF, Integral::DETAILED, Integral::ALL};
  ASSERT_EQ(leftTempFiles(), 0);
  ChildResult r = run(in, levels);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, passingRuns(in, levels));
  EXPECT_EQ(leftTempFiles(), 0);
}

INSTANTIATE_TEST_SUITE_P(MVectorDiagnose, Driver, ::testing::ValuesIn(kInstances),
                         [](const ::testing::TestParamInfo<Instance>& param_info) {
                           return std::string(param_info.param.name);
                         });

// The generators go on from where the first run left them; both runs pass
// with the same output.
TEST(MVectorDiagnoseDriver, TwoRunsInOneProcess) {
  for (const Instance& in : {kInstances[0], kInstances[8]}) {
    const auto levels = {Integral::DETAILED, Integral::DETAILED};
    ChildResult r = run(in, levels);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, passingRuns(in, levels)) << in.name;
  }
}

}  // namespace
