// Vector self-test, part one: the passing output of the nine instances at
// every debug level, no temporary file left behind, and the exact failure
// report of vector types with one member broken on purpose.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>

#include "Console.h"
#include "MVectorDiagnose.h"
#include "mvector_diagnose_support.h"

namespace {

template <typename TScalar, typename TIntegral>
bool partOne(Integral::DEBUG level) {
  return MVectorMethods::diagnose1<MVector<TScalar, TIntegral>, TScalar, TIntegral>(level);
}

struct Instance {
  const char* name;
  bool (*diagnose1)(Integral::DEBUG);
  int mem_size;  // 8 + 20 elements of the element width
};

const Instance kInstances[] = {
    {"Byte", partOne<Byte, uint8_t>, 28},     {"Ushort", partOne<Ushort, uint16_t>, 48},
    {"Ulong", partOne<Ulong, uint32_t>, 88},  {"Ullong", partOne<Ullong, uint64_t>, 168},
    {"Short", partOne<Short, int16_t>, 48},   {"Long", partOne<Long, int32_t>, 88},
    {"Llong", partOne<Llong, int64_t>, 168},  {"Float", partOne<Float, float>, 88},
    {"Double", partOne<Double, double>, 168},
};

// Part one as the driver calls it, in a child process.
ChildResult runPart(bool (*diagnose1)(Integral::DEBUG), Integral::DEBUG level) {
  return runInChild([=] {
    for (int i = 0; i < kDriverIndent; i++) Console::cons_d.increaseIndention();
    if (!diagnose1(level)) std::exit(3);
  });
}

// One test per instance, all four levels each.
class PartOne : public ::testing::TestWithParam<Instance> {};

TEST_P(PartOne, PassesAtEveryLevelAndLeavesNoFile) {
  const Instance& in = GetParam();
  ASSERT_EQ(leftTempFiles(), 0);
  for (Integral::DEBUG level :
       {Integral::NONE, Integral::BRIEF, Integral::DETAILED, Integral::ALL}) {
    ChildResult r = runPart(in.diagnose1, level);
    EXPECT_EQ(r.status, 0) << level << "\n" << r.out;
    EXPECT_EQ(r.out, partOneOutput(level, in.mem_size)) << level;
    EXPECT_EQ(leftTempFiles(), 0) << level;
  }
}

INSTANTIATE_TEST_SUITE_P(MVectorDiagnose, PartOne, ::testing::ValuesIn(kInstances),
                         [](const ::testing::TestParamInfo<Instance>& param_info) {
                           return std::string(param_info.param.name);
                         });

// Called at BRIEF with no indentation to step out of, the title cannot be
// printed: nothing comes before it, and the console's own fatal report ends
// the run before any object file is open.
TEST(MVectorDiagnose, TitleNeedsAnIndentation) {
  expectFatal([] { partOne<Long, int32_t>(Integral::BRIEF); },
              fatalReport("file_06", "File", "decreaseIndention", 1007,
                          "Impossible wrap & indention settings, clearing"));
  EXPECT_EQ(leftTempFiles(), 0);
}

// ---- vector types with one member broken on purpose ----

// The failure report of `method` after `before`, with no temporary file
// left. While the two object files are open the fatal end closes them; their
// names read "TMP" here.
void expectPartOneFailure(ChildResult r, const std::string& before, const std::string& method,
                          bool files_open = false) {
  r.out = replaceMatches(r.out, "/tmp/tmp_[0-9]{7}_[0-9]{7}_[A-Za-z0-9]{6}", "TMP");
  expectDiagFailure(r, before, method, files_open ? sofClosing({"TMP", "TMP"}) : "");
  EXPECT_EQ(leftTempFiles(), 0) << method;
}

template <typename TVector, typename TScalar, typename TIntegral>
ChildResult runBroken(Integral::DEBUG level = Integral::NONE) {
  return runInChild([=] { MVectorMethods::diagnose1<TVector, TScalar, TIntegral>(level); });
}

// clear changes nothing.
struct LongNoClear : BrokenBase<Long, int32_t> {
  using BrokenBase::BrokenBase;
  bool clear(Integral::CMODE = Integral::RESET) { return true; }
};

// Two vectors never compare equal.
struct ShortNeverEqual : BrokenBase<Short, int16_t> {
  using BrokenBase::BrokenBase;
  using BrokenBase::eq;
  bool eq(const MVector& other) const { return other.length() < 0; }
};

// ne with a value always holds.
struct FloatNeAlways : BrokenBase<Float, float> {
  using BrokenBase::BrokenBase;
  using BrokenBase::ne;
  bool ne(float) const { return true; }
};

// swap changes nothing.
struct UlongNoSwap : BrokenBase<Ulong, uint32_t> {
  using BrokenBase::BrokenBase;
  bool swap(MVector&) { return true; }
};

// Vectors of five elements never compare almost equal.
struct DoubleFiveNeverClose : BrokenBase<Double, double> {
  using BrokenBase::almostEqual;
  using BrokenBase::BrokenBase;
  bool almostEqual(const MVector& other, double percent, double bound) const {
    return length() != 5 && BrokenBase::almostEqual(other, percent, bound);
  }
};

// Vectors starting with 0 never compare almost equal.
struct UshortZeroNeverClose : BrokenBase<Ushort, uint16_t> {
  using BrokenBase::almostEqual;
  using BrokenBase::BrokenBase;
  bool almostEqual(const MVector& other, double percent, double bound) const {
    return length() > 0 && (*this)(0) != 0 && BrokenBase::almostEqual(other, percent, bound);
  }
};

// The conversion from a Float vector leaves 42 in element 0.
struct LlongBadFromFloat : BrokenBase<Llong, int64_t> {
  using BrokenBase::assign;
  using BrokenBase::BrokenBase;
  template <typename TAScalar, typename TAIntegral>
  bool assign(const MVector<TAScalar, TAIntegral>& other) {
    bool ok = BrokenBase::assign(other);
    if constexpr (std::is_same_v<TAIntegral, float>) (*this)(0) = 42;
    return ok;
  }
};

// Filling with a length and a value keeps the old length.
struct ByteShortFill : BrokenBase<Byte, uint8_t> {
  using BrokenBase::assign;
  using BrokenBase::BrokenBase;
  bool assign(int32_t, uint8_t value) { return BrokenBase::assign(value); }
};

TEST(MVectorDiagnoseFailure, Comparisons) {
  expectPartOneFailure(runBroken<ShortNeverEqual, Short, int16_t>(), "", "swap");
  expectPartOneFailure(runBroken<FloatNeAlways, Float, float>(), "", "swap");
  expectPartOneFailure(runBroken<UlongNoSwap, Ulong, uint32_t>(), "", "swap");
  // The dumps of the fixture and of what was read come first.
  expectPartOneFailure(runBroken<DoubleFiveNeverClose, Double, double>(),
                       "<MVector::val0> length_d = 5\n"
                       "<MVector::val0> capacity_d = 5\n"
                       "<MVector::val0> v_d = 1, 3, 5, 7, 9\n"
                       "<MVector::val2> length_d = 5\n"
                       "<MVector::val2> capacity_d = 1024\n"
                       "<MVector::val2> v_d = 1, 3, 5, 7, 9\n",
                       "read-text", true);
  expectPartOneFailure(runBroken<UshortZeroNeverClose, Ushort, uint16_t>(),
                       "<MVector::val2> length_d = 5\n"
                       "<MVector::val2> capacity_d = 1024\n"
                       "<MVector::val2> v_d = 0, 2, 4, 6, 8\n"
                       "<MVector::val1> length_d = 5\n"
                       "<MVector::val1> capacity_d = 5\n"
                       "<MVector::val1> v_d = 0, 2, 4, 6, 8\n",
                       "read-text", true);
}

// A piece read from the text file lacks its last element: the scan of the
// elements stops at the length.
struct LlongShortTextPiece : BrokenBase<Llong, int64_t> {
  using BrokenBase::BrokenBase;
  template <typename... TArgs>
  int32_t readPartialData(Sof& sof, TArgs&&... args) {
    const int32_t got = BrokenBase::readPartialData(sof, std::forward<TArgs>(args)...);
    if (!sof.isBinary()) setLength(length() - 1, true);
    return got;
  }
};

// Appending changes nothing.
struct ShortNoConcat : BrokenBase<Short, int16_t> {
  using BrokenBase::BrokenBase;
  bool concat(const MVector&) { return true; }
};

TEST(MVectorDiagnoseFailure, PartialInputAndOutput) {
  expectPartOneFailure(runBroken<LlongShortTextPiece, Llong, int64_t>(), "",
                       "readPartialData (text)", true);
  expectPartOneFailure(runBroken<ShortNoConcat, Short, int16_t>(), "", "writePartial", true);
}

TEST(MVectorDiagnoseFailure, ConversionFillAndClear) {
  expectPartOneFailure(runBroken<LlongBadFromFloat, Llong, int64_t>(), "", "assign(vector_float)");
  expectPartOneFailure(runBroken<ByteShortFill, Byte, uint8_t>(), "", "assign");
  expectPartOneFailure(runBroken<LongNoClear, Long, int32_t>(), "", "clear");
}

// At DETAILED, under the driver's indentation, everything up to the failed
// check is printed first; the report wraps at 79 columns.
TEST(MVectorDiagnoseFailure, IndentedReportAfterTheProgressLines) {
  ChildResult r = runInChild([] {
    for (int i = 0; i < kDriverIndent; i++) Console::cons_d.increaseIndention();
    MVectorMethods::diagnose1<LongNoClear, Long, int32_t>(Integral::DETAILED);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(leftTempFiles(), 0);
  std::string out = r.out;
  const std::string unit = "mvec_02:";
  size_t at = out.find(unit);
  ASSERT_NE(at, std::string::npos) << out;
  at += unit.size();
  size_t end = at;
  while (end < out.size() && std::isdigit(static_cast<unsigned char>(out[end]))) end++;
  ASSERT_EQ(end - at, 3u) << out;
  out.replace(at, end - at, "NNN");
  EXPECT_EQ(out, indented(kVal6Dump + "testing io methods:\n"
                                      "files written, closed, and opened:\n",
                          kDriverIndent) +
                     indented(kExtendedTitle, kDriverIndent - 1) +
                     indented("testing partial io methods:\n"
                              "mvec_02:NNN: Error in MVector::clear [25] General diagnostic "
                              "program \n"
                              ">failure\n"
                              "\n"
                              "Exiting.\n",
                              kDriverIndent));
}

}  // namespace
