// Instance names and statics: the full names every report carries, one text
// and one pool per instance, no pool for the single linked lists.
#include <gtest/gtest.h>

#include <string>

#include "Boolean.h"
#include "Byte.h"
#include "ChildProcess.h"
#include "Double.h"
#include "DoubleLinkedList.h"
#include "DoubleLinkedNode.h"
#include "Float.h"
#include "Llong.h"
#include "Long.h"
#include "Node.h"
#include "Queue.h"
#include "Short.h"
#include "SingleLinkedList.h"
#include "SingleLinkedNode.h"
#include "Stack.h"
#include "String.h"
#include "TestHelpers.h"
#include "Ullong.h"
#include "Ulong.h"
#include "Ushort.h"
#include "Vector.h"

namespace {

// True when the expression C::mgr_d is valid here. It is checked at compile time, so the
// static_asserts below fail the build rather than a test.
template <typename C>
constexpr bool kHasPool = requires {
  C::mgr_d;
};

// The names of the list family of one item class: node, single linked node,
// single linked list.
template <typename T>
void expectListFamily(const std::string& item) {
  // narrow turns the wide name into an 8-bit string so that it can be compared with the expected
  // text.
  EXPECT_EQ(narrow(Node<T>::name()), "Node<" + item + ">");
  EXPECT_EQ(narrow(SingleLinkedNode<T>::name()), "SingleLinkedNode<" + item + ">");
  EXPECT_EQ(narrow(SingleLinkedList<T>::name()), "SingleLinkedList<" + item + ">");
  // Both node classes must have a pool, and the single linked list must not.
  static_assert(kHasPool<Node<T>> && kHasPool<SingleLinkedNode<T>>);
  static_assert(!kHasPool<SingleLinkedList<T>>);
}

// name() carries the template argument, while CLASS_NAME in the next test is the bare class name.
TEST(ContainerNames, FullNames) {
  EXPECT_EQ(narrow(Vector<String>::name()), "Vector<String>");
  EXPECT_EQ(narrow(Vector<Boolean>::name()), "Vector<Boolean>");
  EXPECT_EQ(narrow(Stack<Long>::name()), "Stack<Long>");
  EXPECT_EQ(narrow(DoubleLinkedList<Long>::name()), "DoubleLinkedList<Long>");
  EXPECT_EQ(narrow(DoubleLinkedNode<Long>::name()), "DoubleLinkedNode<Long>");
  // Nested names nest without blanks.
  EXPECT_EQ(narrow(Node<Stack<Long>>::name()), "Node<Stack<Long>>");
  // Each item class is checked through the same list family of node, single linked node and single
  // linked list.
  expectListFamily<String>("String");
  expectListFamily<Byte>("Byte");
  expectListFamily<Short>("Short");
  expectListFamily<Long>("Long");
  expectListFamily<Llong>("Llong");
  expectListFamily<Ushort>("Ushort");
  expectListFamily<Ulong>("Ulong");
  expectListFamily<Ullong>("Ullong");
  expectListFamily<Float>("Float");
  expectListFamily<Double>("Double");
}

TEST(ContainerNames, TemplateNames) {
  EXPECT_EQ(std::wstring(Vector<String>::CLASS_NAME), L"Vector");
  EXPECT_EQ(std::wstring(Stack<Long>::CLASS_NAME), L"Stack");
  EXPECT_EQ(std::wstring(Queue<Long>::CLASS_NAME), L"Queue");
  EXPECT_EQ(std::wstring(Node<Long>::CLASS_NAME), L"Node");
  EXPECT_EQ(std::wstring(SingleLinkedNode<Long>::CLASS_NAME), L"SingleLinkedNode");
  EXPECT_EQ(std::wstring(DoubleLinkedNode<Long>::CLASS_NAME), L"DoubleLinkedNode");
  EXPECT_EQ(std::wstring(SingleLinkedList<Long>::CLASS_NAME), L"SingleLinkedList");
  EXPECT_EQ(std::wstring(DoubleLinkedList<Long>::CLASS_NAME), L"DoubleLinkedList");
}

TEST(ContainerNames, OneTextPerInstance) {
  // Both calls returning the same address shows that one text exists per instantiation, and a
  // different instantiation has its own text.
  const SysString& first = Vector<String>::name();
  const SysString& second = Vector<String>::name();
  EXPECT_EQ(&first, &second);
  EXPECT_NE(&first, &Vector<Boolean>::name());
  EXPECT_EQ(narrow(first), "Vector<String>");
}

TEST(ContainerNames, PooledObjects) {
  static_assert(kHasPool<Vector<String>> && kHasPool<Stack<Long>> && kHasPool<Queue<Long>> &&
                kHasPool<DoubleLinkedList<Long>> && kHasPool<DoubleLinkedNode<Long>>);
  // A released slot is the next one handed out.
  auto* stack = new Stack<Long>(DstrBase::SYSTEM);
  // Deleting the stack releases its slot to the Stack<Long> pool.
  delete stack;
  // The constructor argument differs from the one above, yet the same released slot is expected
  // back.
  auto* again = new Stack<Long>(DstrBase::USER);
  EXPECT_EQ(again, stack);
  delete again;
}

TEST(ContainerNames, ReportsCarryTheFullName) {
  // Index 1 on a vector of length 1 is out of bounds; the child must end fatally with a report
  // naming Vector<String> and code 65.
  expectFatal([] { Vector<String>(1)(1); },
              fatalReport("include/Vector", "Vector<String>", "operator()", 65, "Out of bounds"));
  // Peeking an empty stack must end the child with code 40501 under the full name Stack<Long>.
  expectFatal([] { Stack<Long>(DstrBase::SYSTEM).peek(); },
              fatalReport("include/Stack", "Stack<Long>", "peek", 40501,
                          "Illegal operation attempted on empty stack"));
}

}  // namespace
