// Node: one item pointer, the base of the list nodes.
//
// A node refers to its item and never owns it: only clear with FREE clears
// and deletes the item. The lists make and delete their nodes one at a time
// through the instance's pool.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DstrBase.h"
#include "Error.h"
#include "Integral.h"
#include "String.h"

template <typename T>
class Node : public DstrBase {
 public:
  static constexpr const wchar_t* CLASS_NAME = L"Node";
  static constexpr int32_t ERR = 40000;
  static constexpr int32_t ERR_NULL = 40001;

  static constinit inline Pool<Node> mgr_d{};

  Node() = default;
  ~Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  static const String& name() { return instanceName<Node, T>(); }
  static void* operator new(size_t size) { return mgr_d.get(size); }
  static void operator delete(void* ptr) { mgr_d.release(ptr); }

  T* getItem() const { return item_d; }

  // RETAIN, RESET and RELEASE forget the item; FREE clears and deletes it;
  // any other mode does nothing. Always true.
  bool clear(Integral::CMODE cmode = Integral::RESET) {
    if (cmode == Integral::RETAIN || cmode == Integral::RESET || cmode == Integral::RELEASE) {
      item_d = nullptr;
    } else if (cmode == Integral::FREE && item_d != nullptr) {
      item_d->clear(Integral::FREE);
      delete item_d;
      item_d = nullptr;
    }
    return true;
  }

  // The same item, or equal items by the item class's eq. A node without an
  // item is fatal 40001.
  bool eq(const Node& other) const {
    if (item_d == nullptr || other.item_d == nullptr) {
      return Error::handle(name(), L"eq", ERR_NULL, FCLIB_UNIT, __LINE__);
    }
    return item_d == other.item_d || item_d->eq(*other.item_d);
  }

 protected:
  explicit Node(T* item) : item_d(item) {}

  T* item_d = nullptr;
};
