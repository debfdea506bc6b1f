// Long: the pooled object form of one signed 32-bit value.
//
// All value behaviour is that of MScalar<int32_t, int32_t>; Long adds its name, its
// pool of Long-sized slots and a debug line under its own name.
#pragma once

#include <cstdint>

#include "MScalarClass.h"
#include "MemoryManager.h"
#include "SysString.h"

class Long : public MScalarClass<Long, int32_t> {
 public:
  static const SysString CLASS_NAME;
  static MemoryManager mgr_d;

  using MScalarClass::MScalarClass;
  using MScalarClass::operator=;

  bool debug(const wchar_t* message) const;
};

inline const SysString Long::CLASS_NAME{L"Long"};
inline MemoryManager Long::mgr_d{sizeof(Long), Long::CLASS_NAME, MemoryManager::DEF_GROW};

extern template class MScalarClass<Long, int32_t>;
