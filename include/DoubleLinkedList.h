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
#include "Long.h"
#include "Sof.h"
#include "SofParser.h"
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

  // Replaces the contents with a count and that many items read from an
  // object file (text: the entries of the parameter; binary: a Long and the
  // items in turn). The items read stay on a failure, which is warning 7.
  bool readData(Sof& sof, const String& pname, int32_t size = -1, bool param = true,
                bool nested = false) {
    this->clear(Integral::RESET);
    SofParser parser;
    parser.setDebug(debug_level_d);
    String pn(pname);
    if (!param) {
      parser.setImplicitParam();
      pn.assign(SofParser::IMPLICIT_PARAM);
    }
    if (nested) parser.setNest();
    if (!parser.load(sof, size)) return readFailed(__LINE__);
    int32_t count = 0;
    if (sof.isBinary()) {
      Long stored;
      if (!stored.readData(sof, pn, -1, true, false)) return false;
      count = stored;
    } else if (const int32_t index = parser.table_d.getIndex(pn); index >= 0) {
      // Less the entry of the whole value.
      count = parser.index_d.getCount(parser.index_d.getRoot(), index) - 1;
    }
    // The items read are inserted as they are; the list's own mode owns them.
    const DstrBase::ALLOCATION saved = this->alloc_d;
    this->alloc_d = DstrBase::USER;
    for (int32_t i = 0; i < count; i++) {
      T* item = new T;
      if (!item->readData(sof, pn, parser.getEntry(sof, pn, i, 1), false, true)) {
        delete item;
        this->alloc_d = saved;
        return readFailed(__LINE__);
      }
      this->insert(item);
    }
    this->alloc_d = saved;
    return true;
  }

 private:
  static bool readFailed(int32_t line) {
    return Error::handle(name(), L"readData", Error::ERR_READ, FCLIB_UNIT, line, Error::WARNING);
  }
  static bool nullItem(const wchar_t* method) {
    return Error::handle(name(), method, Error::ERR_NULLPTR, FCLIB_UNIT, __LINE__);
  }
};
