// Vector self-test, part six: what the nine instances print at every debug
// level, and the exact failure report, dumps first, of vector types with one
// maths, sort, rounding or statistics member broken on purpose.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Console.h"
#include "MVectorDiagnose.h"
#include "mvector_diagnose_support.h"

namespace {

// Part six in a child, at `indent` steps of the console's indentation.
template <typename TVector, typename TScalar, typename TIntegral>
ChildResult runSix(Integral::DEBUG level = Integral::NONE, int indent = 0) {
  return runInChild([=] {
    for (int i = 0; i < indent; i++) Console::cons_d.increaseIndention();
    if (!MVectorMethods::diagnose6<TVector, TScalar, TIntegral>(level)) std::exit(3);
    // The indentation is left as it was found.
    Console::put(L"end\n");
  });
}

template <typename TScalar, typename TIntegral>
ChildResult partSix(Integral::DEBUG level) {
  return runSix<MVector<TScalar, TIntegral>, TScalar, TIntegral>(level, kDriverIndent);
}

struct Instance {
  const char* name;
  ChildResult (*run)(Integral::DEBUG);
  bool real;  // Float and Double also check rounding and trigonometry
};

const Instance kInstances[] = {
    {"Byte", partSix<Byte, uint8_t>, false},    {"Ushort", partSix<Ushort, uint16_t>, false},
    {"Ulong", partSix<Ulong, uint32_t>, false}, {"Ullong", partSix<Ullong, uint64_t>, false},
    {"Short", partSix<Short, int16_t>, false},  {"Long", partSix<Long, int32_t>, false},
    {"Llong", partSix<Llong, int64_t>, false},  {"Float", partSix<Float, float>, true},
    {"Double", partSix<Double, double>, true},
};

// One test per instance, all four levels each. The two banners come from
// DETAILED on, the second for Float and Double only.
class PartSix : public ::testing::TestWithParam<Instance> {};

TEST_P(PartSix, PassesAtEveryLevel) {
  const Instance& in = GetParam();
  for (Integral::DEBUG level :
       {Integral::NONE, Integral::BRIEF, Integral::DETAILED, Integral::ALL}) {
    ChildResult r = in.run(level);
    EXPECT_EQ(r.status, 0) << level << "\n" << r.out;
    EXPECT_EQ(r.out, indented(partSixOutput(level, in.real) + "end\n", kDriverIndent)) << level;
  }
}

INSTANTIATE_TEST_SUITE_P(MVectorDiagnoseSix, PartSix, ::testing::ValuesIn(kInstances),
                         [](const ::testing::TestParamInfo<Instance>& param_info) {
                           return std::string(param_info.param.name);
                         });

// The three lines of a vector's dump, unwrapped.
std::string dump(const std::string& label, int length, int capacity, const std::string& values) {
  const std::string prefix = "<MVector::" + label + "> ";
  return prefix + "length_d = " + std::to_string(length) + "\n" + prefix +
         "capacity_d = " + std::to_string(capacity) + "\n" + prefix + "v_d = " + values + "\n";
}

// `count` copies of `value` joined by ", ".
std::string repeated(const std::string& value, int count) {
  std::string out = value;
  for (int i = 1; i < count; i++) out += ", " + value;
  return out;
}

// The fatal end of a failed check of `method`, after exactly `before`. A dump
// goes on over continuation lines that start "> "; they are joined to the
// line they continue before the console's own wrapping is undone.
void expectReport(ChildResult r, const std::string& before, const std::string& method) {
  for (size_t at; (at = r.out.find("\n> ")) != std::string::npos;) r.out.erase(at, 3);
  expectDiagFailure(r, before, method);
}

// ---- logarithms, exponentials, inverse, ramps ----

// log2 from a source is one too high.
struct ByteLog2Over : BrokenBase<Byte, uint8_t> {
  using BrokenBase::log2;
  bool log2(const MVector& source) { return BrokenBase::log2(source) && add(1); }
};

// exp in place gives 0.
struct DoubleNoExp : BrokenBase<Double, double> {
  using BrokenBase::exp;
  bool exp() { return BrokenBase::assign(0.0); }
};

// The inverse in place gives 1.
struct UshortInverseOne : BrokenBase<Ushort, uint16_t> {
  using BrokenBase::inverse;
  bool inverse() { return BrokenBase::assign(static_cast<uint16_t>(1)); }
};

// The ramp to an end stops one step short of it.
struct LongRampShort : BrokenBase<Long, int32_t> {
  using BrokenBase::ramp;
  bool ramp(int32_t offset, int32_t incr, int32_t end) {
    return BrokenBase::ramp(offset, incr, end - incr);
  }
};

TEST(MVectorDiagnoseSixFailure, Maths) {
  expectReport(runSix<ByteLog2Over, Byte, uint8_t>(), dump("log2", 5, 5, repeated("7", 5)), "log2");
  expectReport(runSix<DoubleNoExp, Double, double>(Integral::ALL),
               dump("val1 exp", 5, 5, repeated("0", 5)) + dump("val0 exp", 5, 5, repeated("55", 5)),
               "exp");
  expectReport(
      runSix<UshortInverseOne, Ushort, uint16_t>(),
      dump("inverse(27)", 5, 5, repeated("0", 5)) + dump("inverse(27)", 5, 5, repeated("1", 5)),
      "inverse");
  // val0 grew to 25 for the first ramp and keeps that capacity.
  std::string ramp = "5";
  for (int x = 7; x <= 51; x += 2) ramp += ", " + std::to_string(x);
  expectReport(runSix<LongRampShort, Long, int32_t>(), dump("ramp", 24, 25, ramp), "ramp");
}

// ---- sorting ----

// The sort result stays empty: the scan stops at its length.
struct UlongSortNothing : BrokenBase<Ulong, uint32_t> {
  bool sort(const MVector&, Integral::ORDER) { return clear(Integral::RESET); }
};

// The sort result is 999 down to 0 whatever the source and order.
struct ShortSortDown : BrokenBase<Short, int16_t> {
  bool sort(const MVector&, Integral::ORDER) { return setLength(1000, false) && ramp(999, -1); }
};

TEST(MVectorDiagnoseSixFailure, Sort) {
  expectReport(runSix<UlongSortNothing, Ulong, uint32_t>(Integral::DETAILED),
               "testing sort:\n" + dump("sort", 0, 0, ""), "sort");
  std::string down = "999";
  for (int x = 998; x >= 0; x--) down += ", " + std::to_string(x);
  expectReport(runSix<ShortSortDown, Short, int16_t>(), dump("sort", 1000, 1000, down), "sort");
}

// ---- rounding and trigonometry ----

// round in place truncates.
struct FloatRoundDown : BrokenBase<Float, float> {
  using BrokenBase::round;
  bool round() { return floor(); }
};

// atan in place is tan again.
struct DoubleAtanIsTan : BrokenBase<Double, double> {
  using BrokenBase::atan;
  bool atan() { return tan(); }
};

TEST(MVectorDiagnoseSixFailure, RoundingAndTrigonometry) {
  // No dump precedes these reports.
  expectReport(runSix<FloatRoundDown, Float, float>(Integral::DETAILED),
               "testing sort:\ntesting floating point methods:\n", "round");
  expectReport(runSix<DoubleAtanIsTan, Double, double>(), "", "atan");
}

// ---- statistics ----

// rms is one too high.
struct ByteRmsOver : BrokenBase<Byte, uint8_t> {
  uint8_t rms() const { return static_cast<uint8_t>(BrokenBase::rms() + 1); }
};

// stdev is the variance.
struct FloatStdevIsVar : BrokenBase<Float, float> {
  float stdev() const { return var(); }
};

// normSquare is one too high.
struct LlongNormSquareOver : BrokenBase<Llong, int64_t> {
  int64_t normSquare(const MVector& other) const { return BrokenBase::normSquare(other) + 1; }
};

// numEqual counts the others.
struct UshortNumEqualOff : BrokenBase<Ushort, uint16_t> {
  int32_t numEqual(uint16_t value) const { return numNotEqual(value); }
};

TEST(MVectorDiagnoseSixFailure, Statistics) {
  // val0 keeps the capacity of the sorts; in the Byte instance -1 and -9
  // read as 255 and 247, and the root of 165 / 5 rounds to 6.
  expectReport(runSix<ByteRmsOver, Byte, uint8_t>(),
               dump("val0", 5, 1000, "255, 3, 5, 7, 247") + "<Byte::rms> value_d = 7\n", "rms");
  expectReport(runSix<FloatStdevIsVar, Float, float>(),
               dump("val0", 5, 1000, "-1, 3, 5, 7, -9") + "<Float::stdev> value_d = 32.4\n",
               "stdev");
  // The report names the method with a final blank, the dump without.
  expectReport(runSix<LlongNormSquareOver, Llong, int64_t>(), "<Llong::normSquare> value_d = 215\n",
               "normSquare ");
  expectReport(runSix<UshortNumEqualOff, Ushort, uint16_t>(), "", "numEqual");
}

}  // namespace
