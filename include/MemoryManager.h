// MemoryManager: per-class pools and the process-wide list of static buffers.
//
// Stand-in until the pools arrive: only the static-buffer registry.
#pragma once

#include <cstdint>

#include "SysString.h"

class MemoryManager {
 public:
  static const SysString CLASS_NAME;

  // Long-lived scratch buffers, freed all together by releaseStatics().
  static void* newStatic(int32_t nbytes);
  static bool deleteStatic(void* buffer);
  static bool releaseStatics();

  // Incremented by every releaseStatics(): an owner of a static buffer that
  // remembers the generation it took it in knows when to build it again.
  static uint32_t staticGeneration() { return static_generation_d; }

 private:
  static inline void** static_d = nullptr;
  static inline int32_t static_size_d = 0;
  static inline int32_t num_static_d = 0;
  static inline uint32_t static_generation_d = 0;
};

inline const SysString MemoryManager::CLASS_NAME{L"MemoryManager"};
