// MScalarClass: what each of the nine named scalar classes adds to its
// MScalar instance: construction from the element type, assignment of an
// element value, its own name, pool and debug line.
//
// A class X over element type T derives from MScalarClass<X, T>, defines its
// CLASS_NAME and pool mgr_d and declares debug; everything else is here once.
// Single objects made with new take one slot of X's pool; arrays (the element
// arrays of vectors) go through the pool's block calls, and a failed block
// reaches the caller as a null pointer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "MScalar.h"
#include "MemoryManager.h"

template <typename TClass, typename TIntegral>
class MScalarClass : public MScalar<TIntegral, TIntegral> {
 public:
  using Base = MScalar<TIntegral, TIntegral>;

  MScalarClass(TIntegral value = Base::DEF_VALUE) { this->value_d = value; }
  MScalarClass(const MScalarClass& other) : Base() {
    this->template assign<TIntegral>(other.value_d);
  }
  MScalarClass& operator=(const MScalarClass& other) = default;
  ~MScalarClass() = default;

  TClass& operator=(TIntegral value) {
    this->value_d = value;
    return static_cast<TClass&>(*this);
  }

  static const SysString& name() { return TClass::CLASS_NAME; }

  static void* operator new(size_t size) {
    return TClass::mgr_d.getObject(size, TClass::CLASS_NAME);
  }
  static void operator delete(void* ptr) { TClass::mgr_d.release(ptr); }
  static void* operator new[](size_t size) noexcept { return TClass::mgr_d.getArray(size); }
  static void operator delete[](void* ptr) { TClass::mgr_d.releaseBlock(ptr); }
};
