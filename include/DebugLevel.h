// DebugLevel: a debug level as a value object, named on the command line.
//
// Holds one Integral::DEBUG. Its name map turns the level names "none",
// "brief", "detailed" and "all" (any case) into the levels 0 to 3; a name the
// map does not hold gives -1 after the map's warning.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Integral.h"
#include "MemoryManager.h"
#include "NameMap.h"
#include "String.h"

class DebugLevel {
 public:
  static const String CLASS_NAME;
  static const String DEF_PARAM;
  static const NameMap LEVEL_MAP;
  static MemoryManager mgr_d;

  static constexpr int32_t ERR = 45500;

  DebugLevel(Integral::DEBUG level = Integral::NONE) : level_d(level) {}
  DebugLevel(const DebugLevel& other) = default;
  ~DebugLevel() = default;
  DebugLevel& operator=(const DebugLevel& other) = default;

  static void* operator new(size_t size) { return mgr_d.getObject(size, CLASS_NAME); }
  static void operator delete(void* ptr) { mgr_d.release(ptr); }

  static const String& name() { return CLASS_NAME; }

  operator Integral::DEBUG() const { return level_d; }
  Integral::DEBUG getLevel() const { return level_d; }
  bool setLevel(Integral::DEBUG level) {
    level_d = level;
    return true;
  }

  bool assign(const DebugLevel& other) { return setLevel(other.level_d); }
  // The level of a name through LEVEL_MAP; false, and the level -1, when
  // the map does not hold it.
  bool assign(const SysString& level_name);

  bool clear(Integral::CMODE = Integral::RESET) { return setLevel(Integral::NONE); }
  bool eq(const DebugLevel& other) const { return level_d == other.level_d; }

 private:
  Integral::DEBUG level_d;
};

inline const String DebugLevel::CLASS_NAME{L"DebugLevel"};
inline const String DebugLevel::DEF_PARAM{L"debug_level"};
inline const NameMap DebugLevel::LEVEL_MAP{L"NONE, BRIEF, DETAILED, ALL", L','};
inline MemoryManager DebugLevel::mgr_d{sizeof(DebugLevel), DebugLevel::CLASS_NAME,
                                       MemoryManager::DEF_GROW};
