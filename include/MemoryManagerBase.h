// MemoryManagerBase: the abstract root of the memory-manager implementations.
//
// A MemoryManager front owns one implementation and forwards every call to it:
// single element slots (get / release), array blocks (getBlock / releaseBlock)
// and growable pointer arrays (reallocateBlock). The pool kind serves every
// manager of the system; the tracking kind also checks and records addresses.
#pragma once

#include <cstdint>

#include "Integral.h"

class SysHeap;

// One link of a pool's free or used list.
struct MemoryManagerNode {
  void* element_d;  // a free slot's address (free list); null in the used list
  MemoryManagerNode* next_d;
};

class MemoryManagerBase {
 public:
  static inline Integral::DEBUG debug_level_d = Integral::NONE;

  virtual bool debug(const wchar_t* message) const = 0;
  virtual ~MemoryManagerBase() = default;
  virtual void* get() = 0;
  virtual bool release(void* ptr) = 0;
  virtual void* getBlock(int32_t nbytes) = 0;
  virtual bool releaseBlock(void* ptr) = 0;
  virtual bool reallocateBlock(void*** array, int32_t& size, int32_t grow) = 0;
  virtual bool setGrow(int32_t grow) = 0;
  virtual bool setAllocGrow(int32_t factor) = 0;

  // Replaces the array of `size` slots by one of size + grow slots (the new
  // slots uninitialised), copying the old slots over; size grows by `grow`.
  static bool reallocate(void*** array, int32_t& size, int32_t grow);

 protected:
  // The slot lists of the tracking kind. Each list hangs off a head node
  // whose next_d starts it; the used list only counts slots handed out.

  // Moves the first free node to the used list and returns its slot; the free
  // list must not be empty.
  static void* takeSlot(MemoryManagerNode& free_list, MemoryManagerNode& used_list) {
    MemoryManagerNode* node = free_list.next_d;
    free_list.next_d = node->next_d;
    node->next_d = used_list.next_d;
    used_list.next_d = node;
    void* slot = node->element_d;
    node->element_d = nullptr;
    return slot;
  }
  // Moves the first used node, now holding `ptr`, to the front of the free
  // list; the used list must not be empty.
  static void giveSlot(MemoryManagerNode& free_list, MemoryManagerNode& used_list, void* ptr) {
    MemoryManagerNode* node = used_list.next_d;
    used_list.next_d = node->next_d;
    node->element_d = ptr;
    node->next_d = free_list.next_d;
    free_list.next_d = node;
  }
  // Takes one block of `grow` slots of `size` bytes and one block of as many
  // nodes, records both in `allocated` and links the nodes in address order
  // as the new free list. False (nothing taken) when the heap has no memory.
  static bool growList(MemoryManagerNode& free_list, SysHeap& allocated, int32_t size,
                       int32_t grow);
  static int32_t countList(const MemoryManagerNode& list);
};
