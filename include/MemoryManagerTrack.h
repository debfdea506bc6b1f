// MemoryManagerTrack: the tracking kind of memory manager.
//
// A pool like MemoryManagerOptimize that also records every address it hands
// out, single objects and array blocks alike, refuses to take back an address
// it did not hand out, and lists every address still outstanding as a leak
// report when it is cleared. Every tracking manager registers itself in one
// process-wide registry so that releaseMgrs can clear them all together.
#pragma once

#include <cstdint>

#include "MemoryManagerBase.h"
#include "SysHeap.h"
#include "SysString.h"

class MemoryManagerTrack final : public MemoryManagerBase {
 public:
  static const SysString CLASS_NAME;
  static const SysString LEAK_HEADER;

  MemoryManagerTrack(int32_t size, int32_t grow);
  MemoryManagerTrack(int32_t size, const SysString& cname, int32_t grow);
  ~MemoryManagerTrack() override;
  MemoryManagerTrack(const MemoryManagerTrack&) = delete;
  MemoryManagerTrack& operator=(const MemoryManagerTrack&) = delete;

  static const SysString& name() { return CLASS_NAME; }
  bool debug(const wchar_t* message) const override;

  void* get() override;
  bool release(void* ptr) override;
  void* getBlock(int32_t nbytes) override;
  bool releaseBlock(void* ptr) override;
  bool reallocateBlock(void*** array, int32_t& size, int32_t grow) override;
  bool setGrow(int32_t grow) override;
  bool setAllocGrow(int32_t factor) override;

  int32_t getSize() const { return size_d; }
  bool countNodes(int32_t& num_used, int32_t& num_free) const;
  // The report line of one outstanding address.
  bool display(void* ptr, bool block) const;
  // The source part of a report line alone.
  bool display(bool block) const;
  // Lists every outstanding address (unless the error system is exiting) and
  // frees all memory of the manager; the mode is not used.
  bool clear(Integral::CMODE cmode = Integral::RESET);

  bool registerMgr();
  bool unRegisterMgr();
  static bool releaseMgrs();

 private:
  SysHeap used_d;
  MemoryManagerNode free_list_d{nullptr, nullptr};
  MemoryManagerNode used_list_d{nullptr, nullptr};
  int32_t size_d = -1;
  int32_t grow_size_d = 1024;
  SysHeap allocated_d;
  SysHeap block_allocated_d;
  SysString source_d;

  // The live tracking managers; made on first registration, never destroyed.
  static inline SysHeap* allocated_mgrs_d = nullptr;

  void init(int32_t size, int32_t grow);
  bool grow();
  // "source = <class or unknown> (block|single)".
  SysString sourceText(bool block) const;
};

inline const SysString MemoryManagerTrack::CLASS_NAME{L"MemoryManagerTrack"};
inline const SysString MemoryManagerTrack::LEAK_HEADER{L"\nError: Dynamic memory not deleted\n"};
