// A small item class for the container tests: it counts what the containers
// do to its objects (copies, assignments, clears, deletes) and knows which
// objects are alive, so that ownership can be checked without a real item
// class.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Integral.h"
#include "SysString.h"

// What the containers did to items since the last reset.
struct ItemCounts {
  int made = 0;      // default and value construction
  int copied = 0;    // copy construction
  int assigned = 0;  // assign
  int cleared = 0;   // clear, any mode
  int deleted = 0;   // destruction
};

class Item {
 public:
  using Counts = ItemCounts;
  static inline Counts counts;
  static inline std::set<const Item*> live;

  static const SysString& name() {
    static const SysString text(L"Item");
    return text;
  }

  Item() { made(); }
  explicit Item(int value) : value_(value) { made(); }
  Item(const Item& other) : value_(other.value_) {
    live.insert(this);
    counts.copied++;
  }
  Item& operator=(const Item&) = delete;
  ~Item() {
    live.erase(this);
    counts.deleted++;
  }

  bool assign(const Item& other) {
    value_ = other.value_;
    counts.assigned++;
    return true;
  }
  // Every mode empties the value; the last mode is kept.
  bool clear(Integral::CMODE cmode) {
    value_ = 0;
    last_clear_ = cmode;
    counts.cleared++;
    return true;
  }
  bool eq(const Item& other) const { return value_ == other.value_; }
  Integral::COMPARE compare(const Item& other) const {
    if (value_ < other.value_) return Integral::LESSER;
    return value_ == other.value_ ? Integral::EQUAL : Integral::GREATER;
  }

  int value() const { return value_; }
  int lastClear() const { return last_clear_; }
  static bool isLive(const Item* item) { return live.count(item) != 0; }

 private:
  void made() {
    live.insert(this);
    counts.made++;
  }

  int value_ = 0;
  int last_clear_ = -1;
};

// Resets the counts for each test and checks that no test leaks items.
class ItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Item::counts = {};
    live_before_ = Item::live.size();
  }
  void TearDown() override { EXPECT_EQ(Item::live.size(), live_before_) << "items leaked"; }

 private:
  size_t live_before_ = 0;
};
