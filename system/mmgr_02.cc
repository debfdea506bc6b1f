// MemoryManager: construction, destruction and the tracking registry.
#include "MemoryManager.h"

#include <new>

#include "Error.h"
#include "MemoryManagerOptimize.h"
#include "MemoryManagerTrack.h"

MemoryManager::MemoryManager(int32_t size, int32_t grow) { create(size, grow); }

// The class name is not kept: a pool reports under its own class name.
MemoryManager::MemoryManager(int32_t size, const SysString&, int32_t grow) { create(size, grow); }

void MemoryManager::create(int32_t size, int32_t grow) {
  virtual_mgr_d = new (pool_d) MemoryManagerOptimize(size, grow);
  if (virtual_mgr_d == nullptr) {
    Error::handle(CLASS_NAME, L"$MemoryManager: OPTIMIZE $", Error::ERR_VPTR, FCLIB_UNIT, __LINE__);
  }
}

// A pool with slots out stays as it is: its blocks remain reachable from this
// manager and the holders of the slots can still give them back. Otherwise the
// pool frees every block and an empty one (which holds no memory) takes its
// place, so that a late block release or get during the static clean-up at
// exit still finds a working pool.
MemoryManager::~MemoryManager() {
  MemoryManagerOptimize* old = pool();
  if (old->num_used_d != 0) return;
  int32_t size = old->size_d;
  int32_t grow = old->grow_size_d;
  old->~MemoryManagerOptimize();
  virtual_mgr_d = new (pool_d) MemoryManagerOptimize(size, grow);
}

bool MemoryManager::releaseMgrs() { return MemoryManagerTrack::releaseMgrs(); }

void* MemoryManager::objectTooLarge(const SysString& cname) {
  Error::handle(cname, L"operator new", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  return nullptr;
}
