// MemoryManager: the list of static buffers.
#include "MemoryManager.h"

#include <cstdint>
#include <cstdlib>

#include "Error.h"

// Allocates nbytes with malloc and records the pointer in static_d, so that releaseStatics can
// free it later. A size of zero or less is reported and gives null.
void* MemoryManager::newStatic(int32_t nbytes) {
  if (nbytes <= 0) {
    Error::handle(CLASS_NAME, L"newStatic", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    return nullptr;
  }
  // Grows while one slot is still free, as the list always has.
  if (num_static_d + 1 >= static_size_d) {
    MemoryManagerBase::reallocate(&static_d, static_size_d, STATIC_GROW);
  }
  void* buffer = std::malloc(static_cast<size_t>(nbytes));
  if (buffer == nullptr) {
    Error::handle(CLASS_NAME, L"newStatic", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
    return nullptr;
  }
  // The pointer is recorded only after malloc succeeds, so a failed allocation leaves the count as
  // it was.
  static_d[num_static_d++] = buffer;
  return buffer;
}

// Multiplies in 64 bits so an overflowing product is caught. For example, 3 × 1000000000 is larger
// than INT32_MAX, so it is reported and 0 is returned, and newStatic then rejects that 0.
int32_t MemoryManager::staticBytes(int32_t count, size_t size) {
  int64_t nbytes = static_cast<int64_t>(count) * static_cast<int64_t>(size);
  if (nbytes > INT32_MAX) {
    Error::handle(CLASS_NAME, L"newStatic", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
    return 0;
  }
  return static_cast<int32_t>(nbytes);
}

bool MemoryManager::deleteStatic(void* buffer) {
  if (buffer == nullptr) {
    return Error::handle(CLASS_NAME, L"deleteStatic", Error::ERR_NULLPTR, FCLIB_UNIT, __LINE__);
  }
  for (int32_t i = 0; i < num_static_d; i++) {
    if (static_d[i] == buffer) {
      // The later entries shift down one place to keep their order, and the slot left free at the
      // end is set to null.
      for (int32_t j = i + 1; j < num_static_d; j++) static_d[j - 1] = static_d[j];
      static_d[--num_static_d] = nullptr;
      std::free(buffer);
      return true;
    }
  }
  // While the program is exiting, a pointer not in the list returns false without raising an
  // error.
  if (Error::isExiting()) return false;
  return Error::handle(CLASS_NAME, L"deleteStatic", Error::ERR_MEM, FCLIB_UNIT, __LINE__);
}

// Frees every recorded buffer and the list itself, leaves an empty list, and increments
// static_generation_d once per release.
bool MemoryManager::releaseStatics() {
  for (int32_t i = 0; i < num_static_d; i++) std::free(static_d[i]);
  std::free(static_d);
  static_d = nullptr;
  static_size_d = 0;
  num_static_d = 0;
  static_generation_d++;
  return true;
}
