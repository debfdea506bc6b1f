// MemoryManagerOptimize: the whole pool manager.
#include "MemoryManagerOptimize.h"

#include <cstdint>
#include <cstdlib>

#include "DebugLine.h"
#include "Error.h"

// A size or grow of zero or less is reported through Error::handle, but construction goes on and
// both fields keep the values passed in.
MemoryManagerOptimize::MemoryManagerOptimize(int32_t size, int32_t grow)
    : size_d(size), grow_size_d(grow) {
  if (size <= 0 || grow <= 0) {
    Error::handle(CLASS_NAME, L"constructor", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
}

MemoryManagerOptimize::~MemoryManagerOptimize() { allocated_d.clear(Integral::FREE); }

bool MemoryManagerOptimize::grow() {
  // The total is summed in 64 bits so that num_used_d plus grow_size_d cannot wrap; a total above
  // INT32_MAX is refused like a failed malloc.
  const int64_t slots = int64_t{num_used_d} + grow_size_d;
  auto* elements = static_cast<char*>(
      std::malloc(static_cast<size_t>(grow_size_d) * static_cast<size_t>(size_d)));
  if (slots > INT32_MAX || elements == nullptr) {
    // Freeing a null pointer does nothing, so this one call covers both failure causes.
    std::free(elements);
    return Error::handle(CLASS_NAME, L"get", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
  }
  // Growth finds the free list empty: every slot is out.
  if (slots > capacity_d) {
    // The free array grows to double its capacity, or to exactly the slot total when doubling is
    // too small or too large: capacity 8 with 12 slots gives 16, capacity 0 with 5 slots gives 5.
    const int64_t doubled = int64_t{capacity_d} * 2;
    capacity_d = static_cast<int32_t>(doubled > slots && doubled <= INT32_MAX ? doubled : slots);
    // The new array starts uninitialised; the loop below writes its first grow_size_d entries.
    free_d = std::make_unique_for_overwrite<void*[]>(static_cast<size_t>(capacity_d));
  }
  // Each block is recorded so that the destructor's clear(FREE) can release it.
  allocated_d.insert(elements);
  // Stacked from the last slot down, so the block is handed out in ascending order.
  for (int32_t i = grow_size_d - 1; i >= 0; i--) {
    // With size 16 and grow 4 the pushes are offsets 48, 32, 16 and then 0, so offset 0 ends on
    // top.
    free_d[num_free_d++] = elements + static_cast<size_t>(i) * static_cast<size_t>(size_d);
  }
  return true;
}

bool MemoryManagerOptimize::noneOut() {
  // Always reports ERR_MEM under the method name "release" and passes on Error::handle's result.
  return Error::handle(CLASS_NAME, L"release", Error::ERR_MEM, FCLIB_UNIT, __LINE__);
}

// Array blocks are plain system-heap memory; null when the heap has none.
void* MemoryManagerOptimize::getBlock(int32_t nbytes) {
  // A negative size gives null without an error report; a size of zero still goes to malloc.
  if (nbytes < 0) return nullptr;
  return std::malloc(static_cast<size_t>(nbytes));
}

bool MemoryManagerOptimize::releaseBlock(void* ptr) {
  std::free(ptr);
  return true;
}

bool MemoryManagerOptimize::reallocateBlock(void*** array, int32_t& size, int32_t grow) {
  // The array is not tracked here, so it goes straight to reallocate.
  return reallocate(array, size, grow);
}

bool MemoryManagerOptimize::setGrow(int32_t grow) {
  if (grow <= 0) {
    return Error::handle(CLASS_NAME, L"setGrow", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  grow_size_d = grow;
  return true;
}

// SysHeap::setGrow refuses factors of 1 or less, and its result is passed back.
bool MemoryManagerOptimize::setAllocGrow(int32_t factor) { return allocated_d.setGrow(factor); }

bool MemoryManagerOptimize::countNodes(int32_t& num_used, int32_t& num_free) const {
  num_used = num_used_d;
  num_free = num_free_d;
  return true;
}

bool MemoryManagerOptimize::debug(const wchar_t* message) const {
  int32_t num_used = 0;
  int32_t num_free = 0;
  // The counts are read through countNodes, the same path that callers use.
  countNodes(num_used, num_free);
  const struct {
    const wchar_t* member;
    int32_t value;
  } members[] = {{L"size_d", size_d},
                 {L"grow_size_d", grow_size_d},
                 {L"num_used_d", num_used},
                 {L"num_free_d", num_free}};
  DebugLine out(CLASS_NAME, message);
  for (const auto& m : members) out.put(m.member, m.value);
  return true;
}
