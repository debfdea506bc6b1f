// Vector self-test, parts seven (sign, extremes, limits, random fills) and
// eight (positioning, search, reordering): what the nine instances print at
// every debug level, and the exact failure report of vector types with one
// member broken on purpose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "MVectorDiagnose.h"
#include "Random.h"
#include "mvector_diagnose_support.h"

namespace {

template <typename TScalar, typename TIntegral>
bool partSeven(Integral::DEBUG level) {
  return MVectorMethods::diagnose7<MVector<TScalar, TIntegral>, TScalar, TIntegral>(level);
}

template <typename TScalar, typename TIntegral>
bool partEight(Integral::DEBUG level) {
  return MVectorMethods::diagnose8<MVector<TScalar, TIntegral>, TScalar, TIntegral>(level);
}

struct Instance {
  const char* name;
  bool (*seven)(Integral::DEBUG);
  bool (*eight)(Integral::DEBUG);
  bool is_unsigned;  // part seven takes the unsigned branch
};

const Instance kInstances[] = {
    {"Byte", partSeven<Byte, uint8_t>, partEight<Byte, uint8_t>, true},
    {"Ushort", partSeven<Ushort, uint16_t>, partEight<Ushort, uint16_t>, true},
    {"Ulong", partSeven<Ulong, uint32_t>, partEight<Ulong, uint32_t>, true},
    {"Ullong", partSeven<Ullong, uint64_t>, partEight<Ullong, uint64_t>, true},
    {"Short", partSeven<Short, int16_t>, partEight<Short, int16_t>, false},
    {"Long", partSeven<Long, int32_t>, partEight<Long, int32_t>, false},
    {"Llong", partSeven<Llong, int64_t>, partEight<Llong, int64_t>, false},
    {"Float", partSeven<Float, float>, partEight<Float, float>, false},
    {"Double", partSeven<Double, double>, partEight<Double, double>, false},
};

// Only DETAILED and ALL print: four titles in part seven, one in part eight.
TEST(MVectorDiagnoseParts, SevenAndEightPassAtEveryLevel) {
  for (const Instance& in : kInstances) {
    for (Integral::DEBUG level :
         {Integral::NONE, Integral::BRIEF, Integral::DETAILED, Integral::ALL}) {
      ChildResult r = runInChild([&] {
        if (!in.seven(level) || !in.eight(level)) std::exit(3);
      });
      EXPECT_EQ(r.status, 0) << in.name << " " << level << "\n" << r.out;
      EXPECT_EQ(r.out, partSevenOutput(level, in.is_unsigned) + partEightOutput(level))
          << in.name << " " << level;
    }
  }
}

// Both parts continue the global generators' sequences: run twice in one
// process they pass again, on new values.
TEST(MVectorDiagnoseParts, SevenAndEightPassTwiceInOneProcess) {
  ChildResult r = runInChild([] {
    for (int run = 0; run < 2; run++) {
      if (!partSeven<Byte, uint8_t>(Integral::NONE) || !partEight<Byte, uint8_t>(Integral::NONE) ||
          !partSeven<Double, double>(Integral::NONE) ||
          !partEight<Double, double>(Integral::NONE)) {
        std::exit(3);
      }
    }
  });
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "");
}

// ---- part seven ----

// A value whose magnitude equals the threshold is kept.
struct LongStrictLimitMag : BrokenBase<Long, int32_t> {
  using BrokenBase::limitMag;
  bool limitMag(int32_t thresh, int32_t output, const MVector& source) {
    return BrokenBase::limitMag(thresh + 1, output, source);
  }
};

// Centre clipping to a range two wider at the top.
struct ByteWideCenterClip : BrokenBase<Byte, uint8_t> {
  using BrokenBase::centerClip;
  bool centerClip(uint8_t min, uint8_t max, const MVector& source) {
    return BrokenBase::centerClip(min, static_cast<uint8_t>(max + 2), source);
  }
};

// The smallest magnitude comes back with its sign.
struct DoubleSignedMinMag : BrokenBase<Double, double> {
  using BrokenBase::minMag;
  double minMag(int32_t& position) const {
    BrokenBase::minMag(position);
    return (*this)(position);
  }
};

// The sign of a negative element is 0.
struct FloatNoNegativeSign : BrokenBase<Float, float> {
  using BrokenBase::sign;
  bool sign(const MVector& source) {
    BrokenBase::sign(source);
    return limitMin(0.0f);
  }
};

// The absolute value of an unsigned element is one more.
struct UlongAbsOff : BrokenBase<Ulong, uint32_t> {
  using BrokenBase::abs;
  bool abs(const MVector& source) { return BrokenBase::abs(source) && add(1u); }
};

// Draws between two bounds all land above the maximum.
struct UshortRandAbove : BrokenBase<Ushort, uint16_t> {
  using BrokenBase::rand;
  bool rand(uint16_t, uint16_t max, Random&) { return assign(static_cast<uint16_t>(max + 1)); }
};

// The limit with a minimum changes nothing.
struct ShortNoLimitMin : BrokenBase<Short, int16_t> {
  using BrokenBase::limitMin;
  bool limitMin(int16_t, const MVector& source) { return assign(source); }
};

template <typename TVector, typename TScalar, typename TIntegral>
ChildResult runSeven(Integral::DEBUG level) {
  return runInChild([=] { MVectorMethods::diagnose7<TVector, TScalar, TIntegral>(level); });
}

TEST(MVectorDiagnoseFailure, PartSevenLimits) {
  expectDiagFailure(runSeven<LongStrictLimitMag, Long, int32_t>(Integral::DETAILED),
                    kSignedTitles +
                        "<MVector::limitMag> length_d = 5\n"
                        "<MVector::limitMag> capacity_d = 5\n"
                        "<MVector::limitMag> v_d = -1, 3, 5, -1, -1\n",
                    "limitMag");
  // The unsigned branch's label of the centre clip is written in lower case.
  expectDiagFailure(runSeven<ByteWideCenterClip, Byte, uint8_t>(Integral::NONE),
                    "<MVector::centerclip> length_d = 5\n"
                    "<MVector::centerclip> capacity_d = 5\n"
                    "<MVector::centerclip> v_d = 0, 0, 10, 10, 27\n",
                    "centerClip");
  expectDiagFailure(runSeven<ShortNoLimitMin, Short, int16_t>(Integral::BRIEF),
                    "<MVector::limitMin> length_d = 5\n"
                    "<MVector::limitMin> capacity_d = 5\n"
                    "<MVector::limitMin> v_d = -1, 3, 5, 7, -9\n",
                    "limitMin");
}

// The unary, extremes and random checks report without a dump.
TEST(MVectorDiagnoseFailure, PartSevenWithoutDump) {
  expectDiagFailure(runSeven<FloatNoNegativeSign, Float, float>(Integral::ALL),
                    "testing signed mathematical methods:\n", "sign");
  expectDiagFailure(runSeven<UlongAbsOff, Ulong, uint32_t>(Integral::DETAILED),
                    "testing DSP methods (unsigned):\n", "abs");
  expectDiagFailure(runSeven<DoubleSignedMinMag, Double, double>(Integral::NONE), "", "minMag");
  expectDiagFailure(runSeven<UshortRandAbove, Ushort, uint16_t>(Integral::DETAILED),
                    kUnsignedTitles + kRandTitle, "rand");
}

// ---- part eight ----

// A move always starts at the source's first element.
struct ShortMoveFromStart : BrokenBase<Short, int16_t> {
  using BrokenBase::BrokenBase;
  using BrokenBase::move;
  bool move(const MVector& source, int32_t count, int32_t, int32_t offset) {
    return BrokenBase::move(source, count, 0, offset);
  }
};

// A shift goes the other way.
struct DoubleShiftReversed : BrokenBase<Double, double> {
  using BrokenBase::BrokenBase;
  using BrokenBase::shift;
  bool shift(int32_t places) { return BrokenBase::shift(-places); }
};

// A range of elements set to a value is one short.
struct UllongSetRangeShort : BrokenBase<Ullong, uint64_t> {
  using BrokenBase::BrokenBase;
  bool setRange(int32_t offset, int32_t count, uint64_t value) {
    return BrokenBase::setRange(offset, count - 1, value);
  }
};

// The search for a first position always starts at 0.
struct LlongFirstFromStart : BrokenBase<Llong, int64_t> {
  using BrokenBase::BrokenBase;
  using BrokenBase::first;
  int32_t first(int64_t value, int32_t) const { return BrokenBase::first(value, -1); }
};

// Deleting from another vector leaves the destination as it was.
struct UlongNoDeleteInto : BrokenBase<Ulong, uint32_t> {
  using BrokenBase::BrokenBase;
  using BrokenBase::deleteRange;
  bool deleteRange(const MVector& source, int32_t offset, int32_t count) {
    return &source != this || BrokenBase::deleteRange(source, offset, count);
  }
};

// A sorting index that is the identity.
struct ByteIdentityIndex : BrokenBase<Byte, uint8_t> {
  using BrokenBase::BrokenBase;
  bool index(MVector<Long, int32_t>& indices) const {
    indices.setLength(length(), false);
    for (int32_t i = 0; i < length(); i++) indices(i) = i;
    return true;
  }
};

template <typename TVector, typename TScalar, typename TIntegral>
ChildResult runEight(Integral::DEBUG level) {
  return runInChild([=] { MVectorMethods::diagnose8<TVector, TScalar, TIntegral>(level); });
}

TEST(MVectorDiagnoseFailure, PartEightWithDumps) {
  expectDiagFailure(runEight<ShortMoveFromStart, Short, int16_t>(Integral::ALL),
                    "<MVector::move ->> length_d = 5\n"
                    "<MVector::move ->> capacity_d = 5\n"
                    "<MVector::move ->> v_d = 0, 40, 41, 42, 43\n",
                    "move");
  // The working vector keeps the capacity of the ten values; the expected
  // one that of its longest list, seven.
  expectDiagFailure(runEight<UllongSetRangeShort, Ullong, uint64_t>(Integral::NONE),
                    "<MVector::output vector> length_d = 6\n"
                    "<MVector::output vector> capacity_d = 10\n"
                    "<MVector::output vector> v_d = 7, 7, 2, 3, 4, 5\n"
                    "<MVector::result vector> length_d = 6\n"
                    "<MVector::result vector> capacity_d = 7\n"
                    "<MVector::result vector> v_d = 7, 7, 7, 3, 4, 5\n",
                    "setRange");
}

TEST(MVectorDiagnoseFailure, PartEightWithoutDump) {
  expectDiagFailure(runEight<DoubleShiftReversed, Double, double>(Integral::NONE), "",
                    "shift right");
  expectDiagFailure(runEight<UlongNoDeleteInto, Ulong, uint32_t>(Integral::NONE), "",
                    "deleteRange");
  expectDiagFailure(runEight<LlongFirstFromStart, Llong, int64_t>(Integral::DETAILED), "", "first");
}

// The dump before the report is the sorted copy of the 1000 values that the
// part drew: the child continues the generator from where this process
// stands, so the same draws here give them. Wrap breaks are taken out.
TEST(MVectorDiagnoseFailure, PartEightIndexReorder) {
  ChildResult r = runEight<ByteIdentityIndex, Byte, uint8_t>(Integral::DETAILED);
  MVector<Byte, uint8_t> drawn(1000);
  drawn.rand(Random::GLOBAL_UNIFORM);
  std::vector<int> values;
  for (int32_t i = 0; i < drawn.length(); i++) values.push_back(drawn(i));
  std::sort(values.begin(), values.end());
  ASSERT_NE(values.front(), values.back());
  std::string list;
  for (int x : values) list += (list.empty() ? "" : ", ") + std::to_string(x);

  r.out = unwrapped(r.out);
  for (size_t at; (at = r.out.find(",  ")) != std::string::npos;) r.out.erase(at + 1, 1);
  expectDiagFailure(r,
                    kReorderTitle +
                        "<MVector::index/reorder> length_d = 1000\n"
                        "<MVector::index/reorder> capacity_d = 1000\n"
                        "<MVector::index/reorder> v_d = " +
                        list + "\n",
                    "index/reorder");
}

}  // namespace
