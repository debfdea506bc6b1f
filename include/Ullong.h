// Ullong: the pooled object form of one unsigned 64-bit value.
//
// All value behaviour is that of MScalar<uint64_t, uint64_t>; Ullong adds its name, its
// pool of Ullong-sized slots and a debug line under its own name.
#pragma once

#include <cstdint>

#include "MScalarClass.h"
#include "MemoryManager.h"
#include "SysString.h"

class Ullong : public MScalarClass<Ullong, uint64_t> {
 public:
  static const SysString CLASS_NAME;
  static MemoryManager mgr_d;

  using MScalarClass::MScalarClass;
  using MScalarClass::operator=;

  bool debug(const wchar_t* message) const;
};

inline const SysString Ullong::CLASS_NAME{L"Ullong"};
inline MemoryManager Ullong::mgr_d{sizeof(Ullong), Ullong::CLASS_NAME, MemoryManager::DEF_GROW};

extern template class MScalarClass<Ullong, uint64_t>;
