// DoubleLinkedNode: a list node with a successor and a predecessor.
//
// Destroying a node forgets its item; the list deletes a stored copy itself
// before it deletes the node.
#pragma once

#include <cstddef>

#include "DstrBase.h"
#include "Integral.h"
#include "Node.h"
#include "String.h"

template <typename T>
class DoubleLinkedNode : public Node<T> {
 public:
  static constexpr const wchar_t* CLASS_NAME = L"DoubleLinkedNode";

  static constinit inline DstrBase::Pool<DoubleLinkedNode> mgr_d{};

  explicit DoubleLinkedNode(T* item = nullptr) : Node<T>(item) {}
  ~DoubleLinkedNode() { this->clear(Integral::RESET); }

  static const String& name() { return DstrBase::instanceName<DoubleLinkedNode, T>(); }
  static void* operator new(size_t size) { return mgr_d.get(size); }
  static void operator delete(void* ptr) { mgr_d.release(ptr); }

  DoubleLinkedNode* getNext() const { return next_d; }
  DoubleLinkedNode* getPrev() const { return prev_d; }
  bool setNext(DoubleLinkedNode* next) {
    next_d = next;
    return true;
  }
  bool setPrev(DoubleLinkedNode* prev) {
    prev_d = prev;
    return true;
  }

 private:
  DoubleLinkedNode* next_d = nullptr;
  DoubleLinkedNode* prev_d = nullptr;
};
