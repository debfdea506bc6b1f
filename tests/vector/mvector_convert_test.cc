// MVector conversions: all 81 pairs of element types, vector and array forms,
// with one or more representative values per kind of conversion, and the
// sizing and aliasing rules.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>

#include "ChildProcess.h"
#include "MVector.h"
#include "TestHelpers.h"
#include "mvector_support.h"

namespace {

// Element types by position in the rows below.
enum Kind { BYTE, USHORT, ULONG, ULLONG, SHORT, LONG, LLONG, FLOAT, DOUBLE };
using Vectors =
    std::tuple<MVector<Byte, uint8_t>, MVector<Ushort, uint16_t>, MVector<Ulong, uint32_t>,
               MVector<Ullong, uint64_t>, MVector<Short, int16_t>, MVector<Long, int32_t>,
               MVector<Llong, int64_t>, MVector<Float, float>, MVector<Double, double>>;

constexpr long double P64 = 18446744073709551616.0L;  // 2^64
constexpr long double P53 = 9007199254740992.0L;      // 2^53
constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double Inf = std::numeric_limits<long double>::infinity();

// A source value of one element type and what each of the nine targets holds
// after the conversion, in the order of Kind. The source value is exact in
// its type; a NaN expectation matches a NaN.
struct Row {
  Kind from;
  long double value;
  long double to[9];
};

// clang-format off
const Row kRows[] = {
    //            Byte Ushort  Ulong        Ullong       Short   Long         Llong        Float        Double
    {BYTE, 200, {200, 200, 200, 200, 200, 200, 200, 200, 200}},
    {USHORT, 65535, {255, 65535, 65535, 65535, -1, 65535, 65535, 65535, 65535}},
    {USHORT, 300, {44, 300, 300, 300, 300, 300, 300, 300, 300}},
    {ULONG, 4294967295.0L, {255, 65535, 4294967295.0L, 4294967295.0L, -1, -1, 4294967295.0L,
                            4294967296.0L, 4294967295.0L}},
    {ULONG, 16777217, {1, 1, 16777217, 16777217, 1, 16777217, 16777217, 16777216, 16777217}},
    {ULLONG, P64 - 1, {255, 65535, 4294967295.0L, P64 - 1, -1, -1, -1, P64, P64}},
    {ULLONG, P53 + 1, {1, 1, 1, P53 + 1, 1, 1, P53 + 1, P53, P53}},
    {SHORT, -1, {255, 65535, 4294967295.0L, P64 - 1, -1, -1, -1, -1, -1}},
    {SHORT, -32768, {0, 32768, 4294934528.0L, P64 - 32768, -32768, -32768, -32768, -32768,
                     -32768}},
    {LONG, 300, {44, 300, 300, 300, 300, 300, 300, 300, 300}},
    {LONG, -2, {254, 65534, 4294967294.0L, P64 - 2, -2, -2, -2, -2, -2}},
    {LONG, 70000, {112, 4464, 70000, 70000, 4464, 70000, 70000, 70000, 70000}},
    {LONG, 16777217, {1, 1, 16777217, 16777217, 1, 16777217, 16777217, 16777216, 16777217}},
    {LLONG, 4294967296.0L, {0, 0, 0, 4294967296.0L, 0, 0, 4294967296.0L, 4294967296.0L,
                            4294967296.0L}},
    {LLONG, -1, {255, 65535, 4294967295.0L, P64 - 1, -1, -1, -1, -1, -1}},
    {LLONG, P53 + 1, {1, 1, 1, P53 + 1, 1, 1, P53 + 1, P53, P53}},
    // Real sources are truncated toward zero, then keep the low bits of a
    // 32-bit (Byte, Ushort, Short, Long) or 64-bit (Ulong) intermediate;
    // Ullong takes negatives as 0.
    {FLOAT, -1.5, {255, 65535, 4294967295.0L, 0, -1, -1, -1, -1.5, -1.5}},
    {FLOAT, 70000.5, {112, 4464, 70000, 70000, 4464, 70000, 70000, 70000.5, 70000.5}},
    {FLOAT, 0.75, {0, 0, 0, 0, 0, 0, 0, 0.75, 0.75}},
    {DOUBLE, -1.0, {255, 65535, 4294967295.0L, 0, -1, -1, -1, -1, -1}},
    {DOUBLE, 2.5, {2, 2, 2, 2, 2, 2, 2, 2.5, 2.5}},
    {DOUBLE, -2.5, {254, 65534, 4294967294.0L, 0, -2, -2, -2, -2.5, -2.5}},
    {DOUBLE, -0.5, {0, 0, 0, 0, 0, 0, 0, -0.5, -0.5}},
    {DOUBLE, 4294967295.75L, {255, 65535, 4294967295.0L, 4294967295.0L, -1, 2147483647,
                              4294967295.0L, 4294967296.0L, 4294967295.75L}},
    {DOUBLE, 4294967296.0L, {255, 65535, 0, 4294967296.0L, -1, 2147483647, 4294967296.0L,
                             4294967296.0L, 4294967296.0L}},
    {DOUBLE, 1e19L, {255, 65535, 4294967295.0L, 1e19L, -1, 2147483647, 9223372036854775807.0L,
                     9999999980506447872.0L, 1e19L}},
    {DOUBLE, P53 + 2, {255, 65535, 2, P53 + 2, -1, 2147483647, P53 + 2, P53, P53 + 2}},
    // Defined where the rule leaves it open: NaN gives 0, out-of-range values
    // saturate in the intermediate (or in Ullong), a Float out of range is an
    // infinity.
    {DOUBLE, NaN, {0, 0, 0, 0, 0, 0, 0, NaN, NaN}},
    {DOUBLE, -1e300, {0, 0, 0, 0, 0, -2147483648.0L, -9223372036854775808.0L, -Inf, -1e300}},
    {DOUBLE, 1e300, {255, 65535, 4294967295.0L, P64 - 1, -1, 2147483647, 9223372036854775807.0L,
                      Inf, 1e300}},
    {FLOAT, Inf, {255, 65535, 4294967295.0L, P64 - 1, -1, 2147483647, 9223372036854775807.0L,
                  Inf, Inf}},
};
// clang-format on

// What a vector of type V holds at index 0 after converting from `source`,
// through the vector form and through the array form.
template <typename V, typename Src>
void checkTarget(const Src& source, long double expected, const Row& row, int target) {
  SCOPED_TRACE("from kind " + std::to_string(row.from) + " value " +
               std::to_string(static_cast<double>(row.value)) + " to kind " +
               std::to_string(target));
  V by_vector;
  ASSERT_TRUE(by_vector.assign(source));
  ASSERT_EQ(by_vector.length(), 1);
  V by_array;
  const auto raw = elements(source);
  ASSERT_TRUE(MVectorMethods::assign(by_array, 1, raw.data()));
  ASSERT_EQ(by_array.length(), 1);
  for (const V* v : {&by_vector, &by_array}) {
    const auto got = static_cast<long double>(elements(*v)[0]);
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(got));
    } else {
      EXPECT_EQ(got, expected);
    }
  }
}

template <size_t From, size_t... To>
void checkRow(const Row& row, std::index_sequence<To...>) {
  using Src = std::tuple_element_t<From, Vectors>;
  Src source;
  source.setLength(1, false);
  using T = std::remove_cvref_t<decltype(elements(source)[0])>;
  source(0) = static_cast<T>(row.value);
  (checkTarget<std::tuple_element_t<To, Vectors>>(source, row.to[To], row, To), ...);
}

template <size_t... From>
void dispatch(const Row& row, std::index_sequence<From...>) {
  ((row.from == static_cast<int>(From) ? checkRow<From>(row, std::make_index_sequence<9>())
                                       : void()),
   ...);
}

TEST(MVectorConvert, AllPairsByKind) {
  for (const Row& row : kRows) dispatch(row, std::make_index_sequence<9>());
}

// Each source kind appears in the table, so all 81 pairs are covered.
TEST(MVectorConvert, TableCoversEverySource) {
  bool seen[9] = {};
  for (const Row& row : kRows) seen[row.from] = true;
  for (bool s : seen) EXPECT_TRUE(s);
}

TEST(MVectorConvert, TargetTakesTheSourceLength) {
  MVector<Double, double> target;
  fill(target, {1, 2, 3, 4, 5}, 8);
  MVector<Long, int32_t> source;
  fill(source, {7, -8});
  EXPECT_TRUE(target.assign(source));
  EXPECT_EQ(elements(target), values<double>({7, -8}));
  EXPECT_EQ(target.getCapacity(), 8);

  MVector<Long, int32_t> empty;
  EXPECT_TRUE(target.assign(empty));
  EXPECT_EQ(target.length(), 0);
  EXPECT_EQ(target.getCapacity(), 8);

  fill(source, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  EXPECT_TRUE(target.assign(source));
  EXPECT_EQ(target.getCapacity(), 10);
  EXPECT_EQ(elements(target), values<double>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

  const float plain[] = {1.5f, -2.5f, 3.99f};
  MVector<Short, int16_t> shorts;
  fill(shorts, {9, 9, 9, 9, 9});
  EXPECT_TRUE(MVectorMethods::assign(shorts, 3, plain));
  EXPECT_EQ(elements(shorts), values<int16_t>({1, -2, 3}));
  EXPECT_EQ(shorts.getCapacity(), 5);
}

TEST(MVectorConvert, ValuesInsideTheTargetAreReadBeforeTheyAreOverwritten) {
  // The bytes of two Short elements, read as four Byte values into the same
  // vector: converting in place would overwrite bytes still to be read.
  MVector<Short, int16_t> v;
  fill(v, {0x0102, 0x0304}, 4);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&v(0));
  uint8_t expected[4];
  std::memcpy(expected, bytes, 4);
  EXPECT_TRUE(MVectorMethods::assign(v, 4, bytes));
  EXPECT_EQ(elements(v),
            (std::vector<int16_t>{expected[0], expected[1], expected[2], expected[3]}));

  // Values that the vector must grow past: the old array goes away.
  MVector<Long, int32_t> w;
  fill(w, {5, 6, 7});
  EXPECT_TRUE(MVectorMethods::assign(w, 3, reinterpret_cast<const int32_t*>(&w(0))));
  EXPECT_EQ(elements(w), values<int32_t>({5, 6, 7}));
}

TEST(MVectorConvert, ArrayCountBelowOneEndsTheProcess) {
  for (int32_t count : {0, -3}) {
    ChildResult r = runInChild([count] {
      MVector<Long, int32_t> v;
      const double values[] = {1.0};
      MVectorMethods::assign(v, count, values);
    });
    EXPECT_TRUE(
        endsFatally(r, fatalReport("MVector", "MVector", "assign", 52, "Invalid argument")));
  }
}

}  // namespace
