// Stack and Queue: order, copies and pointers by ownership mode, peek, and
// the fatal reports of misuse.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ChildProcess.h"
#include "CountingItem.h"
#include "Queue.h"
#include "Stack.h"
#include "TestHelpers.h"

namespace {

class StackQueueTest : public ItemTest {};

TEST_F(StackQueueTest, SystemStackKeepsCopies) {
  // SYSTEM push stores a copy, so setting the original to 6 afterwards does not change what pop
  // assigns into out.
  Stack<Item> stack(DstrBase::SYSTEM);
  Item value(5);
  EXPECT_TRUE(stack.push(&value));
  value.assign(Item(6));
  Item out(0);
  EXPECT_EQ(stack.pop(&out), &out);
  EXPECT_EQ(out.value(), 5);
  EXPECT_TRUE(stack.isEmpty());
}

TEST_F(StackQueueTest, StackIsLastInFirstOut) {
  Stack<Item> stack(DstrBase::SYSTEM);
  Item one(1), two(2), three(3), out(0);
  stack.push(&one);
  stack.push(&two);
  EXPECT_EQ(stack.peek()->value(), 2);
  // peek returns the stored copy, not the pushed address.
  EXPECT_NE(stack.peek(), &two);  // the stored copy
  stack.push(&three);
  EXPECT_EQ(stack.length(), 3);
  for (int expected : {3, 2}) {
    EXPECT_EQ(stack.pop(&out)->value(), expected);
  }
  EXPECT_EQ(stack.peek()->value(), 1);  // the top again after pops
  EXPECT_EQ(stack.length(), 1);
  EXPECT_EQ(stack.pop(&out)->value(), 1);
  Item::counts = {};
  // An empty SYSTEM stack given a real target returns null. It makes no report and assigns
  // nothing.
  EXPECT_EQ(stack.pop(&out), nullptr);  // empty: no report
  EXPECT_EQ(Item::counts.assigned, 0);
}

TEST_F(StackQueueTest, QueueIsFirstInFirstOut) {
  Queue<Item> queue(DstrBase::SYSTEM);
  Item one(1), two(2), three(3), out(0);
  queue.add(&one);
  queue.add(&two);
  queue.add(&three);
  EXPECT_EQ(queue.peek()->value(), 1);
  EXPECT_EQ(queue.length(), 3);
  for (int expected : {1, 2}) {
    EXPECT_EQ(queue.remove(&out)->value(), expected);
    EXPECT_EQ(out.value(), expected);
  }
  // After 1 and 2 are removed, re-adding one puts it behind 3, so the queue reads 3 then 1.
  queue.add(&one);
  EXPECT_EQ(queue.peek()->value(), 3);
  EXPECT_EQ(queue.remove(&out)->value(), 3);
  EXPECT_EQ(queue.remove(&out)->value(), 1);
  EXPECT_EQ(queue.remove(&out), nullptr);
  EXPECT_TRUE(queue.isEmpty());
}

TEST_F(StackQueueTest, UserModeHandsBackThePointers) {
  Item one(1), two(2);
  {
    Stack<Item> stack(DstrBase::USER);
    stack.push(&one);
    stack.push(&two);
    EXPECT_EQ(stack.peek(), &two);
    // In USER mode a null target is accepted, and the stored pointer is returned itself.
    EXPECT_EQ(stack.pop(nullptr), &two);
    Queue<Item> queue(DstrBase::USER);
    queue.add(&one);
    queue.add(&two);
    EXPECT_EQ(queue.peek(), &one);
    EXPECT_EQ(queue.remove(nullptr), &one);
    EXPECT_EQ(Item::counts.copied + Item::counts.assigned, 0);
  }
  // Destroyed while holding items: the caller's objects stay.
  EXPECT_TRUE(Item::isLive(&one));
  EXPECT_TRUE(Item::isLive(&two));
  EXPECT_EQ(one.value(), 1);
}

TEST_F(StackQueueTest, DestroyingDeletesSystemCopies) {
  Item one(1);
  {
    Stack<Item> stack(DstrBase::SYSTEM);
    Queue<Item> queue(DstrBase::SYSTEM);
    // The same item pushed twice and added once gives three separate copies. All three are deleted
    // when the containers go out of scope.
    stack.push(&one);
    stack.push(&one);
    queue.add(&one);
    Item::counts = {};
  }
  EXPECT_EQ(Item::counts.deleted, 3);
}

TEST_F(StackQueueTest, ModeChangeKeepsTheInnerListUser) {
  Stack<Item> stack(DstrBase::USER);
  Item* mine = new Item(4);
  stack.push(mine);
  stack.setAllocationMode(DstrBase::SYSTEM);
  Item value(9);
  // The first push stored the caller's pointer in USER mode; after the switch, this push stores a
  // copy. Popping in last-in order takes the copy first and gets 9.
  stack.push(&value);  // now a copy
  EXPECT_NE(stack.peek(), &value);
  Item out(0);
  stack.pop(&out);
  EXPECT_EQ(out.value(), 9);
  // The caller's item, popped in SYSTEM mode, is assigned out and deleted.
  stack.pop(&out);
  EXPECT_EQ(out.value(), 4);
  EXPECT_FALSE(Item::isLive(mine));
}

// Misuse comes before emptiness; peek on an empty container; a null item
// reported by the inner list under its own name.
TEST_F(StackQueueTest, FatalReports) {
  struct Case {
    std::function<void()> body;
    std::string pattern;
  };
  const std::string empty_stack = "Illegal operation attempted on empty stack";
  const std::string empty_queue = "Illegal operation attempted on empty queue";
  const std::string null_item = "Illegal NULL pointer passed as argument to method";
  // A null target is wrong in SYSTEM and a non-null one is wrong in USER, so each is fatal even on
  // an empty container. The null-item cases show that push inserts at the front of the inner list
  // and add at its end.
  const Case cases[] = {
      {[] { Stack<Item>(DstrBase::SYSTEM).pop(nullptr); },
       fatalReport("include/Stack", "Stack<Item>", "pop", 40500, "Stack class general error")},
      {[] {
         Item x(1);
         Stack<Item>(DstrBase::USER).pop(&x);
       },
       fatalReport("include/Stack", "Stack<Item>", "pop", 40500, "Stack class general error")},
      {[] { Queue<Item>(DstrBase::SYSTEM).remove(nullptr); },
       fatalReport("include/Queue", "Queue<Item>", "remove", 40600, "Queue class general error")},
      {[] {
         Item x(1);
         Queue<Item>(DstrBase::USER).remove(&x);
       },
       fatalReport("include/Queue", "Queue<Item>", "remove", 40600, "Queue class general error")},
      {[] { Stack<Item>().peek(); },
       fatalReport("include/Stack", "Stack<Item>", "peek", 40501, empty_stack)},
      {[] { Queue<Item>().peek(); },
       fatalReport("include/Queue", "Queue<Item>", "peek", 40601, empty_queue)},
      {[] { Stack<Item>(DstrBase::SYSTEM).push(nullptr); },
       fatalReport("include/DoubleLinkedList", "DoubleLinkedList<Item>", "insertFirst", 60,
                   null_item)},
      {[] { Queue<Item>(DstrBase::USER).add(nullptr); },
       fatalReport("include/DoubleLinkedList", "DoubleLinkedList<Item>", "insertLast", 60,
                   null_item)},
  };
  for (const Case& c : cases) {
    expectFatal(c.body, c.pattern);
  }
}

}  // namespace
