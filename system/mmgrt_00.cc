// MemoryManagerTrack: the whole tracking manager.
#include "MemoryManagerTrack.h"

#include <cstdlib>
#include <initializer_list>

#include "Console.h"
#include "DebugLine.h"
#include "Error.h"
#include "MemoryManager.h"

// Both constructors go through init, which also adds this manager to the shared registry.
MemoryManagerTrack::MemoryManagerTrack(int32_t size, int32_t grow) { init(size, grow); }

MemoryManagerTrack::MemoryManagerTrack(int32_t size, const SysString& cname, int32_t grow) {
  init(size, grow);
  // source_d names the owner in leak lines; when it is empty they show "unknown".
  source_d.assign(cname);
}

void MemoryManagerTrack::init(int32_t size, int32_t grow) {
  if (grow <= 0 || size <= 0) {
    // Bad arguments are reported, but the values are still stored and the manager is still
    // registered.
    Error::handle(CLASS_NAME, L"constructor", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  size_d = size;
  grow_size_d = grow;
  registerMgr();
}

// After releaseMgrs the registry is empty and this manager is already clear.
MemoryManagerTrack::~MemoryManagerTrack() {
  // A registry that is null or empty means clearing has already happened, so nothing is cleared or
  // unregistered twice.
  if (allocated_mgrs_d != nullptr && allocated_mgrs_d->length() > 0) {
    clear(Integral::RESET);
    unRegisterMgr();
  }
}

bool MemoryManagerTrack::grow() {
  // Growth is allowed only once the free list is empty; otherwise it is reported as ERR_NOTDEL.
  if (free_list_d.next_d != nullptr) {
    return Error::handle(CLASS_NAME, L"grow", MemoryManager::ERR_NOTDEL, FCLIB_UNIT, __LINE__);
  }
  return growList(free_list_d, allocated_d, size_d, grow_size_d);
}

void* MemoryManagerTrack::get() {
  // The pool grows lazily, on the first get that finds no free slot; a failed growth returns null.
  if (free_list_d.next_d == nullptr && !grow()) {
    Error::handle(CLASS_NAME, L"get", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
    return nullptr;
  }
  void* slot = takeSlot(free_list_d, used_list_d);
  // used_d records every slot handed out so that release can reject addresses it never gave.
  used_d.insert(slot);
  return slot;
}

bool MemoryManagerTrack::release(void* ptr) {
  if (ptr == nullptr) {
    return Error::handle(CLASS_NAME, L"release", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  // A pointer that was never handed out, or was already released, is printed with its source
  // before the error.
  if (!used_d.extract(ptr)) {
    display(ptr, false);
    return Error::handle(CLASS_NAME, L"release", MemoryManager::ERR_NOTALLOC, FCLIB_UNIT, __LINE__);
  }
  // The address was known but the used list is empty, so the two records disagree.
  if (used_list_d.next_d == nullptr) {
    return Error::handle(CLASS_NAME, L"release", Error::ERR_MEM, FCLIB_UNIT, __LINE__);
  }
  giveSlot(free_list_d, used_list_d, ptr);
  return true;
}

void* MemoryManagerTrack::getBlock(int32_t nbytes) {
  // Zero or negative sizes are refused with ERR_ARG rather than passed to malloc.
  if (nbytes <= 0) {
    Error::handle(CLASS_NAME, L"getBlock", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    return nullptr;
  }
  void* block = std::malloc(static_cast<size_t>(nbytes));
  if (block == nullptr) {
    Error::handle(CLASS_NAME, L"getBlock", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
    return nullptr;
  }
  // Recorded so that releaseBlock can check the address and clear can report it as a leak.
  block_allocated_d.insert(block);
  return block;
}

bool MemoryManagerTrack::releaseBlock(void* ptr) {
  if (ptr == nullptr) {
    return Error::handle(CLASS_NAME, L"releaseBlock", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  if (!block_allocated_d.extract(ptr)) {
    display(ptr, true);
    return Error::handle(CLASS_NAME, L"releaseBlock", MemoryManager::ERR_NOTALLOC, FCLIB_UNIT,
                         __LINE__);
  }
  std::free(ptr);
  return true;
}

bool MemoryManagerTrack::reallocateBlock(void*** array, int32_t& size, int32_t grow) {
  // size and *array must agree: either both zero and null, or both set. A size of 0 with a
  // non-null array is refused.
  if ((size != 0) != (*array != nullptr)) {
    return Error::handle(CLASS_NAME, L"reallocateBlock", Error::ERR_MEM, FCLIB_UNIT, __LINE__);
  }
  // The old address leaves tracking before reallocate, because the array may move.
  if (*array != nullptr && !block_allocated_d.extract(*array)) {
    display(*array, true);
    return Error::handle(CLASS_NAME, L"reallocateBlock", MemoryManager::ERR_NOTALLOC, FCLIB_UNIT,
                         __LINE__);
  }
  if (!reallocate(array, size, grow)) return false;
  // Whatever address reallocate leaves in *array is tracked from here on.
  if (!block_allocated_d.insert(*array)) {
    return Error::handle(CLASS_NAME, L"reallocateBlock", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  return true;
}

bool MemoryManagerTrack::setGrow(int32_t grow) {
  if (grow <= 0) {
    return Error::handle(CLASS_NAME, L"setGrow", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  grow_size_d = grow;
  return true;
}

bool MemoryManagerTrack::setAllocGrow(int32_t factor) {
  // The result of SysHeap::setGrow is dropped, so this method returns true even for a refused
  // factor.
  allocated_d.setGrow(factor);
  return true;
}

bool MemoryManagerTrack::countNodes(int32_t& num_used, int32_t& num_free) const {
  // Both lists are walked, so the cost grows with the number of slots.
  num_used = countList(used_list_d);
  num_free = countList(free_list_d);
  return true;
}

SysString MemoryManagerTrack::sourceText(bool block) const {
  SysString text(L"source = ");
  // A source "Foo" in block mode gives "source = Foo (block)".
  text.concat(source_d.length() > 0 ? source_d.getValue() : L"unknown");
  text.concat(block ? L" (block)" : L" (single)");
  return text;
}

bool MemoryManagerTrack::display(void* ptr, bool block) const {
  // The pointer text carries the one "0x" of the line.
  SysString line(L"\taddress = ");
  line.concat(static_cast<const void*>(ptr));
  line.concat(L", ");
  line.concat(sourceText(block));
  line.concat(L"\n");
  return Console::put(line);
}

bool MemoryManagerTrack::display(bool block) const { return Console::put(sourceText(block)); }

bool MemoryManagerTrack::clear(Integral::CMODE) {
  if (debug_level_d > Integral::BRIEF) DebugLine(CLASS_NAME, L"clear").put(L"class", source_d);
  // Outstanding pointers are reported as leaks only when the program is not exiting through Error.
  if ((used_d.length() > 0 || block_allocated_d.length() > 0) && !Error::isExiting()) {
    // The flag is a function static shared by every manager, so the header is printed at most once
    // per process.
    static bool shown_header = false;
    if (!shown_header) {
      shown_header = true;
      Console::put(LEAK_HEADER);
    }
    // Singles first, then blocks, each from the highest address down.
    for (bool block : {false, true}) {
      // extractMax yields the highest address first and empties the heap as it goes.
      SysHeap& outstanding = block ? block_allocated_d : used_d;
      while (outstanding.length() > 0) {
        void* ptr = nullptr;
        // If the heap reports entries but yields none, clear stops here with ERR_NOTALLOC, and the
        // lists and heaps below are left as they are.
        if (!outstanding.extractMax(ptr)) {
          display(block);
          return Error::handle(CLASS_NAME, L"clear", MemoryManager::ERR_NOTALLOC, FCLIB_UNIT,
                               __LINE__);
        }
        display(ptr, block);
      }
    }
  }
  // FREE releases the pool blocks and the outstanding array blocks. used_d is only RELEASEd,
  // because its addresses lie inside the pool blocks.
  allocated_d.clear(Integral::FREE);
  used_d.clear(Integral::RELEASE);
  block_allocated_d.clear(Integral::FREE);
  // The slots lay in the blocks just freed: nothing is left to hand out.
  free_list_d.next_d = nullptr;
  used_list_d.next_d = nullptr;
  return true;
}

bool MemoryManagerTrack::registerMgr() {
  // The registry is created on the first registration and shared by every tracking manager.
  if (allocated_mgrs_d == nullptr) allocated_mgrs_d = new SysHeap();
  return allocated_mgrs_d->insert(this);
}

bool MemoryManagerTrack::unRegisterMgr() {
  if (allocated_mgrs_d == nullptr) {
    return Error::handle(CLASS_NAME, L"unRegisterMgr", Error::ERR_MEM, FCLIB_UNIT, __LINE__);
  }
  return allocated_mgrs_d->extract(this);
}

bool MemoryManagerTrack::releaseMgrs() {
  // Each registered manager is cleared, highest address first, until the registry is empty;
  // destructors that run later then skip their own clear.
  while (allocated_mgrs_d != nullptr && allocated_mgrs_d->length() > 0) {
    void* mgr = nullptr;
    // A failed extraction ends the loop rather than repeating it forever.
    if (!allocated_mgrs_d->extractMax(mgr)) break;
    static_cast<MemoryManagerTrack*>(mgr)->clear(Integral::RESET);
  }
  return true;
}

bool MemoryManagerTrack::debug(const wchar_t* message) const {
  DebugLine out(CLASS_NAME, message);
  out.put(L"size_d", size_d);
  out.put(L"grow_size_d", grow_size_d);
  // Each heap prints its own lines under its own name, between the size fields and the counts.
  allocated_d.debug(L"allocated_d");
  block_allocated_d.debug(L"block_allocated_d");
  used_d.debug(L"used_d");
  int32_t num_used = 0;
  int32_t num_free = 0;
  countNodes(num_used, num_free);
  out.put(L"num_used_d", num_used);
  out.put(L"num_free_d", num_free);
  return true;
}
