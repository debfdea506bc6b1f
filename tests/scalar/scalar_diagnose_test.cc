// Scalar self-test: the passing output of the nine instances at every debug
// level, and the exact failure report of scalar types with one member broken.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Byte.h"
#include "ChildProcess.h"
#include "Console.h"
#include "Double.h"
#include "Float.h"
#include "Llong.h"
#include "Long.h"
#include "MScalarDiagnose.h"
#include "Short.h"
#include "TestHelpers.h"
#include "Ullong.h"
#include "Ulong.h"
#include "Ushort.h"

namespace {

const std::string kBanner = "  testing class-specific public methods: ";

// The banner lines of part 0 and part 2 around the sections of part 1.
std::string passingRun(const std::string& part1) {
  return "diagnosing class MScalar: \n" + kBanner + "operators...\n" + kBanner +
         "conversions...\n" + part1 + kBanner + "random number methods...\n" +
         "diagnostics passed for class MScalar\n";
}

const std::string kUnsignedSections = kBanner + "integer-specific operations...\n" + kBanner +
                                      "mathematical functions...\n" + kBanner +
                                      "unsigned DSP methods...\n";
const std::string kSignedSections = kBanner + "integer-specific operations...\n" + kBanner +
                                    "mathematical functions...\n" + kBanner +
                                    "signed DSP and math methods...\n";
const std::string kRealSections = kBanner + "float-specific operations...\n" + kBanner +
                                  "trig functions...\n" + kBanner + "mathematical functions...\n" +
                                  kBanner + "signed DSP and math methods...\n";

struct Instance {
  const char* name;
  bool (*diagnose)(Integral::DEBUG);
  const std::string* sections;
};

const Instance kInstances[] = {
    {"Byte", Byte::diagnose, &kUnsignedSections},
    {"Ushort", Ushort::diagnose, &kUnsignedSections},
    {"Ulong", Ulong::diagnose, &kUnsignedSections},
    {"Ullong", Ullong::diagnose, &kUnsignedSections},
    {"Short", Short::diagnose, &kSignedSections},
    {"Long", Long::diagnose, &kSignedSections},
    {"Llong", Llong::diagnose, &kSignedSections},
    {"Float", Float::diagnose, &kRealSections},
    {"Double", Double::diagnose, &kRealSections},
};

TEST(ScalarDiagnose, EveryInstancePassesAtEveryLevel) {
  for (const Instance& in : kInstances) {
    for (Integral::DEBUG level :
         {Integral::NONE, Integral::BRIEF, Integral::DETAILED, Integral::ALL}) {
      ChildResult r = runInChild([&] {
        if (!in.diagnose(level)) std::exit(3);
      });
      EXPECT_EQ(r.status, 0) << in.name << " " << level << "\n" << r.out;
      EXPECT_EQ(r.out, level == Integral::NONE ? "" : passingRun(*in.sections))
          << in.name << " " << level;
    }
  }
}

// Each run reseeds the generators and leaves the indentation where it was.
TEST(ScalarDiagnose, TwoRunsPrintTheSame) {
  ChildResult r = runInChild([] {
    Console::cons_d.increaseIndention();
    Long::diagnose(Integral::BRIEF);
    Long::diagnose(Integral::BRIEF);
    Console::cons_d.decreaseIndention();
    Console::put(L"end");
  });
  std::string once;
  std::string run = passingRun(kSignedSections);
  size_t start = 0;
  while (start < run.size()) {
    size_t nl = run.find('\n', start);
    once += "  " + run.substr(start, nl - start + 1);
    start = nl + 1;
  }
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, once + once + "end\n");
}

// ---- scalar types with one member broken on purpose ----

// The whole output of a child ended by the self-test's report of `method`,
// after `before`; wraps undone and the line number left out.
void expectDiagFailure(const ChildResult& r, const std::string& before, const std::string& method,
                       int code = 25,
                       const std::string& message = "General diagnostic program failure") {
  EXPECT_TRUE(
      endsFatally(r, before + fatalReport("MScalarDiagnose", "MScalar", method, code, message)));
}

template <typename T>
struct Base : MScalar<T, T> {
  using MScalar<T, T>::MScalar;
};

// clear leaves 5.
struct LongBadClear : Base<int32_t> {
  bool clear(Integral::CMODE = Integral::RESET) {
    value_d = 5;
    return true;
  }
};

// The remainder changes a float.
struct FloatBadRemainder : Base<float> {
  FloatBadRemainder& operator%=(float x) {
    value_d = value_d - x;
    return *this;
  }
};

// Division rounds up.
struct ShortBadDivide : Base<int16_t> {
  ShortBadDivide& operator/=(int16_t x) {
    value_d = static_cast<int16_t>(value_d / x + 1);
    return *this;
  }
};

// A double from a float is dropped.
struct DoubleBadFloatAssign : Base<double> {
  using Base<double>::assign;
  bool assign(float) { return true; }
};

// bcmpl negates instead.
struct ByteBadComplement : Base<uint8_t> {
  uint8_t bcmpl(uint8_t x) { return value_d = static_cast<uint8_t>(-x); }
};

// The inverse of every value is 0.
struct UlongBadInverse : Base<uint32_t> {
  uint32_t inverse(uint32_t) { return value_d = 0; }
};

// log is off by one.
struct LlongBadLog : Base<int64_t> {
  int64_t log(int64_t x) { return value_d = Base<int64_t>::log(x) + 1; }
};

// exp2 of anything is 12.
struct DoubleBadExp2 : Base<double> {
  double exp2(double) { return value_d = 12; }
};

// centerClip leaves every value.
struct UshortBadCenterClip : Base<uint16_t> {
  uint16_t centerClip(uint16_t, uint16_t, uint16_t in) { return value_d = in; }
};

// fraction drops the sign.
struct FloatBadFraction : Base<float> {
  float fraction(float x) { return value_d = std::fabs(x - static_cast<float>(int64_t(x))); }
};

// Every uniform draw is 200.
struct ByteBadRand : Base<uint8_t> {
  using Base<uint8_t>::rand;
  uint8_t rand(Random&) { return value_d = 200; }
};

// The first uniform draw is 1.5, past the range.
struct DoubleBadRand : Base<double> {
  using Base<double>::rand;
  double rand(Random& g) {
    Base<double>::rand(g);
    if (draws_d++ == 0) value_d = 1.5;
    return value_d;
  }
  int draws_d = 0;
};

// Gaussian draws with twice the deviation.
struct LongBadGrand : Base<int32_t> {
  int32_t grand(int32_t mean, int32_t stddev, Random& g) {
    return Base<int32_t>::grand(mean, 2 * stddev, g);
  }
};

TEST(ScalarDiagnoseFailure, Part0) {
  expectDiagFailure(
      runInChild([] { MScalarMethods::diagnose0<LongBadClear, int32_t>(Integral::NONE); }),
      "<MScalar::val0> value_d = 5\n", "clear");
  expectDiagFailure(
      runInChild([] { MScalarMethods::diagnose0<FloatBadRemainder, float>(Integral::NONE); }), "",
      "operator%=");
  expectDiagFailure(
      runInChild([] { MScalarMethods::diagnose0<ShortBadDivide, int16_t>(Integral::NONE); }),
      "<MScalar::val0> value_d = 9\n", "operator/=");
  expectDiagFailure(
      runInChild([] { MScalarMethods::diagnose0<DoubleBadFloatAssign, double>(Integral::NONE); }),
      "", "assign(float)");
}

TEST(ScalarDiagnoseFailure, Part1) {
  expectDiagFailure(
      runInChild([] { MScalarMethods::diagnose1<ByteBadComplement, uint8_t>(Integral::NONE); }), "",
      "bcmpl");
  expectDiagFailure(
      runInChild([] { MScalarMethods::diagnose1<UlongBadInverse, uint32_t>(Integral::NONE); }), "",
      "inverse", 52, "Invalid argument");
  expectDiagFailure(
      runInChild([] { MScalarMethods::diagnose1<LlongBadLog, int64_t>(Integral::NONE); }),
      "<MScalar::log> value_d = 5\n", "log");
  expectDiagFailure(
      runInChild([] { MScalarMethods::diagnose1<DoubleBadExp2, double>(Integral::NONE); }),
      "<MScalar::exp2> value_d = 12\n", "exp2");
  expectDiagFailure(
      runInChild([] { MScalarMethods::diagnose1<UshortBadCenterClip, uint16_t>(Integral::NONE); }),
      "", "centerClip");
  expectDiagFailure(
      runInChild([] { MScalarMethods::diagnose1<FloatBadFraction, float>(Integral::NONE); }), "",
      "fraction");
}

TEST(ScalarDiagnoseFailure, Part2) {
  expectDiagFailure(
      runInChild([] { MScalarMethods::diagnose2<ByteBadRand, uint8_t>(Integral::NONE); }),
      "mean = 200; comp_mean = 126.76000000000001\n", "rand");
  expectDiagFailure(
      runInChild([] { MScalarMethods::diagnose2<DoubleBadRand, double>(Integral::NONE); }),
      "max = 1.5\n", "rand");
  expectDiagFailure(
      runInChild([] { MScalarMethods::diagnose2<LongBadGrand, int32_t>(Integral::NONE); }), "",
      "grand");
}

// At BRIEF the failure follows the banner, indented one level: the report
// wraps at 79 columns with its continuation marked, and so does its end.
TEST(ScalarDiagnoseFailure, IndentedReport) {
  ChildResult r =
      runInChild([] { MScalarMethods::diagnose0<LongBadClear, int32_t>(Integral::BRIEF); });
  EXPECT_TRUE(endsFatally(r,
                          "testing class-specific public methods: operators...\n"
                          "  <MScalar::val0> value_d = 5\n"
                          "  MScalarDiagnose:N: Error in MScalar::clear [25] General diagnostic "
                          "program \n"
                          "  >failure\n"
                          "  \n"
                          "  Exiting.\n"));
}

}  // namespace
