// The containers' friend in the tests: reads and sets what no public member
// shows (the chain, the cursor, the mark, the element array).
#pragma once

#include <vector>

#include "DoubleLinkedNode.h"
#include "LinkedListBase.h"
#include "Vector.h"

struct ContainerTestAccess {
  template <typename L, typename N, typename T>
  static std::vector<int> values(const LinkedListBase<L, N, T>& list) {
    std::vector<int> out;
    for (N* n = list.first_d; n != nullptr; n = n->getNext()) out.push_back(n->getItem()->value());
    return out;
  }
  // The chain walked back from the last node (double linked lists).
  template <typename L, typename T>
  static std::vector<int> backwards(const LinkedListBase<L, DoubleLinkedNode<T>, T>& list) {
    std::vector<int> out;
    for (auto* n = list.last_d; n != nullptr; n = n->getPrev())
      out.push_back(n->getItem()->value());
    return out;
  }
  template <typename L, typename N, typename T>
  static int current(const LinkedListBase<L, N, T>& list) {
    return list.curr_d == nullptr ? -1 : list.curr_d->getItem()->value();
  }
  template <typename L, typename N, typename T>
  static void markCurrent(LinkedListBase<L, N, T>& list) {
    list.mark_d = list.curr_d;
  }
  template <typename L, typename N, typename T>
  static int marked(const LinkedListBase<L, N, T>& list) {
    return list.mark_d == nullptr ? -1 : list.mark_d->getItem()->value();
  }
  template <typename L, typename N, typename T>
  static bool unset(const LinkedListBase<L, N, T>& list) {
    return list.first_d == nullptr && list.last_d == nullptr && list.curr_d == nullptr &&
           list.length_d == 0;
  }
  template <typename T>
  static const T* array(const Vector<T>& v) {
    return v.v_d;
  }
};
