// Double: the pooled object form of one double-precision real value.
//
// All value behaviour is that of MScalar<double, double>; Double adds its name, its
// pool of Double-sized slots and a debug line under its own name.
#pragma once

#include <cstdint>

#include "MScalarClass.h"
#include "MemoryManager.h"
#include "SysString.h"

class Double : public MScalarClass<Double, double> {
 public:
  static const SysString CLASS_NAME;
  static MemoryManager mgr_d;

  using MScalarClass::MScalarClass;
  using MScalarClass::operator=;

  bool debug(const wchar_t* message) const;
};

inline const SysString Double::CLASS_NAME{L"Double"};
inline MemoryManager Double::mgr_d{sizeof(Double), Double::CLASS_NAME, MemoryManager::DEF_GROW};

extern template class MScalarClass<Double, double>;
