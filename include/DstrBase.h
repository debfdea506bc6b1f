// DstrBase: the common base of the containers and their nodes.
//
// It carries no data. It declares the ownership modes that every container
// shares (SYSTEM: the container stores and deletes its own copies of the
// items; USER: it stores the caller's pointers) and the sort algorithms of
// Vector, and it holds the two once-per-instance statics of the templates:
// the pool behind an instance's operator new / delete and the composed
// instance name ("Vector<String>", "Node<Pair<Filename,Boolean>>"). Both are
// built on first use, so they are ready whatever order the units of the
// program start in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Integral.h"
#include "MemoryManager.h"
#include "String.h"
#include "SysString.h"

class DstrBase {
 public:
  enum ALLOCATION : int32_t { SYSTEM = 0, USER };
  enum SORT_ALGO : int32_t { RAND_QUICK = 0, INSERTION = 3 };

  static constexpr int32_t ERR = 42000;

  // The pool of one instance: a slot of the instance's own size per object.
  // A constant-initialised handle; the manager itself is made on first use
  // and destroyed at exit (a manager with slots still out keeps them valid
  // for objects destroyed after it).
  template <typename Owner>
  class Pool {
   public:
    constexpr Pool() = default;

    void* get(size_t requested) {
      MemoryManager& mgr = manager();
      // A derived class without a pool of its own: fatal 52.
      if (requested > sizeof(Owner)) [[unlikely]] {
        return mgr.getObject(requested, Owner::name());
      }
      return mgr.get();
    }
    void release(void* ptr) { manager().release(ptr); }

    static MemoryManager& manager() {
      static MemoryManager mgr(static_cast<int32_t>(sizeof(Owner)), SysString(Owner::CLASS_NAME),
                               MemoryManager::DEF_GROW);
      return mgr;
    }
  };

  // The full name of an instance: the template's name, then the item
  // classes' names between "<" and ">", separated by "," without blanks (the
  // template's name alone when there are none). One text per instance, built
  // anew on every call; it is never destroyed, so that objects destroyed at
  // exit can still report under it.
  template <typename Owner, typename... Items>
  static const String& instanceName() {
    static String& text = *new String;
    text.clear(Integral::RESET);
    text.concat(Owner::CLASS_NAME);
    if constexpr (sizeof...(Items) > 0) {
      wchar_t separator = L'<';
      ((text.concat(separator), text.concat(Items::name()), separator = L','), ...);
      text.concat(L'>');
    }
    return text;
  }

 protected:
  // ---- the ownership rules, shared by the lists, the stack and the queue ----

  // What a container stores for the caller's item: a copy of it (SYSTEM) or
  // the caller's pointer (USER).
  template <typename T>
  static T* keep(T* item, ALLOCATION alloc) {
    return alloc == SYSTEM ? new T(*item) : item;
  }
  // A stored item leaving without being handed out: deleted when it is the
  // container's own copy.
  template <typename T>
  static void drop(T* stored, ALLOCATION alloc) {
    if (alloc == SYSTEM) delete stored;
  }
  // A stored item handed out: USER gives the stored pointer back; SYSTEM
  // assigns it into the caller's object, deletes the copy and gives the
  // caller's pointer back.
  template <typename T>
  static T* handOut(T* stored, T* caller, ALLOCATION alloc) {
    if (alloc == USER) return stored;
    caller->assign(*stored);
    delete stored;
    return caller;
  }
  // Clearing with FREE: the item is cleared with FREE and deleted, in either
  // mode.
  template <typename T>
  static void freeItem(T* item) {
    item->clear(Integral::FREE);
    delete item;
  }
  // The stack's and the queue's clear: their inner list runs in USER mode
  // except while it is cleared in the container's own mode.
  template <typename List>
  static bool clearInner(List& list, ALLOCATION alloc, Integral::CMODE cmode) {
    list.setAllocationMode(alloc);
    bool result = list.clear(cmode);
    list.setAllocationMode(USER);
    return result;
  }
};
