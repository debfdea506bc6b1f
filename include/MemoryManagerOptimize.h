// MemoryManagerOptimize: the pool kind of memory manager.
//
// A pool of fixed-size element slots for one class: slots come from the system
// heap a block of grow_size_d at a time, are handed out one by one and taken
// back for reuse, last in first out. Every block taken is recorded, and the
// pool frees them all when it is destroyed; until then nothing is given back.
// Array blocks are not pooled: they are plain system-heap allocations.
//
// The free list is a stack of the free slots' addresses and the used list a
// count of the slots handed out: a get or release moves one address and one
// count, and both lists keep their exact lengths for debug and countNodes.
#pragma once

#include <cstdint>
#include <memory>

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
    if (num_free_d == 0) [[unlikely]] {
      if (!grow()) return nullptr;
    }
    num_used_d++;
    return free_d[--num_free_d];
  }
  // The address is not checked: a pooled class hands back only what its own
  // operator new took.
  bool release(void* ptr) override {
    if (num_used_d == 0) [[unlikely]]
      return noneOut();
    num_used_d--;
    free_d[num_free_d++] = ptr;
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

  // The free slots, the next one handed out on top; room for every slot.
  std::unique_ptr<void*[]> free_d;
  int32_t num_free_d = 0;
  int32_t num_used_d = 0;
  int32_t capacity_d = 0;
  int32_t size_d;
  int32_t grow_size_d;
  SysHeap allocated_d;

  // Cold paths of get and release: growth (false after its report) and the
  // report of a release with no slot out.
  bool grow();
  bool noneOut();
};

inline const SysString MemoryManagerOptimize::CLASS_NAME{L"MemoryManagerOptimize"};
