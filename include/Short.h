// Short: the pooled object form of one signed 16-bit value.
//
// All value behaviour is that of MScalar<int16_t, int16_t>; Short adds its name, its
// pool of Short-sized slots and a debug line under its own name.
#pragma once

#include <cstdint>

#include "MScalarClass.h"
#include "MemoryManager.h"
#include "SysString.h"

class Short : public MScalarClass<Short, int16_t> {
 public:
  static const SysString CLASS_NAME;
  static MemoryManager mgr_d;

  using MScalarClass::MScalarClass;
  using MScalarClass::operator=;

  bool debug(const wchar_t* message) const;
};

inline const SysString Short::CLASS_NAME{L"Short"};
inline MemoryManager Short::mgr_d{sizeof(Short), Short::CLASS_NAME, MemoryManager::DEF_GROW};

extern template class MScalarClass<Short, int16_t>;
