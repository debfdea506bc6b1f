// LinkedListBase: what the single and the double linked list share.
//
// The nodes, the cursor (current node), the mark, the length and the
// ownership mode, the cursor moves, the removals and clearing. The two lists
// differ in their node class: a double linked node also knows its
// predecessor, so removing the last or the current node takes constant time;
// a single linked list walks from the first node to find the node before.
// A null item is reported by the list itself (List::nullItem), under its own
// name and header.
#pragma once

#include <cstdint>

#include "DstrBase.h"
#include "Integral.h"

template <typename List, typename NodeT, typename T>
class LinkedListBase : public DstrBase {
 public:
  LinkedListBase(const LinkedListBase&) = delete;
  LinkedListBase& operator=(const LinkedListBase&) = delete;

  bool gotoFirst() {
    curr_d = first_d;
    return length_d != 0;
  }
  bool gotoNext() {
    if (curr_d == nullptr || curr_d->getNext() == nullptr) return false;
    curr_d = curr_d->getNext();
    return true;
  }
  bool gotoLast() {
    curr_d = last_d;
    return length_d != 0;
  }

  bool isEmpty() const { return length_d == 0; }
  int32_t length() const { return length_d; }
  ALLOCATION getAllocationMode() const { return alloc_d; }

  // The items of the first, last and current nodes; null when empty.
  T* getFirst() const { return first_d == nullptr ? nullptr : first_d->getItem(); }
  T* getLast() const { return last_d == nullptr ? nullptr : last_d->getItem(); }
  T* getCurr() const { return curr_d == nullptr ? nullptr : curr_d->getItem(); }

  // The inserts make a node holding a copy of the item (SYSTEM) or the
  // caller's pointer (USER) and make it current. A null item is fatal 60.
  bool insertFirst(T* item) {
    return item == nullptr ? List::nullItem(L"insertFirst") : linkFirst(makeNode(item));
  }
  bool insertLast(T* item) {
    return item == nullptr ? List::nullItem(L"insertLast") : linkLast(makeNode(item));
  }
  // After the current node: the first node of an empty list, the last node
  // when the current node is the last.
  bool insert(T* item) {
    if (item == nullptr) return List::nullItem(L"insert");
    if (length_d == 0) return insertFirst(item);
    if (curr_d == last_d) return insertLast(item);
    return linkAfterCurrent(makeNode(item));
  }

  // Removes the first node; a SYSTEM copy goes with it. False when empty.
  bool removeFirst() {
    if (length_d == 0) return false;
    release(unlinkFirst());
    return true;
  }

  // Removes the first node and hands its item out: USER sets the caller's
  // pointer to it; SYSTEM assigns it into the caller's object (a null one is
  // fatal 60). False, the pointer untouched, when empty.
  bool removeFirst(T*& item) {
    if (length_d == 0) return false;
    if (alloc_d == SYSTEM && item == nullptr) return List::nullItem(L"removeFirst");
    item = takeFirst(item);
    return true;
  }

  // Removes the last node; the cursor stays unless it stood on that node,
  // then it moves to the new last node. False when empty.
  bool removeLast() {
    if (length_d == 0) return false;
    NodeT* n = last_d;
    NodeT* s = curr_d;
    if (n == first_d) {
      first_d = last_d = curr_d = nullptr;
    } else {
      NodeT* p = before(n);
      p->setNext(nullptr);
      last_d = p;
      curr_d = s == n ? last_d : s;
    }
    if (mark_d == n) mark_d = nullptr;
    length_d--;
    release(n);
    return true;
  }

  // Removes the current node; the cursor moves to the node that followed it
  // (to the new last node when it was the last). False without a current
  // node.
  bool remove() {
    if (curr_d == nullptr) return false;
    if (curr_d == mark_d) mark_d = nullptr;
    if (curr_d == first_d) return removeFirst();
    if (curr_d == last_d) return removeLast();
    NodeT* n = curr_d;
    NodeT* s = n->getNext();
    before(n)->setNext(s);
    if constexpr (kDouble) s->setPrev(n->getPrev());
    length_d--;
    curr_d = s;
    release(n);
    return true;
  }

  // RETAIN clears every item in place (the cursor ends on the last node);
  // RESET and RELEASE remove every node (SYSTEM copies are deleted); FREE
  // removes every node and clears and deletes every item in either mode; any
  // other mode does nothing. Always true.
  bool clear(Integral::CMODE cmode = Integral::RESET) {
    switch (cmode) {
      case Integral::RETAIN:
        if (gotoFirst()) {
          do {
            curr_d->getItem()->clear(Integral::RETAIN);
          } while (gotoNext());
        }
        break;
      case Integral::RESET:
      case Integral::RELEASE:
        while (removeFirst()) {
        }
        break;
      case Integral::FREE:
        if (alloc_d == SYSTEM) {
          gotoFirst();
          while (length_d != 0) {
            curr_d->clear(Integral::FREE);
            remove();
          }
        } else {
          // The caller's own items: taken straight from the nodes, never
          // handed out (there is no caller's object to assign into).
          while (length_d != 0) {
            T* item = first_d->getItem();
            delete unlinkFirst();
            freeItem(item);
          }
        }
        break;
      default:
        break;
    }
    return true;
  }

 protected:
  static constexpr bool kDouble = requires(NodeT * n) { n->getPrev(); };

  explicit LinkedListBase(ALLOCATION alloc) : alloc_d(alloc) {}
  ~LinkedListBase() = default;

  // Hands the first item out (the list is not empty; the caller has checked
  // its pointer) and removes the first node.
  T* takeFirst(T* caller) {
    T* item = handOut(first_d->getItem(), caller, alloc_d);
    delete unlinkFirst();
    return item;
  }

  // The node before n (not the first): its predecessor, or found by walking
  // from the first node.
  NodeT* before(NodeT* n) const {
    if constexpr (kDouble) {
      return n->getPrev();
    } else {
      NodeT* p = first_d;
      while (p->getNext() != n) p = p->getNext();
      return p;
    }
  }

  NodeT* first_d = nullptr;
  NodeT* last_d = nullptr;
  NodeT* curr_d = nullptr;
  NodeT* mark_d = nullptr;
  int32_t length_d = 0;
  ALLOCATION alloc_d;

 private:
  friend struct ContainerTestAccess;  // sets and reads the mark in tests

  NodeT* makeNode(T* item) const { return new NodeT(keep(item, alloc_d)); }

  bool linkFirst(NodeT* n) {
    n->setNext(first_d);
    if constexpr (kDouble) {
      if (first_d != nullptr) first_d->setPrev(n);
    }
    if (length_d == 0) last_d = n;
    first_d = n;
    return linked(n);
  }
  bool linkLast(NodeT* n) {
    if constexpr (kDouble) n->setPrev(last_d);
    if (last_d != nullptr) last_d->setNext(n);
    if (length_d == 0) first_d = n;
    last_d = n;
    return linked(n);
  }
  // Between the current node and its successor; the caller has handled the
  // empty list and a current node that is the last.
  bool linkAfterCurrent(NodeT* n) {
    NodeT* q = curr_d->getNext();
    n->setNext(q);
    if constexpr (kDouble) {
      n->setPrev(curr_d);
      q->setPrev(n);
    }
    curr_d->setNext(n);
    return linked(n);
  }

  bool linked(NodeT* n) {
    curr_d = n;
    length_d++;
    return true;
  }

  // Takes the first node out of the chain; the cursor moves to the new first
  // node when it stood on it.
  NodeT* unlinkFirst() {
    NodeT* n = first_d;
    if (n == last_d) {
      first_d = last_d = curr_d = nullptr;
    } else {
      first_d = n->getNext();
      if constexpr (kDouble) first_d->setPrev(nullptr);
    }
    if (curr_d == n) curr_d = first_d;
    if (mark_d == n) mark_d = nullptr;
    length_d--;
    return n;
  }

  // A node out of the chain: its SYSTEM copy is deleted, then the node.
  void release(NodeT* n) {
    drop(n->getItem(), alloc_d);
    delete n;
  }
};
