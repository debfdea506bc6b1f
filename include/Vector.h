// Vector: the growable array of value-class items.
//
// An element array with a length (the elements in use) and a capacity (the
// elements allocated). The capacity is always exactly the number last asked
// for: there is no growth factor, so growing one element at a time copies
// the whole array each time, and callers that know their size set the
// capacity first. Every allocated element is a live item, also those at and
// above the length: shrinking the length keeps them, and growing it within
// the capacity shows them again. The element array comes from the item
// class's array new (its pool's block calls); a vector made with new takes a
// slot of its own instance's pool. Every failure is fatal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "DstrBase.h"
#include "Error.h"
#include "Integral.h"
#include "SysString.h"

template <typename T>
class Vector : public DstrBase {
 public:
  static constexpr const wchar_t* CLASS_NAME = L"Vector";
  static constexpr int32_t ERR = 40900;

  static constinit inline Pool<Vector> mgr_d{};

  // A vector of `length` new elements and exactly that capacity.
  explicit Vector(int32_t length = 0) {
    if (!setLength(length, true)) {
      Error::handle(name(), L"default constructor", Error::ERR_NOMEM, __FILE__, __LINE__);
    }
  }
  Vector(const Vector& other) : Vector() { assign(other); }
  Vector& operator=(const Vector& other) {
    assign(other);
    return *this;
  }
  ~Vector() { clear(Integral::RELEASE); }

  static const SysString& name() { return instanceName<Vector, T>(); }
  static void* operator new(size_t size) { return mgr_d.get(size); }
  static void operator delete(void* ptr) { mgr_d.release(ptr); }

  int32_t length() const { return length_d; }
  int32_t getCapacity() const { return capacity_d; }

  // Sets the capacity to exactly n: a new array of n new elements, into
  // which elements 0 to length - 1 are copied when preserve is set (with
  // preserve false every element is new while the length stays). n equal
  // to the capacity changes nothing; n below the length is fatal 52.
  bool setCapacity(int32_t n, bool preserve) {
    if (n < 0) return Error::handle(name(), L"setCapacity", Error::ERR_ARG, __FILE__, __LINE__);
    if (n == capacity_d) return true;
    if (n < length_d) {
      return Error::handle(name(), L"setCapacity", Error::ERR_ARG, __FILE__, __LINE__);
    }
    T* array = nullptr;
    if (n > 0) {
      // The item class's array new; a pooled one returns null when the heap
      // cannot supply the block.
      array = new T[static_cast<size_t>(n)];
      if (array == nullptr) {
        return Error::handle(name(), L"setCapacity", Error::ERR_NOMEM, __FILE__, __LINE__);
      }
      if (preserve) {
        for (int32_t i = 0; i < length_d; i++) array[i].assign(v_d[i]);
      }
    }
    delete[] v_d;
    v_d = array;
    capacity_d = n;
    return true;
  }

  // Sets the length; a length above the capacity grows the capacity to
  // exactly that length (keeping the elements when preserve is set). No
  // element is made, reset or destroyed otherwise.
  bool setLength(int32_t n, bool preserve) {
    if (n < 0) return Error::handle(name(), L"setLength", Error::ERR_ARG, __FILE__, __LINE__);
    if (n > capacity_d && !setCapacity(n, preserve)) {
      return Error::handle(name(), L"setLength", Error::ERR_NOMEM, __FILE__, __LINE__);
    }
    length_d = n;
    return true;
  }

  // Element i, 0 <= i < length; any other index is fatal 65.
  T& operator()(int32_t i) { return const_cast<T&>(std::as_const(*this)(i)); }
  const T& operator()(int32_t i) const {
    if (i < 0 || i >= length_d) [[unlikely]]
      return outOfBounds();
    return v_d[i];
  }

  // Appends a copy of the item; a full vector grows by exactly one. An item
  // taken from this vector is copied aside before the array is replaced.
  bool concat(const T& item) {
    if (holds(&item)) {
      T copy;
      copy.assign(item);
      return concat(copy);
    }
    if (!setLength(length_d + 1, true)) {
      return Error::handle(name(), L"concat", Error::ERR_NOMEM, __FILE__, __LINE__);
    }
    v_d[length_d - 1].assign(item);
    return true;
  }

  // The index of the first element equal to the item at or after start, -1
  // when there is none. A start of -1, below it, or at or beyond the length
  // searches from 0; the search does not wrap around.
  int32_t first(const T& item, int32_t start = -1) const {
    if (start < 0 || start >= length_d) start = 0;
    for (int32_t i = start; i < length_d; i++) {
      if (v_d[i].eq(item)) return i;
    }
    return -1;
  }

  // Makes this vector a copy of v: the capacity grows to exactly v's length
  // when it is smaller (without keeping the old elements), else it stays.
  bool assign(const Vector& v) {
    if (&v == this) return true;
    if (!setLength(v.length_d, false)) {
      return Error::handle(name(), L"assign", Error::ERR_NOMEM, __FILE__, __LINE__);
    }
    for (int32_t i = 0; i < length_d; i++) v_d[i].assign(v.v_d[i]);
    return true;
  }

  // The same length and equal elements position by position.
  bool eq(const Vector& v) const {
    if (length_d != v.length_d) return false;
    for (int32_t i = 0; i < length_d; i++) {
      if (!v_d[i].eq(v.v_d[i])) return false;
    }
    return true;
  }

  // RETAIN clears the elements in use in place; RESET sets the length to 0
  // and keeps the elements and the memory; RELEASE frees the array; FREE
  // clears the elements in use with FREE, then frees the array. Any other
  // mode does nothing. Always true.
  bool clear(Integral::CMODE cmode = Integral::RESET) {
    if (cmode == Integral::RETAIN || cmode == Integral::FREE) {
      for (int32_t i = 0; i < length_d; i++) v_d[i].clear(cmode);
    }
    if (cmode == Integral::RESET) {
      setLength(0, true);
    } else if (cmode == Integral::RELEASE || cmode == Integral::FREE) {
      length_d = 0;
      setCapacity(0, true);
    }
    return true;
  }

 private:
  friend struct ContainerTestAccess;  // reads the element array in tests

  T* v_d = nullptr;
  int32_t length_d = 0;
  int32_t capacity_d = 0;

  // Fatal 65; when fatal reports do not end the process, the caller gets a
  // spare element rather than memory outside the array.
  const T& outOfBounds() const {
    Error::handle(name(), L"operator()", Error::ERR_BOUNDS, __FILE__, __LINE__);
    static T& spare = *new T;
    return spare;
  }

  bool holds(const T* item) const {
    std::less<const T*> before;
    return !before(item, v_d) && before(item, v_d + capacity_d);
  }
};
