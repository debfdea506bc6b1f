// Llong: the pooled object form of one signed 64-bit value.
//
// All value behaviour is that of MScalar<int64_t, int64_t>; Llong adds its name, its
// pool of Llong-sized slots and a debug line under its own name.
#pragma once

#include <cstdint>

#include "MScalarClass.h"
#include "MemoryManager.h"
#include "SysString.h"

class Llong : public MScalarClass<Llong, int64_t> {
 public:
  static const SysString CLASS_NAME;
  static MemoryManager mgr_d;

  using MScalarClass::MScalarClass;
  using MScalarClass::operator=;

  bool debug(const wchar_t* message) const;
};

inline const SysString Llong::CLASS_NAME{L"Llong"};
inline MemoryManager Llong::mgr_d{sizeof(Llong), Llong::CLASS_NAME, MemoryManager::DEF_GROW};

extern template class MScalarClass<Llong, int64_t>;
