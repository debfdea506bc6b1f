// MemoryManagerOptimize: the pool kind of memory manager.
//
// A pool of fixed-size element slots for one class: slots come from the system
// heap a block of grow_size_d at a time, are handed out one by one and taken
// back for reuse, last in first out. Every block taken is recorded, and the
// pool frees them all when it is destroyed; until then nothing is given back.
// Array blocks are not pooled: they are plain system-heap allocations.
#pragma once

#include <cstdint>

#include "MemoryManagerBase.h"
#include "SysHeap.h"
#include "SysString.h"

class MemoryManagerOptimize final : public MemoryManagerBase {
 public:
  static const SysString CLASS_NAME;

  MemoryManagerOptimize(int32_t size, int32_t grow);
  ~MemoryManagerOptimize() override;
  MemoryManagerOptimize(const MemoryManagerOptimize&) = delete;
  MemoryManagerOptimize& operator=(const MemoryManagerOptimize&) = delete;

  static const SysString& name() { return CLASS_NAME; }
  bool debug(const wchar_t* message) const override;

  // The hot path: a few pointer moves, defined here so that a caller that
  // knows the kind can inline them.
  void* get() override {
    if (free_list_d.next_d == nullptr) [[unlikely]] {
      if (!grow()) return nullptr;
    }
    return takeSlot(free_list_d, used_list_d);
  }
  // The address is not checked: a pooled class hands back only what its own
  // operator new took.
  bool release(void* ptr) override {
    if (used_list_d.next_d == nullptr) [[unlikely]]
      return noneOut();
    giveSlot(free_list_d, used_list_d, ptr);
    return true;
  }
  void* getBlock(int32_t nbytes) override;
  bool releaseBlock(void* ptr) override;
  bool reallocateBlock(void*** array, int32_t& size, int32_t grow) override;
  bool setGrow(int32_t grow) override;
  bool setAllocGrow(int32_t factor) override;

  bool countNodes(int32_t& num_used, int32_t& num_free) const;

 private:
  friend class MemoryManager;  // its destructor checks for slots still out

  MemoryManagerNode free_list_d{nullptr, nullptr};
  MemoryManagerNode used_list_d{nullptr, nullptr};
  int32_t size_d;
  int32_t grow_size_d;
  SysHeap allocated_d;

  // Cold paths of get and release: growth (false after its report) and the
  // report of a release with no slot out.
  bool grow();
  bool noneOut();
};

inline const SysString MemoryManagerOptimize::CLASS_NAME{L"MemoryManagerOptimize"};
