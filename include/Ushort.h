// Ushort: the pooled object form of one unsigned 16-bit value.
//
// All value behaviour is that of MScalar<uint16_t, uint16_t>; Ushort adds its name, its
// pool of Ushort-sized slots and a debug line under its own name.
#pragma once

#include <cstdint>

#include "MScalarClass.h"
#include "MemoryManager.h"
#include "SysString.h"

class Ushort : public MScalarClass<Ushort, uint16_t> {
 public:
  static const SysString CLASS_NAME;
  static MemoryManager mgr_d;

  using MScalarClass::MScalarClass;
  using MScalarClass::operator=;

  bool debug(const wchar_t* message) const;
};

inline const SysString Ushort::CLASS_NAME{L"Ushort"};
inline MemoryManager Ushort::mgr_d{sizeof(Ushort), Ushort::CLASS_NAME, MemoryManager::DEF_GROW};

extern template class MScalarClass<Ushort, uint16_t>;
