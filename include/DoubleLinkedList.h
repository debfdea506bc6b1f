// DoubleLinkedList: a list of items on nodes linked both ways.
//
// The cursor and ownership rules of the single linked list; the links in both
// directions make every insert and removal take constant time. It adds
// equality and a change of ownership mode at any time (the stack and the
// queue keep their inner list in USER mode and switch it only to clear it).
// It is the storage of Stack and Queue and of the shell's file list.
#pragma once

#include "DoubleLinkedNode.h"
#include "DstrBase.h"
#include "Error.h"
#include "LinkedListBase.h"
#include "String.h"

template <typename T>
class DoubleLinkedList : public LinkedListBase<DoubleLinkedList<T>, DoubleLinkedNode<T>, T> {
  using Base = LinkedListBase<DoubleLinkedList<T>, DoubleLinkedNode<T>, T>;
  friend Base;

 public:
  static constexpr const wchar_t* CLASS_NAME = L"DoubleLinkedList";

  static inline Integral::DEBUG debug_level_d = Integral::NONE;
  static constinit inline DstrBase::Pool<DoubleLinkedList> mgr_d{};

  explicit DoubleLinkedList(DstrBase::ALLOCATION alloc = DstrBase::SYSTEM) : Base(alloc) {}
  // SYSTEM copies are deleted with their nodes.
  ~DoubleLinkedList() { this->clear(Integral::RESET); }

  static const String& name() { return DstrBase::instanceName<DoubleLinkedList, T>(); }
  static void* operator new(size_t size) { return mgr_d.get(size); }
  static void operator delete(void* ptr) { mgr_d.release(ptr); }

  // Governs the operations that follow; nodes and items are not touched.
  bool setAllocationMode(DstrBase::ALLOCATION alloc) {
    this->alloc_d = alloc;
    return true;
  }

  // Equal lengths and equal items in order (the same pointer, or the item
  // class's eq).
  bool eq(const DoubleLinkedList& other) const {
    if (this->length_d != other.length_d) return false;
    for (auto *a = this->first_d, *b = other.first_d; a != nullptr && b != nullptr;
         a = a->getNext(), b = b->getNext()) {
      if (!a->eq(*b)) return false;
    }
    return true;
  }

 private:
  static bool nullItem(const wchar_t* method) {
    return Error::handle(name(), method, Error::ERR_NULLPTR, __FILE__, __LINE__);
  }
};
