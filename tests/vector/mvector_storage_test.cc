// MVector storage and lifecycle: capacities, lengths, clearing, filling,
// copies, the class name and the debug dump, over the nine instances.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>

#include "ChildProcess.h"
#include "Console.h"
#include "File.h"
#include "MVector.h"
#include "TestHelpers.h"
#include "mvector_support.h"

namespace {

// Typed fixture with no members, run over every entry of Instances.
template <typename I>
class MVectorStorage : public ::testing::Test {};
TYPED_TEST_SUITE(MVectorStorage, Instances);

// The fatal report of a vector method, whatever the line.
std::string fatal(const std::string& unit, const std::string& method, int code,
                  const std::string& message) {
  // Fixes the class name, so the callers give only the unit, method, code and message.
  return fatalReport(unit, "MVector", method, code, message);
}

TYPED_TEST(MVectorStorage, ConstructionSizesExactly) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  Vec empty;
  EXPECT_EQ(empty.length(), 0);
  // A default-constructed vector holds no array at all.
  EXPECT_EQ(empty.getCapacity(), 0);
  Vec none(0);
  EXPECT_EQ(none.getCapacity(), 0);
  Vec three(3);
  EXPECT_EQ(three.length(), 3);
  // Construction allocates exactly the length, and new elements read 0.
  EXPECT_EQ(three.getCapacity(), 3);
  EXPECT_EQ(elements(three), values<T>({0, 0, 0}));
  EXPECT_EQ(Vec::name().getValue(), std::wstring(L"MVector"));
  // The name is static and is the same through the typed vector and through MVectorMethods.
  EXPECT_EQ(MVectorMethods::name().getValue(), std::wstring(L"MVector"));
}

TYPED_TEST(MVectorStorage, SetCapacity) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  Vec v;
  // The current capacity always succeeds, even at 0 with preserve false.
  EXPECT_TRUE(v.setCapacity(0, false));
  EXPECT_EQ(v.getCapacity(), 0);
  // fill's third argument is the capacity, here 5 for 3 elements. Asking for the current capacity
  // keeps the elements even with preserve false.
  fill(v, {1, 2, 3}, 5);
  EXPECT_TRUE(v.setCapacity(5, false));
  EXPECT_EQ(elements(v), values<T>({1, 2, 3}));

  // Down to the length, keeping the elements or not.
  EXPECT_TRUE(v.setCapacity(3, true));
  EXPECT_EQ(v.getCapacity(), 3);
  EXPECT_EQ(elements(v), values<T>({1, 2, 3}));
  // A new capacity without preserve keeps the length 3 but zeroes the elements.
  EXPECT_TRUE(v.setCapacity(4, false));
  EXPECT_EQ(v.getCapacity(), 4);
  EXPECT_EQ(v.length(), 3);
  EXPECT_EQ(elements(v), values<T>({0, 0, 0}));

  // A length-0 vector gives its array back at capacity 0.
  v.clear(Integral::RESET);
  EXPECT_TRUE(v.setCapacity(0, true));
  EXPECT_EQ(v.getCapacity(), 0);
  EXPECT_EQ(v.length(), 0);
}

TYPED_TEST(MVectorStorage, SetLength) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  Vec v;
  fill(v, {1, 2, 3, 4, 5});
  // Shrinking keeps the array; growing again gives 0, not the old values.
  EXPECT_TRUE(v.setLength(2, true));
  EXPECT_TRUE(v.setLength(5, true));
  EXPECT_EQ(v.getCapacity(), 5);
  EXPECT_EQ(elements(v), values<T>({1, 2, 0, 0, 0}));
  // Setting the current length is a no-op, whatever preserve says.
  EXPECT_TRUE(v.setLength(5, false));
  EXPECT_EQ(elements(v), values<T>({1, 2, 0, 0, 0}));
  // Growing within the capacity keeps the elements whatever preserve says.
  v.setLength(1, false);
  v.setLength(3, false);
  EXPECT_EQ(elements(v), values<T>({1, 0, 0}));
  // Past the capacity: exactly the new length; kept or all 0.
  v.setLength(7, true);
  EXPECT_EQ(v.getCapacity(), 7);
  EXPECT_EQ(elements(v), values<T>({1, 0, 0, 0, 0, 0, 0}));
  v(6) = T(9);
  // Growing past the capacity with preserve false loses every element, including the 9 just
  // written.
  v.setLength(8, false);
  EXPECT_EQ(v.getCapacity(), 8);
  EXPECT_EQ(elements(v), values<T>({0, 0, 0, 0, 0, 0, 0, 0}));
}

TYPED_TEST(MVectorStorage, ClearModes) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  Vec v;
  fill(v, {1, 2, 3}, 4);
  // RETAIN zeroes the elements but keeps the length and capacity; RESET drops the length but keeps
  // the array.
  EXPECT_TRUE(v.clear(Integral::RETAIN));
  EXPECT_EQ(elements(v), values<T>({0, 0, 0}));
  EXPECT_EQ(v.getCapacity(), 4);
  fill(v, {1, 2, 3}, 4);
  EXPECT_TRUE(v.clear(Integral::RESET));
  EXPECT_EQ(v.length(), 0);
  EXPECT_EQ(v.getCapacity(), 4);
  // Every other value, outside the four too, gives the array back.
  for (int mode : {2, 3, 7, -1}) {
    fill(v, {1, 2, 3}, 4);
    EXPECT_TRUE(v.clear(static_cast<Integral::CMODE>(mode)));
    EXPECT_EQ(v.length(), 0) << mode;
    EXPECT_EQ(v.getCapacity(), 0) << mode;
  }
}

TYPED_TEST(MVectorStorage, AssignValues) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  Vec v;
  // Assigning a value fills only the current length, so an empty vector stays empty.
  EXPECT_TRUE(v.assign(T(5)));
  EXPECT_EQ(v.length(), 0);
  fill(v, {1, 2}, 6);
  EXPECT_TRUE(v.assign(T(7)));
  EXPECT_EQ(elements(v), values<T>({7, 7}));
  // A length of 0 keeps the capacity of 6.
  EXPECT_TRUE(v.assign(0, T(3)));
  EXPECT_EQ(v.length(), 0);
  EXPECT_EQ(v.getCapacity(), 6);
  EXPECT_TRUE(v.assign(4, T(9)));
  EXPECT_EQ(elements(v), values<T>({9, 9, 9, 9}));
  EXPECT_EQ(v.getCapacity(), 6);
  // Growing past the capacity reallocates to exactly the new length, 8.
  EXPECT_TRUE(v.assign(8, T(2)));
  EXPECT_EQ(elements(v), values<T>({2, 2, 2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(v.getCapacity(), 8);
}

TYPED_TEST(MVectorStorage, CopiesAreDeep) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  Vec v;
  fill(v, {4, 5, 6}, 10);
  Vec copy(v);
  EXPECT_EQ(elements(copy), values<T>({4, 5, 6}));
  // The copy's capacity is the source's length, 3, not its capacity, 10.
  EXPECT_EQ(copy.getCapacity(), 3);
  copy(0) = T(1);
  EXPECT_EQ(elements(v), values<T>({4, 5, 6}));

  Vec other;
  other = v;
  other(1) = T(2);
  EXPECT_EQ(elements(v), values<T>({4, 5, 6}));
  EXPECT_EQ(elements(other), values<T>({4, 2, 6}));
  // Self-assignment through a reference, by operator= and by assign, leaves the elements intact.
  Vec& self = other;
  other = self;
  EXPECT_TRUE(other.assign(self));
  EXPECT_EQ(elements(other), values<T>({4, 2, 6}));

  Vec empty;
  Vec empty_copy(empty);
  // Copying an empty vector allocates nothing.
  EXPECT_EQ(empty_copy.getCapacity(), 0);
}

// Reports of the storage members; every one ends the process.
struct StorageFailure {
  const char* name;
  void (*call)();
  const char* method;
  int code;
};

// Construction with a negative length reports from setLength, not from a constructor. The
// oversized double array is the only case with code 55.
const StorageFailure kStorageFailures[] = {
    {"negative capacity", [] { MVector<Long, int32_t>().setCapacity(-1, true); }, "setCapacity",
     52},
    {"capacity below length",
     [] {
       MVector<Double, double> v(4);
       v.setCapacity(3, true);
     },
     "setCapacity", 52},
    {"negative length", [] { MVector<Byte, uint8_t>().setLength(-1, true); }, "setLength", 52},
    {"negative length at construction", [] { MVector<Short, int16_t> v(-2); }, "setLength", 52},
    {"negative length to assign", [] { MVector<Ullong, uint64_t>().assign(-1, 5); }, "assign", 52},
    {"array beyond the block size",
     [] { MVector<Double, double>().setCapacity(INT32_MAX / 4, false); }, "setCapacity", 55},
};

TEST(MVectorStorageReports, EachEndsTheProcess) {
  for (const auto& c : kStorageFailures) {
    SCOPED_TRACE(c.name);
    // The message follows from the code: 52 gives "Invalid argument", anything else "No memory
    // available".
    expectFatal(c.call, fatal("mvec_00", c.method, c.code,
                              c.code == 52 ? "Invalid argument" : "No memory available"));
  }
}

// ---- the debug dump ----

// Each instance's widest value and its text in the dump.
template <typename T>
std::pair<T, const char*> dumpValue() {
  // Each branch returns an extreme value for its type: the maximum for unsigned types, the minimum
  // for signed integers, and 0.1 for the reals. The expected text shows the double 0.1 with 17
  // significant digits but the float 0.1 as plain "0.1".
  if constexpr (std::is_same_v<T, uint8_t>) return {255, "255"};
  if constexpr (std::is_same_v<T, uint16_t>) return {65535, "65535"};
  if constexpr (std::is_same_v<T, uint32_t>) return {4294967295u, "4294967295"};
  if constexpr (std::is_same_v<T, uint64_t>) return {UINT64_MAX, "18446744073709551615"};
  if constexpr (std::is_same_v<T, int16_t>) return {INT16_MIN, "-32768"};
  if constexpr (std::is_same_v<T, int32_t>) return {INT32_MIN, "-2147483648"};
  if constexpr (std::is_same_v<T, int64_t>) return {INT64_MIN, "-9223372036854775808"};
  if constexpr (std::is_same_v<T, float>) return {0.1f, "0.1"};
  if constexpr (std::is_same_v<T, double>) return {0.1, "0.10000000000000001"};
}

TYPED_TEST(MVectorStorage, DebugDump) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  // runInChild gives the child's exit status and its standard output, so the dump can be compared
  // as text.
  ChildResult r = runInChild([] {
    Vec v;
    fill(v, {1, 2, 3}, 4);
    v(1) = dumpValue<T>().first;
    // With only a name, the prefix is the class name. The second call below passes its own prefix
    // "val0".
    v.debug(L"x");
    Vec empty;
    empty.debug(SysString(L"val0"), L"empty");
  });
  EXPECT_EQ(r.status, 0);
  // Each field prints as "<prefix::name> field = value", and elements are separated by ", ". An
  // empty vector prints "v_d = " with nothing after it.
  EXPECT_EQ(r.out, std::string("<MVector::x> length_d = 3\n"
                               "<MVector::x> capacity_d = 4\n"
                               "<MVector::x> v_d = 1, ") +
                       dumpValue<T>().second +
                       ", 3\n"
                       "<val0::empty> length_d = 0\n"
                       "<val0::empty> capacity_d = 0\n"
                       "<val0::empty> v_d = \n");
}

// 30 elements of four digits: "<MVector::x> v_d = " is 19 columns and each
// element with its separator 6, so 9 fit on the first line (19 + 6 * 9 + 4 + 3
// > 79 stops the tenth), 12 on each "> " line, and the last 9 end the dump.
TEST(MVectorDebug, LongDumpWrapsBeforeTheElementThatWouldPassTheLine) {
  ChildResult r = runInChild([] {
    MVector<Long, int32_t> v;
    v.assign(30, 1000);
    v.debug(L"x");
  });
  // Builds n elements, each followed by its separator.
  auto run = [](int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += "1000, ";
    return s;
  };
  EXPECT_EQ(r.status, 0);
  // 9 + 12 + 9 = 30 elements. The last line holds 8 separated elements and a final 1000 with no
  // separator.
  EXPECT_EQ(r.out,
            "<MVector::x> length_d = 30\n"
            "<MVector::x> capacity_d = 30\n"
            "<MVector::x> v_d = " +
                run(9) + "\n> " + run(12) + "\n> " + run(8) + "1000\n");
}

TEST(MVectorDebug, WithoutWrapEveryElementStartsALine) {
  ChildResult r = runInChild([] {
    Console::put(L"start");
    // A line wrap of -1 switches wrapping off. Each element then starts its own "> " line, and the
    // text put before the dump ends on a line of its own.
    Console::cons_d.setLineWrap(-1);
    MVector<Short, int16_t> v;
    v.assign(2, -4);
    v.debug(L"x");
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "start\n"
            "<MVector::x> length_d = 2\n"
            "<MVector::x> capacity_d = 2\n"
            "<MVector::x> v_d = \n"
            "> -4, \n"
            "> -4\n");
}

}  // namespace
