// Ulong: the pooled object form of one unsigned 32-bit value.
//
// All value behaviour is that of MScalar<uint32_t, uint32_t>; Ulong adds its name, its
// pool of Ulong-sized slots and a debug line under its own name.
#pragma once

#include <cstdint>

#include "MScalarClass.h"
#include "MemoryManager.h"
#include "SysString.h"

class Ulong : public MScalarClass<Ulong, uint32_t> {
 public:
  static const SysString CLASS_NAME;
  static MemoryManager mgr_d;

  using MScalarClass::MScalarClass;
  using MScalarClass::operator=;

  bool debug(const wchar_t* message) const;
};

inline const SysString Ulong::CLASS_NAME{L"Ulong"};
inline MemoryManager Ulong::mgr_d{sizeof(Ulong), Ulong::CLASS_NAME, MemoryManager::DEF_GROW};

extern template class MScalarClass<Ulong, uint32_t>;
