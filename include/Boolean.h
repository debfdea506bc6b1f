// Boolean: the object form of a truth value.
//
// A pooled value class holding one bool, false when new: the command line's
// flags, the elements of Vector<Boolean> and the flag of a file-list entry.
// It reads itself from object files (a byte in binary ones, "true" or "false"
// in text ones) and never reports a failed read: every failure is a plain
// false and leaves the value as it was.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Integral.h"
#include "MemoryManager.h"
#include "String.h"

class Sof;

class Boolean {
 public:
  static const String CLASS_NAME;
  static const String DEF_PARAM;
  static MemoryManager mgr_d;
  static inline Integral::DEBUG debug_level_d = Integral::NONE;

  Boolean() = default;
  explicit Boolean(bool value) : value_d(value) {}
  Boolean(const Boolean& other) = default;
  ~Boolean() = default;
  Boolean& operator=(const Boolean& other) = default;

  operator bool() const { return value_d; }

  bool assign(const Boolean& other) {
    value_d = other.value_d;
    return true;
  }
  bool assign(bool value) {
    value_d = value;
    return true;
  }
  // Every mode, also one outside the four, resets the value.
  bool clear(Integral::CMODE = Integral::RESET) {
    value_d = false;
    return true;
  }

  static const String& name() { return CLASS_NAME; }

  static void* operator new(size_t size) { return mgr_d.getObject(size, CLASS_NAME); }
  static void operator delete(void* ptr) { mgr_d.release(ptr); }
  static void* operator new[](size_t size) noexcept { return mgr_d.getArray(size); }
  static void operator delete[](void* ptr) { mgr_d.releaseBlock(ptr); }

  bool read(Sof& sof, int32_t tag, const String& name);
  bool readData(Sof& sof, const String& pname, int32_t size, bool param, bool nested);

 private:
  bool value_d = false;
};

inline const String Boolean::CLASS_NAME{L"Boolean"};
inline const String Boolean::DEF_PARAM{L"value"};
inline MemoryManager Boolean::mgr_d{sizeof(Boolean), Boolean::CLASS_NAME, MemoryManager::DEF_GROW};
