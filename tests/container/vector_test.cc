// Vector: exact capacities, lengths over kept elements, copies, search,
// clear modes and the fatal reports.
#include "Vector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "CountingItem.h"
#include "FatalReport.h"
#include "Long.h"
#include "String.h"

// Gives tests the vector's raw element array pointer v_d, so a test can compare it before and
// after a call to tell whether that call made a new array; an empty vector shows nullptr.
struct ContainerTestAccess {
  template <typename T>
  static const T* array(const Vector<T>& v) {
    return v.v_d;
  }
};

namespace {

using Access = ContainerTestAccess;

// The values of elements 0 to length - 1.
std::vector<int> values(const Vector<Item>& v) {
  std::vector<int> out;
  // Reads only indices below length(), so elements kept in the spare capacity stay hidden until
  // the length grows over them again.
  for (int32_t i = 0; i < v.length(); i++) out.push_back(v(i).value());
  return out;
}

// A vector holding the values given, with exactly that capacity.
void fill(Vector<Item>& v, const std::vector<int>& items) {
  // Used only on new, empty vectors, where growing the length from 0 makes the capacity exactly
  // items.size(); each default element (value 0) is then overwritten through assign, which Item
  // counts as an assignment.
  v.setLength(static_cast<int32_t>(items.size()), true);
  for (size_t i = 0; i < items.size(); i++) v(static_cast<int32_t>(i)).assign(Item(items[i]));
}

class VectorTest : public ItemTest {};

TEST_F(VectorTest, ConstructionGivesExactCapacity) {
  Vector<Item> empty;
  EXPECT_EQ(empty.length(), 0);
  EXPECT_EQ(empty.getCapacity(), 0);
  EXPECT_EQ(Access::array(empty), nullptr);
  Vector<Item> three(3);
  EXPECT_EQ(three.length(), 3);
  EXPECT_EQ(three.getCapacity(), 3);
  EXPECT_EQ(values(three), (std::vector<int>{0, 0, 0}));
  // Exactly one Item is made per element: the constructor makes none beyond the capacity of 3.
  EXPECT_EQ(Item::counts.made, 3);
}

TEST_F(VectorTest, SetCapacityThenLengthMakesNoNewArray) {
  Vector<Item> v;
  EXPECT_TRUE(v.setCapacity(5, true));
  EXPECT_EQ(v.getCapacity(), 5);
  EXPECT_EQ(v.length(), 0);
  const Item* array = Access::array(v);
  // Counts are reset so that only setLength is measured: it finds room in the capacity of 5,
  // reuses the array and makes no Item, and the three elements setCapacity already made show as 0.
  Item::counts = {};
  EXPECT_TRUE(v.setLength(3, true));
  EXPECT_EQ(Access::array(v), array);
  EXPECT_EQ(Item::counts.made, 0);
  EXPECT_EQ(values(v), (std::vector<int>{0, 0, 0}));
}

TEST_F(VectorTest, SetCapacityPreserveOrRenew) {
  struct Case {
    int32_t capacity;
    bool preserve;
    std::vector<int> after;
    bool new_array;
  };
  const Case cases[] = {
      {3, false, {1, 2, 3}, false},  // the same capacity changes nothing
      {3, true, {1, 2, 3}, false},
      {6, true, {1, 2, 3}, true},
      {6, false, {0, 0, 0}, true},  // every element new, the length stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.capacity) + " " + std::to_string(c.preserve));
    Vector<Item> v;
    fill(v, {1, 2, 3});
    const Item* array = Access::array(v);
    // Only a change of capacity makes a new array; preserve decides whether the old values are
    // copied, and without it every element is new (0) while the length of 3 is kept.
    EXPECT_TRUE(v.setCapacity(c.capacity, c.preserve));
    EXPECT_EQ(v.getCapacity(), c.capacity);
    EXPECT_EQ(v.length(), 3);
    EXPECT_EQ(values(v), c.after);
    EXPECT_EQ(Access::array(v) != array, c.new_array);
  }
}

TEST_F(VectorTest, PreserveCopiesOnlyTheElementsInUse) {
  Vector<Item> v;
  fill(v, {1, 2, 3});
  v.setLength(1, true);
  Item::counts = {};
  // With the length cut to 1, preserve copies one element, not the three that were filled; raising
  // the length to 3 afterwards shows the new array's zeros, not the old 2 and 3.
  v.setCapacity(4, true);
  EXPECT_EQ(Item::counts.assigned, 1);
  v.setLength(3, true);
  EXPECT_EQ(values(v), (std::vector<int>{1, 0, 0}));
}

TEST_F(VectorTest, CapacityZeroFreesTheArray) {
  Vector<Item> v(2);
  v.setLength(0, true);
  Item::counts = {};
  // The length goes to 0 first because a capacity below the length is fatal (see FatalReports);
  // freeing the array deletes both elements Vector(2) made, although none is in use.
  EXPECT_TRUE(v.setCapacity(0, true));
  EXPECT_EQ(Access::array(v), nullptr);
  EXPECT_EQ(v.getCapacity(), 0);
  EXPECT_EQ(Item::counts.deleted, 2);
}

TEST_F(VectorTest, ElementsAboveTheLengthShowAgain) {
  Vector<Item> v;
  fill(v, {1, 2, 3});
  v.setLength(1, true);
  EXPECT_EQ(values(v), (std::vector<int>{1}));
  v.setLength(3, false);  // within the capacity: nothing is renewed
  EXPECT_EQ(values(v), (std::vector<int>{1, 2, 3}));
  // RESET drops the length to 0 but keeps the capacity and the stored values, so setLength(2,
  // true) shows 1 and 2 again rather than new elements.
  EXPECT_TRUE(v.clear(Integral::RESET));
  EXPECT_EQ(v.length(), 0);
  EXPECT_EQ(v.getCapacity(), 3);
  v.setLength(2, true);
  EXPECT_EQ(values(v), (std::vector<int>{1, 2}));
}

TEST_F(VectorTest, ConcatGrowsByExactlyOne) {
  Vector<Item> v;
  fill(v, {1, 2, 3, 4});
  // A full vector grows by exactly one slot per concat: 4 becomes 5, and from empty the capacity
  // goes 1, 2, 3 with no spare room.
  EXPECT_TRUE(v.concat(Item(5)));
  EXPECT_EQ(v.getCapacity(), 5);
  EXPECT_EQ(values(v), (std::vector<int>{1, 2, 3, 4, 5}));
  Vector<Item> grown;
  for (int i = 1; i <= 3; i++) {
    grown.concat(Item(i));
    EXPECT_EQ(grown.getCapacity(), i);
  }
  // Spare room is used without a new array.
  grown.setLength(1, true);
  const Item* array = Access::array(grown);
  grown.concat(Item(7));
  EXPECT_EQ(Access::array(grown), array);
  EXPECT_EQ(values(grown), (std::vector<int>{1, 7}));
}

// An element of the vector itself appended to a full vector is read before
// the old array goes.
TEST_F(VectorTest, ConcatOfItsOwnElement) {
  Vector<Item> v;
  fill(v, {1, 2, 3});
  // v(0) refers into the array that concat replaces, since the vector is full; the second call
  // appends element 3, the 1 just added, giving 1, 2, 3, 1, 1.
  EXPECT_TRUE(v.concat(v(0)));
  EXPECT_TRUE(v.concat(v(3)));
  EXPECT_EQ(values(v), (std::vector<int>{1, 2, 3, 1, 1}));
}

TEST_F(VectorTest, ClearModes) {
  struct Case {
    int mode;
    int32_t length;
    int32_t capacity;
    std::vector<int> shown;  // after setLength(2) when the length went to 0
    int cleared;
  };
  const Case cases[] = {
      {Integral::RETAIN, 2, 3, {0, 0}, 2},
      {Integral::RESET, 0, 3, {1, 2}, 0},
      {Integral::RELEASE, 0, 0, {0, 0}, 0},
      {Integral::FREE, 0, 0, {0, 0}, 2},
      {4, 2, 3, {1, 2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Vector<Item> v;
    fill(v, {1, 2, 9});
    v.setLength(2, true);
    Item::counts = {};
    // Through the table: RETAIN clears both items in place and keeps length 2; RESET only sets the
    // length to 0, so 1 and 2 show again; RELEASE drops the array without clearing, so new zeros
    // appear; FREE clears both then drops the array; mode 4 changes nothing but still returns
    // true.
    EXPECT_TRUE(v.clear(static_cast<Integral::CMODE>(c.mode)));
    EXPECT_EQ(Item::counts.cleared, c.cleared);
    EXPECT_EQ(v.length(), c.length);
    EXPECT_EQ(v.getCapacity(), c.capacity);
    v.setLength(2, true);
    EXPECT_EQ(values(v), c.shown);
  }
}

TEST_F(VectorTest, First) {
  Vector<Item> v;
  fill(v, {1, 2, 2});
  struct Case {
    int item;
    int32_t start;
    int32_t found;
  };
  const Case cases[] = {{2, -1, 1}, {2, 2, 2},  {2, 3, 1},  {1, 1, -1},
                        {2, 7, 1},  {2, -5, 1}, {4, -1, -1}};
  for (const Case& c : cases) {
    // Any start outside 0 to length - 1, such as -1, -5, 3 or 7, searches from index 0; a start
    // inside searches only from there on, so 1 from index 1 gives -1 because the search never
    // wraps back.
    EXPECT_EQ(v.first(Item(c.item), c.start), c.found) << c.item << " from " << c.start;
  }
  EXPECT_EQ(Vector<Item>().first(Item(0)), -1);
}

TEST_F(VectorTest, AssignKeepsOrGrowsTheCapacity) {
  Vector<Item> source;
  fill(source, {1, 2, 3});
  Vector<Item> roomy;
  roomy.setCapacity(10, true);
  EXPECT_TRUE(roomy.assign(source));
  // assign keeps a capacity that already fits (10 stays 10) and grows one that does not to exactly
  // the source length (1 becomes 3); assigning a vector to itself leaves its values.
  EXPECT_EQ(roomy.getCapacity(), 10);
  EXPECT_EQ(values(roomy), (std::vector<int>{1, 2, 3}));
  Vector<Item> small(1);
  EXPECT_TRUE(small.assign(source));
  EXPECT_EQ(small.getCapacity(), 3);
  EXPECT_EQ(values(small), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(small.assign(small));
  EXPECT_EQ(values(small), (std::vector<int>{1, 2, 3}));
  Vector<Item> copy(source);
  EXPECT_TRUE(copy.eq(source));
}

TEST_F(VectorTest, Eq) {
  Vector<Item> a, b, c, d, e1, e2;
  fill(a, {1, 2});
  fill(b, {1, 2});
  fill(c, {1, 3});
  fill(d, {1});
  // Two empty vectors are equal; a differing value or a differing length makes eq false.
  EXPECT_TRUE(e1.eq(e2));
  EXPECT_TRUE(a.eq(b));
  EXPECT_FALSE(a.eq(c));
  EXPECT_FALSE(a.eq(d));
}

TEST_F(VectorTest, DestructionAndPool) {
  auto* v = new Vector<Item>(4);
  EXPECT_EQ(v->length(), 4);
  Item::counts = {};
  delete v;
  EXPECT_EQ(Item::counts.deleted, 4);
}

// Both algorithms agree with std::sort on values with many repeats; an order
// other than the two sorts descending in the quicksort, ascending in the
// insertion sort.
TEST_F(VectorTest, SortsLikeStdSort) {
  // A fixed seed and values in 0 to 40 over 300 elements give many repeats, so equal keys meet
  // both sorts; std::sort gives the ascending reference and its reverse the descending one.
  std::mt19937 gen(5);
  std::uniform_int_distribution<int> value(0, 40);
  std::vector<int> data(300);
  for (int& x : data) x = value(gen);
  std::vector<int> up = data;
  std::sort(up.begin(), up.end());
  std::vector<int> down(up.rbegin(), up.rend());
  struct Case {
    DstrBase::SORT_ALGO algo;
    int order;
    const std::vector<int>* expected;
  };
  const Case cases[] = {
      {DstrBase::RAND_QUICK, Integral::ASCENDING, &up},
      {DstrBase::RAND_QUICK, Integral::DESCENDING, &down},
      {DstrBase::INSERTION, Integral::ASCENDING, &up},
      {DstrBase::INSERTION, Integral::DESCENDING, &down},
      {DstrBase::RAND_QUICK, 2, &down},
      {DstrBase::INSERTION, 2, &up},
  };
  for (const Case& c : cases) {
    Vector<Item> v;
    fill(v, data);
    EXPECT_TRUE(v.sort(static_cast<Integral::ORDER>(c.order), c.algo));
    EXPECT_EQ(values(v), *c.expected) << "algorithm " << c.algo << " order " << c.order;
    EXPECT_EQ(v.getCapacity(), 300);
  }
}

TEST_F(VectorTest, FatalReports) {
  struct Case {
    std::function<void()> body;
    const char* method;
    int code;
    const char* message;
  };
  const char* invalid = "Invalid argument";
  const Case cases[] = {
      {[] { Vector<Item>(3).setCapacity(2, true); }, "setCapacity", 52, invalid},
      {[] { Vector<Item>().setCapacity(-1, true); }, "setCapacity", 52, invalid},
      {[] { Vector<Item>(1).setCapacity(0, true); }, "setCapacity", 52, invalid},
      {[] { Vector<Item>().setLength(-1, true); }, "setLength", 52, invalid},
      {[] { Vector<Item>(2)(-1); }, "operator()", 65, "Out of bounds"},
      {[] { Vector<Item>(2)(2); }, "operator()", 65, "Out of bounds"},
      {[] {
         const Vector<Item> v;
         v(0);
       },
       "operator()", 65, "Out of bounds"},
  };
  // Each body must end in the vector's fatal report: shrinking the capacity below the length (3 to
  // 2, 1 to 0), a negative capacity or length, or any index outside 0 to length - 1, const or not,
  // including index 0 of an empty vector.
  for (const Case& c : cases) {
    expectFatal(c.body, fatalReport("include/Vector", "Vector<Item>", c.method, c.code, c.message));
  }
}

// A pooled item class gives null for an array its pool cannot supply; the
// vector reports it.
TEST_F(VectorTest, AnArrayTheItemPoolRefusesIsReportedByTheVector) {
  // In both classes the pool returns null for the array requested, and the report comes from the
  // vector's setCapacity with code 55.
  expectFatal([] { Vector<String>().setCapacity(INT32_MAX / 8, false); },
              fatalReport("include/Vector", "Vector<String>", "setCapacity", 55,
                          "No memory available"));
  expectFatal([] { Vector<Long>().setCapacity(INT32_MAX / 2, false); },
              fatalReport("include/Vector", "Vector<Long>", "setCapacity", 55,
                          "No memory available"));
}

}  // namespace
