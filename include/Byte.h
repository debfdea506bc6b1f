// Byte: the pooled object form of one unsigned 8-bit value (0 to 255).
//
// All value behaviour is that of MScalar<uint8_t, uint8_t>; Byte adds its name, its
// pool of Byte-sized slots and a debug line under its own name.
#pragma once

#include <cstdint>

#include "MScalarClass.h"
#include "MemoryManager.h"
#include "SysString.h"

class Byte : public MScalarClass<Byte, uint8_t> {
 public:
  static const SysString CLASS_NAME;
  static MemoryManager mgr_d;

  using MScalarClass::MScalarClass;
  using MScalarClass::operator=;

  bool debug(const wchar_t* message) const;
};

inline const SysString Byte::CLASS_NAME{L"Byte"};
inline MemoryManager Byte::mgr_d{sizeof(Byte), Byte::CLASS_NAME, MemoryManager::DEF_GROW};

extern template class MScalarClass<Byte, uint8_t>;
