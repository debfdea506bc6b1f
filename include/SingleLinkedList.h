// SingleLinkedList: a list of items on forward-linked nodes.
//
// A cursor (the current node), a mark, a length and an ownership mode: in
// SYSTEM mode the list stores and deletes its own copies of the items, in
// USER mode it stores the caller's pointers. Every insert makes the new node
// current; the removals keep the cursor on a node of the list. Inserting at
// either end or after the current node, removing the first node and moving
// forward take constant time; gotoPrev, removeLast and remove walk from the
// first node.
#pragma once

#include "DstrBase.h"
#include "Error.h"
#include "LinkedListBase.h"
#include "SingleLinkedNode.h"
#include "String.h"

template <typename T>
class SingleLinkedList : public LinkedListBase<SingleLinkedList<T>, SingleLinkedNode<T>, T> {
  using Base = LinkedListBase<SingleLinkedList<T>, SingleLinkedNode<T>, T>;
  friend Base;

 public:
  static constexpr const wchar_t* CLASS_NAME = L"SingleLinkedList";

  explicit SingleLinkedList(DstrBase::ALLOCATION alloc = DstrBase::SYSTEM) : Base(alloc) {}
  // SYSTEM copies are deleted with their nodes.
  ~SingleLinkedList() { this->clear(Integral::RESET); }

  static const String& name() { return DstrBase::instanceName<SingleLinkedList, T>(); }

  // Moves the cursor to the node before it, found by walking from the first
  // node; false on the first node or without a current node.
  bool gotoPrev() {
    if (this->curr_d == nullptr || this->curr_d == this->first_d) return false;
    this->curr_d = this->before(this->curr_d);
    return true;
  }

 private:
  static bool nullItem(const wchar_t* method) {
    return Error::handle(name(), method, Error::ERR_NULLPTR, FCLIB_UNIT, __LINE__);
  }
};
