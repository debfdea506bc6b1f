// Stack: last in, first out, over an inner double linked list.
//
// The inner list always runs in USER mode and stores whatever pointer the
// stack hands it; the stack's own mode decides whether that is a copy made
// by the stack (SYSTEM) or the caller's object (USER). The top of the stack
// is the inner list's first node, and the inner cursor stays on it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DoubleLinkedList.h"
#include "DstrBase.h"
#include "Error.h"
#include "Integral.h"
#include "String.h"

template <typename T>
class Stack : public DstrBase {
 public:
  static constexpr const wchar_t* CLASS_NAME = L"Stack";
  static constexpr int32_t ERR = 40500;
  static constexpr int32_t ERR_EMPTY = 40501;

  static constinit inline Pool<Stack> mgr_d{};

  explicit Stack(ALLOCATION alloc = SYSTEM) : alloc_d(alloc) {}
  // SYSTEM copies still held are deleted.
  ~Stack() { clear(Integral::RESET); }
  Stack(const Stack&) = delete;
  Stack& operator=(const Stack&) = delete;

  static const String& name() { return instanceName<Stack, T>(); }
  static void* operator new(size_t size) { return mgr_d.get(size); }
  static void operator delete(void* ptr) { mgr_d.release(ptr); }

  // The stack's own mode; the inner list stays USER.
  bool setAllocationMode(ALLOCATION alloc) {
    alloc_d = alloc;
    return true;
  }

  // A null item is fatal 60 from the inner list, before any copy is made.
  bool push(T* item) {
    return stack_d.insertFirst(item == nullptr ? nullptr : keep(item, alloc_d));
  }

  // Removes the top item. SYSTEM: assigned into the caller's object, which
  // is returned; USER: the stored pointer itself (the caller passes null).
  // The other pointer is fatal 40500, checked before emptiness. Null when
  // empty.
  T* pop(T* item) {
    if (alloc_d == SYSTEM ? item == nullptr : item != nullptr) {
      Error::handle(name(), L"pop", ERR, FCLIB_UNIT, __LINE__);
      return nullptr;
    }
    T* stored = nullptr;
    if (!stack_d.removeFirst(stored)) return nullptr;
    stack_d.gotoFirst();
    return handOut(stored, item, alloc_d);
  }

  // The top item, left in place; fatal 40501 when empty.
  T* peek() const {
    if (stack_d.isEmpty()) {
      Error::handle(name(), L"peek", ERR_EMPTY, FCLIB_UNIT, __LINE__);
      return nullptr;
    }
    return stack_d.getCurr();
  }

  bool isEmpty() const { return stack_d.isEmpty(); }
  int32_t length() const { return stack_d.length(); }

  // The inner list cleared in the stack's own mode. Always true.
  bool clear(Integral::CMODE cmode = Integral::RESET) {
    return clearInner(stack_d, alloc_d, cmode);
  }

 private:
  DoubleLinkedList<T> stack_d{USER};
  ALLOCATION alloc_d;
};
