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

  void* get() override;
  bool release(void* ptr) override;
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
};

inline const SysString MemoryManagerOptimize::CLASS_NAME{L"MemoryManagerOptimize"};
