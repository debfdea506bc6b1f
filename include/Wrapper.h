// Wrapper: a class made into a container item.
//
// Derives from a class that lacks the container-item interface and adds the
// missing parts: the class name, the pool, and clear, which the wrapped class
// cannot do and so refuses (fatal 42101). Every operation of the wrapped
// class is inherited unchanged. The shell keeps its open list files as
// Wrapper<Sof> objects, held by pointer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DstrBase.h"
#include "Error.h"
#include "Integral.h"

template <typename T>
class Wrapper : public T {
 public:
  static constexpr const wchar_t* CLASS_NAME = L"Wrapper";
  static constexpr int32_t ERR_UNDEF = 42101;

  static constinit inline DstrBase::Pool<Wrapper> mgr_d{};

  Wrapper() = default;
  ~Wrapper() = default;

  static const auto& name() { return DstrBase::instanceName<Wrapper>(); }
  static void* operator new(size_t size) { return mgr_d.get(size); }
  static void operator delete(void* ptr) { mgr_d.release(ptr); }

  bool clear(Integral::CMODE) { return undefined(L"clear", FCLIB_UNIT, __LINE__); }

 protected:
  // Fatal 42101 under the wrapper's name.
  static bool undefined(const wchar_t* method, const char* file, int32_t line) {
    return Error::handle(name(), method, ERR_UNDEF, file, line);
  }
};
