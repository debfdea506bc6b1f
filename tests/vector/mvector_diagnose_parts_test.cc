// Vector self-test, parts two to five: what the nine instances print at every
// debug level, and the exact failure report of vector types with one member
// broken on purpose.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "MVectorDiagnose.h"
#include "mvector_diagnose_support.h"

namespace {

// Parts two to five of one instance, one after the other.
template <typename TScalar, typename TIntegral>
bool partsTwoToFive(Integral::DEBUG level) {
  using V = MVector<TScalar, TIntegral>;
  return MVectorMethods::diagnose2<V, TScalar, TIntegral>(level) &&
         MVectorMethods::diagnose3<V, TScalar, TIntegral>(level) &&
         MVectorMethods::diagnose4<V, TScalar, TIntegral>(level) &&
         MVectorMethods::diagnose5<V, TScalar, TIntegral>(level);
}

struct Instance {
  const char* name;
  bool (*run)(Integral::DEBUG);
  bool integer;  // part four checks the bitwise operations
};

const Instance kInstances[] = {
    {"Byte", partsTwoToFive<Byte, uint8_t>, true},
    {"Ushort", partsTwoToFive<Ushort, uint16_t>, true},
    {"Ulong", partsTwoToFive<Ulong, uint32_t>, true},
    {"Ullong", partsTwoToFive<Ullong, uint64_t>, true},
    {"Short", partsTwoToFive<Short, int16_t>, true},
    {"Long", partsTwoToFive<Long, int32_t>, true},
    {"Llong", partsTwoToFive<Llong, int64_t>, true},
    {"Float", partsTwoToFive<Float, float>, false},
    {"Double", partsTwoToFive<Double, double>, false},
};

// Only the bitwise part has a line of its own, from DETAILED on.
TEST(MVectorDiagnoseParts, EveryInstancePassesAtEveryLevel) {
  for (const Instance& in : kInstances) {
    for (Integral::DEBUG level :
         {Integral::NONE, Integral::BRIEF, Integral::DETAILED, Integral::ALL}) {
      ChildResult r = runInChild([&] {
        if (!in.run(level)) std::exit(3);
      });
      EXPECT_EQ(r.status, 0) << in.name << " " << level << "\n" << r.out;
      EXPECT_EQ(r.out, partFourOutput(level, in.integer)) << in.name << " " << level;
    }
  }
}

// ---- part two ----

// A copy of a vector leaves its last element 0.
struct LongCopyDropsLast : BrokenBase<Long, int32_t> {
  using BrokenBase::assign;
  template <typename TAScalar, typename TAIntegral>
  bool assign(const MVector<TAScalar, TAIntegral>& other) {
    bool ok = BrokenBase::assign(other);
    (*this)(length() - 1) = 0;
    return ok;
  }
};

// ge with a value compares strictly.
struct UshortStrictGe : BrokenBase<Ushort, uint16_t> {
  using BrokenBase::BrokenBase;
  using BrokenBase::ge;
  bool ge(uint16_t value) const { return gt(value); }
};

// ne with a vector is eq.
struct DoubleNeIsEq : BrokenBase<Double, double> {
  using BrokenBase::ne;
  bool ne(const MVector& other) const { return eq(other); }
};

TEST(MVectorDiagnoseFailure, PartTwo) {
  expectDiagFailure(runInChild([] {
                      MVectorMethods::diagnose2<LongCopyDropsLast, Long, int32_t>(Integral::ALL);
                    }),
                    "", "assign");
  expectDiagFailure(runInChild([] {
                      MVectorMethods::diagnose2<UshortStrictGe, Ushort, uint16_t>(Integral::NONE);
                    }),
                    "", "ge");
  expectDiagFailure(
      runInChild([] { MVectorMethods::diagnose2<DoubleNeIsEq, Double, double>(Integral::NONE); }),
      "", "ne");
}

// Under the driver, a failed check in the first run of part two comes after
// part one's last line, at the parts' indentation, and before the comparison
// title.
TEST(MVectorDiagnoseFailure, DriverStopsInTheFirstRunOfPartTwo) {
  ChildResult r = runInChild(
      [] { MVectorMethods::diagnose<UshortStrictGe, Ushort, uint16_t>(Integral::DETAILED); });
  const std::string before = "diagnosing class MVector: \n" +
                             indented("testing required public methods...\n", kDriverIndent - 1) +
                             partOneOutput(Integral::DETAILED, 48);
  const std::string pad(2 * kDriverIndent, ' ');
  EXPECT_TRUE(endsFatally(
      r, before + pad +
             errorLine("mvec_02", "MVector", "ge", 25, "General diagnostic program failure") + pad +
             "\n" + pad + "Exiting.\n"));
  EXPECT_EQ(leftTempFiles(), 0);
}

// ---- part three ----

// setLength gives one element more.
struct ShortLongerLength : BrokenBase<Short, int16_t> {
  bool setLength(int32_t length, bool preserve) {
    return BrokenBase::setLength(length + 1, preserve);
  }
};

// Every element set to a value is one off, beyond the tolerance.
struct FloatAssignOff : BrokenBase<Float, float> {
  using BrokenBase::assign;
  bool assign(float value) { return BrokenBase::assign(value + 0.01f); }
};

TEST(MVectorDiagnoseFailure, PartThree) {
  expectDiagFailure(runInChild([] {
                      MVectorMethods::diagnose3<ShortLongerLength, Short, int16_t>(Integral::NONE);
                    }),
                    "", "length");
  expectDiagFailure(
      runInChild([] { MVectorMethods::diagnose3<FloatAssignOff, Float, float>(Integral::NONE); }),
      "", "operator()");
}

// ---- part four ----

// The remainder with a value is taken with two more.
struct ByteModOff : BrokenBase<Byte, uint8_t> {
  using BrokenBase::mod;
  bool mod(uint8_t value) { return BrokenBase::mod(static_cast<uint8_t>(value + 2)); }
};

// The right shift from a source shifts one bit further.
struct UllongBrsOff : BrokenBase<Ullong, uint64_t> {
  using BrokenBase::brs;
  bool brs(const MVector& source, uint64_t count) { return BrokenBase::brs(source, count + 1); }
};

// The complement changes nothing.
struct LlongNoComplement : BrokenBase<Llong, int64_t> {
  using BrokenBase::bcmpl;
  bool bcmpl() { return true; }
};

TEST(MVectorDiagnoseFailure, PartFour) {
  // At DETAILED the title of the bitwise checks comes after the remainders.
  expectDiagFailure(
      runInChild([] { MVectorMethods::diagnose4<ByteModOff, Byte, uint8_t>(Integral::DETAILED); }),
      "", "mod");
  const std::string ones = "1, 1, 1, 1, 1, 1, 1, 1, 1, 1";
  expectDiagFailure(runInChild([] {
                      MVectorMethods::diagnose4<UllongBrsOff, Ullong, uint64_t>(Integral::DETAILED);
                    }),
                    "testing bitwise operations:\n"
                    "<MVector::val0> length_d = 10\n"
                    "<MVector::val0> capacity_d = 10\n"
                    "<MVector::val0> v_d = 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\n"
                    "<MVector::val1> length_d = 10\n"
                    "<MVector::val1> capacity_d = 10\n"
                    "<MVector::val1> v_d = " +
                        ones + "\n",
                    "brs");
  expectDiagFailure(runInChild([] {
                      MVectorMethods::diagnose4<LlongNoComplement, Llong, int64_t>(Integral::NONE);
                    }),
                    "", "bcmpl");
}

// ---- part five ----

// The sum of a vector and a value is one short.
struct UlongAddShort : BrokenBase<Ulong, uint32_t> {
  using BrokenBase::add;
  bool add(const MVector& source, uint32_t value) { return BrokenBase::add(source, value - 1); }
};

// Division by a value rounds up.
struct DoubleDivUp : BrokenBase<Double, double> {
  using BrokenBase::div;
  bool div(double value) { return BrokenBase::div(value) && BrokenBase::add(0.5); }
};

TEST(MVectorDiagnoseFailure, PartFive) {
  expectDiagFailure(
      runInChild([] { MVectorMethods::diagnose5<UlongAddShort, Ulong, uint32_t>(Integral::NONE); }),
      "", "add");
  expectDiagFailure(
      runInChild([] { MVectorMethods::diagnose5<DoubleDivUp, Double, double>(Integral::NONE); }),
      "", "div");
}

}  // namespace
