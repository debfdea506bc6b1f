// Queue: first in, first out, over an inner double linked list.
//
// The inner list always runs in USER mode and stores whatever pointer the
// queue hands it; the queue's own mode decides whether that is a copy made
// by the queue (SYSTEM) or the caller's object (USER). The front of the
// queue is the inner list's first node, the back its last, and the inner
// cursor stays on the back.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DoubleLinkedList.h"
#include "DstrBase.h"
#include "Error.h"
#include "Integral.h"
#include "String.h"

template <typename T>
class Queue : public DstrBase {
 public:
  static constexpr const wchar_t* CLASS_NAME = L"Queue";
  static constexpr int32_t ERR = 40600;
  static constexpr int32_t ERR_EMPTY = 40601;

  static constinit inline Pool<Queue> mgr_d{};

  explicit Queue(ALLOCATION alloc = SYSTEM) : alloc_d(alloc) {}
  // SYSTEM copies still held are deleted.
  ~Queue() { clear(Integral::RESET); }
  Queue(const Queue&) = delete;
  Queue& operator=(const Queue&) = delete;

  static const String& name() { return instanceName<Queue, T>(); }
  static void* operator new(size_t size) { return mgr_d.get(size); }
  static void operator delete(void* ptr) { mgr_d.release(ptr); }

  // The queue's own mode; the inner list stays USER.
  bool setAllocationMode(ALLOCATION alloc) {
    alloc_d = alloc;
    return true;
  }

  // A null item is fatal 60 from the inner list, before any copy is made.
  bool add(T* item) { return queue_d.insertLast(item == nullptr ? nullptr : keep(item, alloc_d)); }

  // Removes the front item. SYSTEM: assigned into the caller's object, which
  // is returned; USER: the stored pointer itself (the caller passes null).
  // The other pointer is fatal 40600, checked before emptiness. Null when
  // empty.
  T* remove(T* item) {
    if (alloc_d == SYSTEM ? item == nullptr : item != nullptr) {
      Error::handle(name(), L"remove", ERR, FCLIB_UNIT, __LINE__);
      return nullptr;
    }
    T* stored = nullptr;
    if (!queue_d.removeFirst(stored)) return nullptr;
    queue_d.gotoLast();
    return handOut(stored, item, alloc_d);
  }

  // The front item, left in place; fatal 40601 when empty.
  T* peek() const {
    if (queue_d.isEmpty()) {
      Error::handle(name(), L"peek", ERR_EMPTY, FCLIB_UNIT, __LINE__);
      return nullptr;
    }
    return queue_d.getFirst();
  }

  bool isEmpty() const { return queue_d.isEmpty(); }
  int32_t length() const { return queue_d.length(); }

  // The inner list cleared in the queue's own mode. Always true.
  bool clear(Integral::CMODE cmode = Integral::RESET) {
    return clearInner(queue_d, alloc_d, cmode);
  }

 private:
  DoubleLinkedList<T> queue_d{USER};
  ALLOCATION alloc_d;
};
