// SingleLinkedList, DoubleLinkedList and their nodes: ownership, clear modes,
// the cursor and the mark after every insert and removal, and the fatal
// reports.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "CountingItem.h"
#include "DoubleLinkedList.h"
#include "DoubleLinkedNode.h"
#include "FatalReport.h"
#include "Node.h"
#include "SingleLinkedList.h"
#include "SingleLinkedNode.h"

// Reads and sets what no public member shows: the chain, the cursor, the mark.
struct ContainerTestAccess {
  template <typename L, typename N, typename T>
  static std::vector<int> values(const LinkedListBase<L, N, T>& list) {
    std::vector<int> out;
    // Walks from first_d along getNext until null, so it shows the forward chain exactly as
    // linked, whatever the cursor does.
    for (N* n = list.first_d; n != nullptr; n = n->getNext()) out.push_back(n->getItem()->value());
    return out;
  }
  // The chain walked back from the last node (double linked lists).
  template <typename L, typename T>
  static std::vector<int> backwards(const LinkedListBase<L, DoubleLinkedNode<T>, T>& list) {
    std::vector<int> out;
    // Starts at last_d and follows getPrev; comparing this with values checks that the back links
    // mirror the forward links.
    for (auto* n = list.last_d; n != nullptr; n = n->getPrev())
      out.push_back(n->getItem()->value());
    return out;
  }
  template <typename L, typename N, typename T>
  static int current(const LinkedListBase<L, N, T>& list) {
    // -1 stands for no current node, which cannot clash because every item value in these tests is
    // zero or more.
    return list.curr_d == nullptr ? -1 : list.curr_d->getItem()->value();
  }
  template <typename L, typename N, typename T>
  static void markCurrent(LinkedListBase<L, N, T>& list) {
    // The mark is copied from the cursor, so tests move the cursor to the node to mark first and
    // only then to its own place.
    list.mark_d = list.curr_d;
  }
  template <typename L, typename N, typename T>
  static int marked(const LinkedListBase<L, N, T>& list) {
    return list.mark_d == nullptr ? -1 : list.mark_d->getItem()->value();
  }
  template <typename L, typename N, typename T>
  static bool unset(const LinkedListBase<L, N, T>& list) {
    // Only first, last, current and length are checked; the mark is not part of this test.
    return list.first_d == nullptr && list.last_d == nullptr && list.curr_d == nullptr &&
           list.length_d == 0;
  }
};

namespace {

using Access = ContainerTestAccess;

// ---- nodes ----

class NodeTest : public ItemTest {};

TEST_F(NodeTest, ClearModes) {
  // Each case gives the clear mode, whether the node still points at an item afterwards, and
  // whether the item still exists.
  struct Case {
    int mode;
    bool item_kept;  // item_d still set
    bool item_alive;
  };
  // Only FREE destroys the item. RETAIN, RESET and RELEASE detach it and leave it alive, and the
  // out-of-range mode 4 leaves it attached.
  const Case cases[] = {{Integral::RETAIN, false, true},
                        {Integral::RESET, false, true},
                        {Integral::RELEASE, false, true},
                        {Integral::FREE, false, false},
                        {4, true, true}};
  for (const Case& c : cases) {
    Item* item = new Item(5);
    SingleLinkedNode<Item> node(item);
    EXPECT_TRUE(node.clear(static_cast<Integral::CMODE>(c.mode))) << c.mode;
    EXPECT_EQ(node.getItem() != nullptr, c.item_kept) << c.mode;
    EXPECT_EQ(Item::isLive(item), c.item_alive) << c.mode;
    if (c.item_alive) {
      EXPECT_EQ(item->value(), 5) << c.mode;
      // The surviving item is detached before it is deleted, so the node never holds a pointer to
      // a freed item.
      node.clear(Integral::RESET);
      delete item;
    } else {
      // FREE is expected to clear the item once before destroying it.
      EXPECT_EQ(Item::counts.cleared, 1);
    }
  }
}

TEST_F(NodeTest, FreeWithoutItemDoesNothing) {
  Node<Item> node;
  EXPECT_TRUE(node.clear(Integral::FREE));
  EXPECT_EQ(node.getItem(), nullptr);
}

TEST_F(NodeTest, DestroyingANodeLeavesItsItem) {
  Item item(3);
  // Deleting a node must leave the item it points at untouched, whichever node type it is.
  delete new SingleLinkedNode<Item>(&item);
  delete new DoubleLinkedNode<Item>(&item);
  EXPECT_TRUE(Item::isLive(&item));
  EXPECT_EQ(item.value(), 3);
  EXPECT_EQ(Item::counts.cleared, 0);
}

TEST_F(NodeTest, EqSamePointerOrEqualItems) {
  Item a(1), b(1), c(2);
  DoubleLinkedNode<Item> na(&a), na2(&a), nb(&b), nc(&c);
  EXPECT_TRUE(na.eq(na2));
  // Distinct items with equal values make the nodes equal; comparing pointers alone would not give
  // this.
  EXPECT_TRUE(na.eq(nb));
  EXPECT_FALSE(na.eq(nc));
}

TEST_F(NodeTest, EqWithoutItemIsFatal) {
  // A missing item on either side of eq is fatal. The second case compares a plain Node with a
  // SingleLinkedNode, and the report is still made under Node<Item>.
  expectFatal(
      [] {
        Item a(1);
        DoubleLinkedNode<Item> with(&a), without;
        with.eq(without);
      },
      fatalReport("include/Node", "Node<Item>", "eq", 40001, "Attempt to use a NULL object"));
  expectFatal(
      [] {
        Item a(1);
        Node<Item> without;
        SingleLinkedNode<Item> with(&a);
        without.eq(with);
      },
      fatalReport("include/Node", "Node<Item>", "eq", 40001, "Attempt to use a NULL object"));
}

// ---- what both lists share ----

template <typename List>
class ListTest : public ItemTest {
 protected:
  // Items 1..n inserted at the end of a list in the given mode; the items
  // given are the test's own and are deleted at the end of the test.
  void fill(List& list, int n) {
    for (int v = 1; v <= n; v++) {
      // The item is recorded in callers_ before it is inserted, so TearDown can delete it later. A
      // SYSTEM list stores a copy of it; a USER list stores this pointer.
      callers_.push_back(new Item(v));
      list.insertLast(callers_.back());
    }
  }
  void TearDown() override {
    for (Item* item : callers_) {
      // Items that a FREE clear in USER mode already destroyed are skipped, so nothing is deleted
      // twice.
      if (Item::isLive(item)) delete item;
    }
    ItemTest::TearDown();
  }
  std::vector<Item*> callers_;
};

using ListTypes = ::testing::Types<SingleLinkedList<Item>, DoubleLinkedList<Item>>;
TYPED_TEST_SUITE(ListTest, ListTypes);

// RETAIN clears every item in place and leaves the cursor on the last node.
TYPED_TEST(ListTest, RetainKeepsNodesAndEndsOnTheLastNode) {
  TypeParam list;
  this->fill(list, 3);
  list.gotoFirst();
  EXPECT_TRUE(list.clear(Integral::RETAIN));
  EXPECT_EQ(Access::values(list), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(list.getCurr(), list.getLast());
  // The stored item records that the list passed RETAIN down to it.
  EXPECT_EQ(list.getFirst()->lastClear(), Integral::RETAIN);
  EXPECT_EQ(this->callers_[0]->value(), 1);
}

TYPED_TEST(ListTest, FreeClearsWithFreeBeforeDeleting) {
  for (DstrBase::ALLOCATION alloc : {DstrBase::SYSTEM, DstrBase::USER}) {
    TypeParam list(alloc);
    Item* item = new Item(4);
    list.insertFirst(item);
    Item* stored = list.getFirst();
    list.clear(Integral::FREE);
    EXPECT_FALSE(Item::isLive(stored));
    if (alloc == DstrBase::SYSTEM) delete item;
  }
}

TYPED_TEST(ListTest, InsertPlacesAfterTheCurrentNode) {
  TypeParam list(DstrBase::USER);
  Item a(1), b(2), c(3), d(4);
  // On an empty list insert acts as insertFirst; three inserts keep their order.
  EXPECT_TRUE(list.insert(&a));
  EXPECT_TRUE(list.insert(&b));
  EXPECT_TRUE(list.insert(&c));
  EXPECT_EQ(Access::values(list), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Access::current(list), 3);
  EXPECT_EQ(list.getLast(), &c);
  // Between nodes.
  list.gotoFirst();
  // With the cursor on 1, the new node goes between 1 and 2 and becomes the current node.
  EXPECT_TRUE(list.insert(&d));
  EXPECT_EQ(Access::values(list), (std::vector<int>{1, 4, 2, 3}));
  EXPECT_EQ(Access::current(list), 4);
  EXPECT_EQ(list.length(), 4);
  // The same pointer is inserted a second time, which USER mode allows. The list now holds d twice
  // and the cursor moves to the new first node.
  EXPECT_TRUE(list.insertFirst(&d));
  EXPECT_EQ(Access::current(list), 4);
  EXPECT_EQ(list.getFirst(), &d);
  list.clear(Integral::RESET);
}

TYPED_TEST(ListTest, CursorMovesAtTheEnds) {
  TypeParam list;
  // Every cursor move on an empty list fails.
  EXPECT_FALSE(list.gotoFirst());
  EXPECT_FALSE(list.gotoNext());
  EXPECT_FALSE(list.gotoLast());
  EXPECT_TRUE(list.isEmpty());
  this->fill(list, 3);
  EXPECT_TRUE(list.gotoLast());
  // gotoNext on the last node fails and leaves the cursor where it was.
  EXPECT_FALSE(list.gotoNext());
  EXPECT_EQ(Access::current(list), 3);
  EXPECT_TRUE(list.gotoFirst());
  EXPECT_TRUE(list.gotoNext());
  EXPECT_EQ(Access::current(list), 2);
  EXPECT_EQ(list.getCurr()->value(), 2);
}

// Where the cursor and the mark end after each removal, on the list 1 2 3 4.
TYPED_TEST(ListTest, CursorAndMarkAfterRemovals) {
  enum Op { FIRST, LAST, CURRENT };
  struct Case {
    int cursor;  // index of the current node before the removal
    int mark;    // index of the marked node
    Op op;
    std::vector<int> values;
    int cursor_after;  // value of the current node after
    int mark_after;    // value of the marked node after, -1 when unset
  };
  // Traced on 1 2 3 4. {2,1,FIRST}: cursor on 3 and mark on 2, removing 1 leaves both where they
  // were. {0,0,FIRST}: the cursor's node goes, so the cursor moves to the new first node 2 and the
  // mark is unset. {3,0,LAST}: the cursor falls back to 3 and the mark on 1 stays. {1,1,CURRENT}:
  // removing 2 moves the cursor on to 3. {3,3,CURRENT}: removing the tail moves it back to 3.
  const Case cases[] = {
      {0, 0, FIRST, {2, 3, 4}, 2, -1},   {2, 1, FIRST, {2, 3, 4}, 3, 2},
      {0, 3, LAST, {1, 2, 3}, 1, -1},    {3, 0, LAST, {1, 2, 3}, 3, 1},
      {0, 0, CURRENT, {2, 3, 4}, 2, -1}, {3, 3, CURRENT, {1, 2, 3}, 3, -1},
      {1, 1, CURRENT, {1, 3, 4}, 3, -1}, {2, 0, CURRENT, {1, 2, 4}, 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cursor) + " " + std::to_string(c.mark) + " " +
                 std::to_string(c.op));
    TypeParam list;
    this->fill(list, 4);
    list.gotoFirst();
    // The mark is placed before the cursor because markCurrent copies the cursor; the cursor is
    // then walked to its own index.
    for (int i = 0; i < c.mark; i++) list.gotoNext();
    Access::markCurrent(list);
    list.gotoFirst();
    for (int i = 0; i < c.cursor; i++) list.gotoNext();
    // Counts are reset here so only the removal itself is counted.
    Item::counts = {};
    bool done = c.op == FIRST  ? list.removeFirst()
                : c.op == LAST ? list.removeLast()
                               : list.remove();
    EXPECT_TRUE(done);
    EXPECT_EQ(Access::values(list), c.values);
    EXPECT_EQ(Access::current(list), c.cursor_after);
    EXPECT_EQ(Access::marked(list), c.mark_after);
    EXPECT_EQ(list.length(), 3);
    EXPECT_EQ(Item::counts.deleted, 1);  // the stored copy
  }
}

TYPED_TEST(ListTest, RemovingTheOnlyNodeEmptiesTheList) {
  for (int op = 0; op < 3; op++) {
    TypeParam list;
    this->fill(list, 1);
    // op 0, 1 and 2 pick removeFirst, removeLast and remove, so each way of emptying the list is
    // checked.
    EXPECT_TRUE(op == 0 ? list.removeFirst() : op == 1 ? list.removeLast() : list.remove());
    EXPECT_TRUE(Access::unset(list));
    // Once the list is empty, each removal returns false instead of failing.
    EXPECT_FALSE(list.removeFirst());
    EXPECT_FALSE(list.removeLast());
    EXPECT_FALSE(list.remove());
  }
}

TYPED_TEST(ListTest, RemoveFirstHandsTheItemOut) {
  // SYSTEM: assigned into the caller's object, the stored copy deleted.
  TypeParam system(DstrBase::SYSTEM);
  this->fill(system, 2);
  Item target(0);
  Item* out = &target;
  Item::counts = {};
  EXPECT_TRUE(system.removeFirst(out));
  // In SYSTEM mode the caller's pointer is not replaced: the stored copy is assigned into the
  // target and then deleted.
  EXPECT_EQ(out, &target);
  EXPECT_EQ(target.value(), 1);
  EXPECT_EQ(Item::counts.assigned, 1);
  EXPECT_EQ(Item::counts.deleted, 1);
  EXPECT_EQ(system.length(), 1);

  // USER: the stored pointer, whatever the caller's pointer held.
  TypeParam user(DstrBase::USER);
  Item a(7);
  user.insertFirst(&a);
  Item* got = &target;
  // In USER mode the caller's pointer is overwritten with the stored pointer, and the item is not
  // deleted.
  EXPECT_TRUE(user.removeFirst(got));
  EXPECT_EQ(got, &a);
  EXPECT_TRUE(Item::isLive(&a));

  // Empty: false, the pointer untouched (also a null one in SYSTEM mode).
  Item* untouched = &target;
  EXPECT_FALSE(user.removeFirst(untouched));
  EXPECT_EQ(untouched, &target);
  TypeParam empty(DstrBase::SYSTEM);
  Item* null_item = nullptr;
  // Emptiness is checked before the pointer, so a null pointer on an empty SYSTEM list returns
  // false and is not fatal.
  EXPECT_FALSE(empty.removeFirst(null_item));
}

// The fatal reports of both lists: a null item to an insert, a null
// caller pointer to removeFirst in SYSTEM mode.
TYPED_TEST(ListTest, NullPointersAreFatal) {
  // Each report carries the header of the list type under test, so the expected source is chosen
  // by type.
  const std::string source = std::is_same_v<TypeParam, SingleLinkedList<Item>>
                                 ? "include/SingleLinkedList"
                                 : "include/DoubleLinkedList";
  const std::string cname = narrow(TypeParam::name());
  const std::string message = "Illegal NULL pointer passed as argument to method";
  struct Case {
    const char* method;
    std::function<void(TypeParam&)> call;
  };
  const Case cases[] = {
      {"insertFirst", [](TypeParam& l) { l.insertFirst(nullptr); }},
      {"insertLast", [](TypeParam& l) { l.insertLast(nullptr); }},
      {"insert", [](TypeParam& l) { l.insert(nullptr); }},
      {"removeFirst",
       [](TypeParam& l) {
         Item a(1);
         // One item is inserted first so removeFirst gets past the emptiness check and reaches the
         // null-pointer check.
         l.insertFirst(&a);
         Item* none = nullptr;
         l.removeFirst(none);
       }},
  };
  for (const Case& c : cases) {
    expectFatal(
        [&] {
          // Every case uses SYSTEM mode, because only there is a null target to removeFirst fatal.
          TypeParam list(DstrBase::SYSTEM);
          c.call(list);
        },
        fatalReport(source, cname, c.method, 60, message));
  }
}

// ---- single linked list only ----

class SingleListTest : public ListTest<SingleLinkedList<Item>> {};

TEST_F(SingleListTest, GotoPrevWalksFromTheFirstNode) {
  SingleLinkedList<Item> list;
  EXPECT_FALSE(list.gotoPrev());
  // fill leaves the cursor on 3, so the first gotoPrev lands on 2. At 1, gotoPrev returns false
  // and the cursor stays put.
  fill(list, 3);
  EXPECT_TRUE(list.gotoPrev());
  EXPECT_EQ(Access::current(list), 2);
  EXPECT_TRUE(list.gotoPrev());
  EXPECT_EQ(Access::current(list), 1);
  EXPECT_FALSE(list.gotoPrev());
  EXPECT_EQ(Access::current(list), 1);
}

// ---- double linked list only ----

class DoubleListTest : public ListTest<DoubleLinkedList<Item>> {};

TEST_F(DoubleListTest, LinksAgreeBothWays) {
  DoubleLinkedList<Item> list;
  fill(list, 4);
  Item x(9), y(8);
  list.gotoFirst();
  // Trace: 9 goes after 1, two gotoNext calls from 9 reach 3, and 8 goes after 3, giving 1 9 2 3 8
  // 4.
  list.insert(&x);
  list.gotoNext();
  list.gotoNext();
  list.insert(&y);
  EXPECT_EQ(Access::values(list), (std::vector<int>{1, 9, 2, 3, 8, 4}));
  EXPECT_EQ(Access::backwards(list), (std::vector<int>{4, 8, 3, 2, 9, 1}));
  list.gotoFirst();
  list.gotoNext();
  list.gotoNext();
  // Removing a middle node moves the cursor on to the next node. Then removeLast drops 4 and
  // removeFirst drops 1.
  EXPECT_TRUE(list.remove());  // 2, a middle node
  EXPECT_EQ(Access::current(list), 3);
  list.removeLast();
  list.removeFirst();
  EXPECT_EQ(Access::values(list), (std::vector<int>{9, 3, 8}));
  EXPECT_EQ(Access::backwards(list), (std::vector<int>{8, 3, 9}));
}

TEST_F(DoubleListTest, Eq) {
  DoubleLinkedList<Item> a, b, c, empty1, empty2;
  Item one(1), two(2);
  a.insertLast(&one);
  a.insertLast(&two);
  b.insertLast(&one);
  b.insertLast(&two);
  c.insertLast(&two);
  c.insertLast(&one);
  // a and b hold copies of the same values in the same order, so they are equal; c has them
  // reversed, so it is not.
  EXPECT_TRUE(a.eq(b));
  EXPECT_FALSE(a.eq(c));
  EXPECT_TRUE(empty1.eq(empty2));
  Item::counts = {};
  EXPECT_FALSE(a.eq(empty1));
  c.removeLast();
  // After removeLast, c holds only 2, so it differs from a in length.
  EXPECT_FALSE(a.eq(c));
}

TEST_F(DoubleListTest, SetAllocationModeGovernsWhatFollows) {
  DoubleLinkedList<Item> list(DstrBase::SYSTEM);
  // fill stores SYSTEM copies. After the switch to USER, the RESET unlinks them without deleting,
  // so the test must delete them itself.
  fill(list, 2);
  Item* first = list.getFirst();
  Item* last = list.getLast();
  EXPECT_TRUE(list.setAllocationMode(DstrBase::USER));
  EXPECT_EQ(list.getAllocationMode(), DstrBase::USER);
  list.clear(Integral::RESET);
  EXPECT_TRUE(Item::isLive(first));
  EXPECT_TRUE(Item::isLive(last));
  delete first;
  delete last;
}

}  // namespace
