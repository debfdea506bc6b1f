// MemoryManagerBase: growable pointer arrays.
#include <cstdlib>
#include <cstring>

#include "Error.h"
#include "MemoryManager.h"
#include "MemoryManagerBase.h"
#include "SysHeap.h"

bool MemoryManagerBase::reallocate(void*** array, int32_t& size, int32_t grow) {
  size_t slots = static_cast<size_t>(size) + static_cast<size_t>(grow);
  void** grown = static_cast<void**>(std::malloc(sizeof(void*) * (slots > 0 ? slots : 1)));
  if (grown == nullptr) {
    return Error::handle(MemoryManager::CLASS_NAME, L"reallocate", Error::ERR_NOMEM, __FILE__,
                         __LINE__);
  }
  if (*array != nullptr && size > 0) std::memcpy(grown, *array, sizeof(void*) * size);
  std::free(*array);
  *array = grown;
  size += grow;
  return true;
}

bool MemoryManagerBase::growList(MemoryManagerNode& free_list, SysHeap& allocated, int32_t size,
                                 int32_t grow) {
  size_t count = static_cast<size_t>(grow);
  char* elements = static_cast<char*>(std::malloc(count * static_cast<size_t>(size)));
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
    nodes[i].next_d = &nodes[i + 1];
  }
  nodes[count - 1].next_d = free_list.next_d;
  free_list.next_d = nodes;
  return true;
}

int32_t MemoryManagerBase::countList(const MemoryManagerNode& list) {
  int32_t count = 0;
  for (const MemoryManagerNode* n = list.next_d; n != nullptr; n = n->next_d) count++;
  return count;
}
