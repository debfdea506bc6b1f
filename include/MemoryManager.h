// MemoryManager: the per-class pool allocator and the process-wide list of
// static buffers.
//
// Every class whose objects are made with `new` owns one static MemoryManager
// `mgr_d`; its operator new / delete take and return single slots through it
// (a slot of exactly the class's object size), and its array operators go
// through the block calls, which are plain system-heap memory. The front owns
// one implementation of the MemoryManagerBase family, always the pool kind,
// and forwards every call to it; since the kind is fixed, the calls bind
// directly rather than through the base. The implementation lives inside the
// front, so a pool can never be reached after its memory is gone (see the
// destructor).
//
// Static buffers: long-lived scratch buffers taken with newStatic, given back
// with deleteStatic before a larger one is taken, and freed all together by
// releaseStatics at the normal end of a run. Their owners compare
// staticGeneration() with the value they saw when they took their buffer to
// learn that releaseStatics has freed it and that they must build it again.
#pragma once

#include <cstdint>

#include "MemoryManagerBase.h"
#include "MemoryManagerOptimize.h"
#include "SysString.h"

class MemoryManager {
 public:
  enum MODE : int32_t { OPTIMIZE = 0, TRACK };

  static const SysString CLASS_NAME;
  static constexpr int32_t ERR = 1200;
  static constexpr int32_t ERR_NOTALLOC = 1201;
  static constexpr int32_t ERR_NOTDEL = 1202;
  static constexpr int32_t DEF_GROW = 1024;
  static constexpr int32_t STATIC_GROW = 32;

  MemoryManager(int32_t size, int32_t grow);
  MemoryManager(int32_t size, const SysString& cname, int32_t grow);
  // Frees the pool when no slot is out. Slots still out may belong to objects
  // of static lifetime that are destroyed after this manager; then the pool is
  // left in place for the process exit, and keeps serving them.
  ~MemoryManager();
  MemoryManager(const MemoryManager&) = delete;
  MemoryManager& operator=(const MemoryManager&) = delete;

  // Slots: the implementation is always the pool kind (a final class), so
  // these calls bind directly and inline into every operator new / delete.
  void* get() { return pool()->get(); }
  // The slot behind a pooled class's operator new. A request larger than the
  // slot (a derived class without a pool of its own) is fatal 52.
  void* getObject(size_t requested, const SysString& cname) {
    if (requested > static_cast<size_t>(pool()->size_d)) [[unlikely]] {
      return objectTooLarge(cname);
    }
    return pool()->get();
  }
  // A null address has nothing to give back.
  bool release(void* ptr) { return ptr == nullptr || pool()->release(ptr); }
  void* getBlock(int32_t nbytes) { return pool()->getBlock(nbytes); }
  // The block behind a pooled class's operator new[] (declared noexcept):
  // null for a byte count beyond the 32-bit count of getBlock or a block the
  // heap refuses, so the new-expression gives null and its caller reports.
  void* getArray(size_t nbytes) noexcept {
    return nbytes <= static_cast<size_t>(INT32_MAX) ? pool()->getBlock(static_cast<int32_t>(nbytes))
                                                    : nullptr;
  }
  bool releaseBlock(void* ptr) { return pool()->releaseBlock(ptr); }
  bool reallocateBlock(void*** array, int32_t& size, int32_t grow) {
    return pool()->reallocateBlock(array, size, grow);
  }
  // The same for an array of typed pointer-sized slots: the array goes
  // through a local void** rather than being accessed as one.
  template <typename T>
  bool reallocateBlock(T*& array, int32_t& size, int32_t grow) {
    static_assert(sizeof(T) == sizeof(void*), "slots are pointer-sized");
    void** block = static_cast<void**>(static_cast<void*>(array));
    const bool ok = reallocateBlock(&block, size, grow);
    array = static_cast<T*>(static_cast<void*>(block));
    return ok;
  }
  bool setGrow(int32_t grow) { return pool()->setGrow(grow); }
  bool setAllocGrow(int32_t factor) { return pool()->setAllocGrow(factor); }

  static void* newStatic(int32_t nbytes);
  static bool deleteStatic(void* buffer);
  static bool releaseStatics();
  static bool releaseMgrs();

  static uint32_t staticGeneration() { return static_generation_d; }

  // One owner's scratch buffer on the static-buffer list: taken on first use,
  // replaced by a larger one on demand, and forgotten (then built again) once
  // releaseStatics has freed it. Contents survive only while it does not grow.
  template <typename T>
  class StaticBuffer {
   public:
    T* reserve(int32_t count) {
      if (buf_ != nullptr && generation_ != static_generation_d) {
        buf_ = nullptr;
        size_ = 0;
      }
      if (count > size_) {
        if (buf_ != nullptr) deleteStatic(buf_);
        buf_ = static_cast<T*>(newStatic(staticBytes(count, sizeof(T))));
        size_ = buf_ != nullptr ? count : 0;
        generation_ = static_generation_d;
      }
      return buf_;
    }

   private:
    T* buf_ = nullptr;
    int32_t size_ = 0;
    uint32_t generation_ = 0;
  };
  // The registered static buffers, in order of registration (for inspection).
  static int32_t numStatics() { return num_static_d; }
  static int32_t staticSize() { return static_size_d; }
  static void* getStatic(int32_t index) { return static_d[index]; }

 private:
  MemoryManagerBase* virtual_mgr_d;
  alignas(MemoryManagerOptimize) unsigned char pool_d[sizeof(MemoryManagerOptimize)];

  static inline void** static_d = nullptr;
  static inline int32_t static_size_d = 0;
  static inline int32_t num_static_d = 0;
  static inline uint32_t static_generation_d = 0;

  void create(int32_t size, int32_t grow);
  // The byte count of `count` elements of `size` bytes; a count whose bytes
  // do not fit the 32-bit count of newStatic is fatal 55 (method "newStatic").
  static int32_t staticBytes(int32_t count, size_t size);
  MemoryManagerOptimize* pool() const { return static_cast<MemoryManagerOptimize*>(virtual_mgr_d); }
  static void* objectTooLarge(const SysString& cname);
};

inline const SysString MemoryManager::CLASS_NAME{L"MemoryManager"};
