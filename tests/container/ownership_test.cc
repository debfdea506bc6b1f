// Ownership x clear mode for every list-based container: what clearing does
// to the container, to the copies it stores and to the caller's items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CountingItem.h"
#include "DoubleLinkedList.h"
#include "Queue.h"
#include "SingleLinkedList.h"
#include "Stack.h"

namespace {

// How each container takes an item.
bool put(SingleLinkedList<Item>& c, Item* item) { return c.insertLast(item); }
bool put(DoubleLinkedList<Item>& c, Item* item) { return c.insertLast(item); }
bool put(Stack<Item>& c, Item* item) { return c.push(item); }
bool put(Queue<Item>& c, Item* item) { return c.add(item); }

template <typename Container>
class OwnershipTest : public ItemTest {};

using Containers =
    ::testing::Types<SingleLinkedList<Item>, DoubleLinkedList<Item>, Stack<Item>, Queue<Item>>;
TYPED_TEST_SUITE(OwnershipTest, Containers);

TYPED_TEST(OwnershipTest, ByClearMode) {
  struct Case {
    DstrBase::ALLOCATION alloc;
    int mode;
    int length;          // items left
    int deleted;         // items deleted by the clear
    int cleared;         // item clears
    int clear_mode;      // the mode the items were cleared with
    bool callers_alive;  // the caller's objects
    int caller_value;    // the value of each caller's object afterwards
  };
  constexpr int kNone = -1;
  const Case cases[] = {
      {DstrBase::SYSTEM, Integral::RETAIN, 3, 0, 3, Integral::RETAIN, true, 1},
      {DstrBase::SYSTEM, Integral::RESET, 0, 3, 0, kNone, true, 1},
      {DstrBase::SYSTEM, Integral::RELEASE, 0, 3, 0, kNone, true, 1},
      {DstrBase::SYSTEM, Integral::FREE, 0, 3, 3, Integral::FREE, true, 1},
      {DstrBase::SYSTEM, 7, 3, 0, 0, kNone, true, 1},
      {DstrBase::USER, Integral::RETAIN, 3, 0, 3, Integral::RETAIN, true, 0},
      {DstrBase::USER, Integral::RESET, 0, 0, 0, kNone, true, 1},
      {DstrBase::USER, Integral::RELEASE, 0, 0, 0, kNone, true, 1},
      {DstrBase::USER, Integral::FREE, 0, 3, 3, Integral::FREE, false, 0},
      {DstrBase::USER, 7, 3, 0, 0, kNone, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("alloc " + std::to_string(c.alloc) + " mode " + std::to_string(c.mode));
    std::vector<Item*> callers;
    Item::counts = {};
    {
      TypeParam container(c.alloc);
      for (int i = 0; i < 3; i++) {
        callers.push_back(new Item(1));
        EXPECT_TRUE(put(container, callers.back()));
      }
      EXPECT_EQ(Item::counts.copied, c.alloc == DstrBase::SYSTEM ? 3 : 0);
      Item::counts = {};
      EXPECT_TRUE(container.clear(static_cast<Integral::CMODE>(c.mode)));
      EXPECT_EQ(container.length(), c.length);
      EXPECT_EQ(container.isEmpty(), c.length == 0);
      EXPECT_EQ(Item::counts.deleted, c.deleted);
      EXPECT_EQ(Item::counts.cleared, c.cleared);
      EXPECT_EQ(Item::counts.copied + Item::counts.assigned, 0);
      for (Item* item : callers) {
        EXPECT_EQ(Item::isLive(item), c.callers_alive);
        if (c.callers_alive) {
          EXPECT_EQ(item->value(), c.caller_value);
          if (c.alloc == DstrBase::USER) {
            EXPECT_EQ(item->lastClear(), c.clear_mode);
          }
        }
      }
      Item::counts = {};
    }
    // Destroying the container deletes the SYSTEM copies still held and
    // leaves the caller's items.
    EXPECT_EQ(Item::counts.deleted, c.alloc == DstrBase::SYSTEM ? c.length : 0);
    for (Item* item : callers) {
      if (Item::isLive(item)) delete item;
    }
  }
}

}  // namespace
