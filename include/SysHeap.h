// SysHeap: a growable binary max-heap of untyped pointers, ordered by address.
//
// The memory managers keep their records of addresses in it: the blocks a pool
// took from the system heap, and for the tracking kind every live object and
// array block. It takes its own array straight from the system heap (never
// from a MemoryManager), so it can serve the managers themselves. Entries are
// not owned, except that clear(Integral::FREE) frees them.
#pragma once

#include <cstdint>

#include "Integral.h"
#include "SysString.h"

class SysHeap {
 public:
  static constexpr const wchar_t* CLASS_NAME = L"SysHeap";
  static inline Integral::DEBUG debug_level_d = Integral::NONE;

  static constexpr int32_t ERR = 1700;
  static constexpr int32_t ERR_EMPTY = 1701;
  static constexpr int32_t ERR_NOTFND = 1702;

  static constexpr int32_t DEF_GROW_FACTOR = 2;
  static constexpr int32_t DEF_INIT_CAPACITY = 10;

  SysHeap() = default;
  ~SysHeap();
  SysHeap(const SysHeap&) = delete;
  SysHeap& operator=(const SysHeap&) = delete;

  static const SysString& name();
  bool debug(const wchar_t* message) const;

  bool insert(void* ptr);
  bool extractMax(void*& ptr);
  bool extract(void* ptr);
  bool extract(void* ptr, int32_t index);
  int32_t find(void* ptr, int32_t index = 0) const;

  bool heapify(int32_t index);
  bool bubbleUp(int32_t index);
  bool build();

  bool setLength(int32_t length);
  bool setCapacity(int32_t capacity);
  bool setGrow(int32_t factor);
  bool clear(Integral::CMODE cmode = Integral::RESET);
  bool eq(const SysHeap& other) const;

  int32_t length() const { return num_elements_d; }
  int32_t getCapacity() const { return capacity_d; }
  int32_t getGrow() const { return grow_factor_d; }
  // The entry at an index below length(), for inspection.
  void* getEntry(int32_t index) const { return data_d[index]; }

 private:
  void** data_d = nullptr;
  int32_t capacity_d = 0;
  int32_t num_elements_d = 0;
  int32_t grow_factor_d = DEF_GROW_FACTOR;

  static int32_t parent(int32_t index);
  static bool less(const void* a, const void* b) {
    return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b);
  }
  int32_t findFrom(void* ptr, int64_t index) const;
};
