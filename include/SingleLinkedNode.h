// SingleLinkedNode: a list node with a successor.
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
class SingleLinkedNode : public Node<T> {
 public:
  static constexpr const wchar_t* CLASS_NAME = L"SingleLinkedNode";

  static constinit inline DstrBase::Pool<SingleLinkedNode> mgr_d{};

  explicit SingleLinkedNode(T* item = nullptr) : Node<T>(item) {}
  ~SingleLinkedNode() { this->clear(Integral::RESET); }

  static const String& name() { return DstrBase::instanceName<SingleLinkedNode, T>(); }
  static void* operator new(size_t size) { return mgr_d.get(size); }
  static void operator delete(void* ptr) { mgr_d.release(ptr); }

  SingleLinkedNode* getNext() const { return next_d; }
  bool setNext(SingleLinkedNode* next) {
    next_d = next;
    return true;
  }

 private:
  SingleLinkedNode* next_d = nullptr;
};
