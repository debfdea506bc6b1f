// Float: the pooled object form of one single-precision real value.
//
// All value behaviour is that of MScalar<float, float>; Float adds its name, its
// pool of Float-sized slots and a debug line under its own name.
#pragma once

#include <cstdint>

#include "MScalarClass.h"
#include "MemoryManager.h"
#include "SysString.h"

class Float : public MScalarClass<Float, float> {
 public:
  static const SysString CLASS_NAME;
  static MemoryManager mgr_d;

  using MScalarClass::MScalarClass;
  using MScalarClass::operator=;

  bool debug(const wchar_t* message) const;
};

inline const SysString Float::CLASS_NAME{L"Float"};
inline MemoryManager Float::mgr_d{sizeof(Float), Float::CLASS_NAME, MemoryManager::DEF_GROW};

extern template class MScalarClass<Float, float>;
