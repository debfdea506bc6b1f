// MVector: storage and lifecycle (construction, capacity, length, clearing,
// filling with one value) and the debug dump.
#include "MVector.h"

#include "Console.h"
#include "DebugLine.h"
#include "File.h"

template <typename TScalar, typename TIntegral>
MVector<TScalar, TIntegral>::MVector(int32_t length) {
  if (!setLength(length, false)) {
    Error::handle(CLASS_NAME, L"constructor", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
  }
}

template <typename TScalar, typename TIntegral>
MVector<TScalar, TIntegral>::~MVector() {
  releaseArray();
}

template <typename TScalar, typename TIntegral>
TScalar* MVector<TScalar, TIntegral>::newArray(int32_t capacity) {
  // The pool's block calls count bytes in 32 bits.
  if (static_cast<uint64_t>(capacity) * sizeof(TScalar) > static_cast<uint64_t>(INT32_MAX)) {
    return nullptr;
  }
  return static_cast<TScalar*>(
      TScalar::mgr_d.getBlock(static_cast<int32_t>(capacity * sizeof(TScalar))));
}

template <typename TScalar, typename TIntegral>
void MVector<TScalar, TIntegral>::releaseArray() {
  if (v_d != nullptr) TScalar::mgr_d.releaseBlock(v_d);
  v_d = nullptr;
  length_d = 0;
  capacity_d = 0;
}

template <typename TScalar, typename TIntegral>
bool MVector<TScalar, TIntegral>::reallocate(int32_t capacity, int32_t keep, bool zero) {
  TScalar* fresh = newArray(capacity);
  if (fresh == nullptr) {
    return Error::handle(CLASS_NAME, L"setCapacity", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
  }
  for (int32_t i = 0; i < keep; i++) ::new (static_cast<void*>(fresh + i)) TScalar(v_d[i]);
  if (zero) {
    for (int32_t i = keep; i < capacity; i++) ::new (static_cast<void*>(fresh + i)) TScalar();
  }
  if (v_d != nullptr) TScalar::mgr_d.releaseBlock(v_d);
  v_d = fresh;
  capacity_d = capacity;
  return true;
}

template <typename TScalar, typename TIntegral>
bool MVector<TScalar, TIntegral>::setCapacity(int32_t capacity, bool preserve) {
  if (capacity < 0) {
    return Error::handle(CLASS_NAME, L"setCapacity", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  // The current capacity always succeeds, before the test against the length.
  if (capacity == capacity_d) return true;
  const int32_t length = length_d;
  if (capacity < length) {
    return Error::handle(CLASS_NAME, L"setCapacity", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  if (capacity == 0) {
    releaseArray();
    return true;
  }
  return reallocate(capacity, preserve ? length : 0, true);
}

template <typename TScalar, typename TIntegral>
bool MVector<TScalar, TIntegral>::setLength(int32_t length, bool preserve) {
  if (length < 0) {
    return Error::handle(CLASS_NAME, L"setLength", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  const int32_t old = length_d;
  if (length > old) {
    if (length > capacity_d) {
      // A new array comes zeroed beyond the elements it keeps.
      if (!setCapacity(length, preserve)) {
        return Error::handle(CLASS_NAME, L"setLength", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
      }
    } else {
      for (int32_t i = old; i < length; i++) put(i, DEF_VALUE);
    }
  }
  length_d = length;
  return true;
}

template <typename TScalar, typename TIntegral>
bool MVector<TScalar, TIntegral>::setLengthForOverwrite(int32_t length) {
  if (length < 0) {
    return Error::handle(CLASS_NAME, L"setLength", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  if (length > capacity_d) {
    // Nothing of the old array is kept, so it need not be zeroed or copied.
    length_d = 0;
    if (!reallocate(length, 0, false)) {
      return Error::handle(CLASS_NAME, L"setLength", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
    }
  }
  length_d = length;
  return true;
}

template <typename TScalar, typename TIntegral>
bool MVector<TScalar, TIntegral>::assign(TIntegral value) {
  const int32_t length = length_d;
  for (int32_t i = 0; i < length; i++) put(i, value);
  return true;
}

template <typename TScalar, typename TIntegral>
bool MVector<TScalar, TIntegral>::assign(int32_t length, TIntegral value) {
  if (length < 0) {
    return Error::handle(CLASS_NAME, L"assign", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  if (!setLengthForOverwrite(length)) {
    return Error::handle(CLASS_NAME, L"assign", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
  }
  return assign(value);
}

template <typename TScalar, typename TIntegral>
bool MVector<TScalar, TIntegral>::clear(Integral::CMODE cmode) {
  if (cmode == Integral::RETAIN) return assign(DEF_VALUE);
  if (cmode == Integral::RESET) {
    length_d = 0;
    return true;
  }
  // RELEASE, FREE and every value outside the four give the array back.
  releaseArray();
  return true;
}

template <typename TScalar, typename TIntegral>
bool MVector<TScalar, TIntegral>::debug(const SysString& cname, const wchar_t* message) const {
  DebugLine out(cname, message);
  out.put(L"length_d", static_cast<int32_t>(length_d), SysString::DEF_FMT_LONG);
  out.put(L"capacity_d", static_cast<int32_t>(capacity_d), SysString::DEF_FMT_LONG);

  // The elements follow "v_d = "; a line that the next element would take
  // past the console's usable length is printed first, and the rest goes on
  // a continuation line. A console that does not wrap gives each element a
  // line of its own.
  SysString& line = out.compose(L"v_d", SysString::getEmptyString());
  SysString value;
  const int32_t limit = Console::cons_d.getLineLength();
  const int32_t length = length_d;
  for (int32_t i = 0; i < length; i++) {
    value.assign(static_cast<TIntegral>(v_d[i]), Traits::FORMAT);
    if (limit < 0 || line.length() + value.length() + 3 > limit) {
      Console::put(line);
      line.assign(File::WRAP_POST_INDENT_STR);
      line.concat(L' ');
    }
    line.concat(value);
    if (i < length - 1) line.concat(L", ");
  }
  Console::put(line);
  return true;
}

#define MVECTOR_STORAGE(S, T)                                  \
  template MVector<S, T>::MVector(int32_t);                    \
  template MVector<S, T>::~MVector();                          \
  template bool MVector<S, T>::setCapacity(int32_t, bool);     \
  template bool MVector<S, T>::setLength(int32_t, bool);       \
  template bool MVector<S, T>::setLengthForOverwrite(int32_t); \
  template bool MVector<S, T>::assign(T);                      \
  template bool MVector<S, T>::assign(int32_t, T);             \
  template bool MVector<S, T>::clear(Integral::CMODE);         \
  template bool MVector<S, T>::debug(const SysString&, const wchar_t*) const;
MVECTOR_INSTANCES(MVECTOR_STORAGE)
#undef MVECTOR_STORAGE
