// MemoryManagerBase: growable pointer arrays.
#include "MemoryManagerBase.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Error.h"
#include "MemoryManager.h"
#include "SysHeap.h"

// Grows the array through a fresh malloc and copies the first size entries. The slots after them
// are left uninitialized. The caller's array and size change only on success, for example size 8
// and grow 4 give 12 slots with 8 copied.
bool MemoryManagerBase::reallocate(void*** array, int32_t& size, int32_t grow) {
  // A negative size or growth would copy past the new array, and a total
  // beyond 32 bits cannot be counted.
  int64_t slots = int64_t{size} + grow;
  if (size < 0 || grow < 0 || slots > INT32_MAX) {
    return Error::handle(MemoryManager::CLASS_NAME, L"reallocate", Error::ERR_ARG, FCLIB_UNIT,
                         __LINE__);
  }
  // A total of zero slots still allocates one pointer, so the result is never a null array.
  void** grown =
      static_cast<void**>(std::malloc(sizeof(void*) * static_cast<size_t>(slots > 0 ? slots : 1)));
  if (grown == nullptr) {
    return Error::handle(MemoryManager::CLASS_NAME, L"reallocate", Error::ERR_NOMEM, FCLIB_UNIT,
                         __LINE__);
  }
  if (*array != nullptr && size > 0) std::memcpy(grown, *array, sizeof(void*) * size);
  std::free(*array);
  *array = grown;
  size += grow;
  return true;
}

// Takes one block for grow elements of size bytes each and one node per element, and registers
// both blocks in allocated. grow must be at least 1, since the last node is nodes[count - 1].
bool MemoryManagerBase::growList(MemoryManagerNode& free_list, SysHeap& allocated, int32_t size,
                                 int32_t grow) {
  size_t count = static_cast<size_t>(grow);
  char* elements = static_cast<char*>(std::malloc(count * static_cast<size_t>(size)));
  // A failure here leaves free_list and allocated unchanged.
  if (elements == nullptr) return false;
  auto* nodes = static_cast<MemoryManagerNode*>(std::malloc(count * sizeof(MemoryManagerNode)));
  if (nodes == nullptr) {
    std::free(elements);
    return false;
  }
  allocated.insert(elements);
  allocated.insert(nodes);
  for (size_t i = 0; i < count; i++) {
    nodes[i].element_d = elements + i * static_cast<size_t>(size);
    // Each node links to the next one in array order. The last link points past the array and is
    // replaced below.
    nodes[i].next_d = &nodes[i + 1];
  }
  // The new chain ends in the old free list, so the existing free nodes stay reachable. With grow
  // 3 the list becomes head, n0, n1, n2, then the old first node.
  nodes[count - 1].next_d = free_list.next_d;
  free_list.next_d = nodes;
  return true;
}

// Counts only the nodes after the head node, so an empty list gives 0.
int32_t MemoryManagerBase::countList(const MemoryManagerNode& list) {
  int32_t count = 0;
  for (const MemoryManagerNode* n = list.next_d; n != nullptr; n = n->next_d) count++;
  return count;
}
