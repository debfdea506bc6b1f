// String: the value-class form of SysString.
//
// All text operations are SysString's; String adds the common object
// interface: a class name, single objects and arrays from its own pool, a
// debug line under its own name and reading from object files. It adds no
// data, so a String is usable wherever a SysString is expected.
//
// Reading: `read` finds an object by name and tag and reads it whole under
// DEF_PARAM; `readData` reads from where the object file stands. A binary
// object holds a 32-bit length and that many bytes, read as one line; a text
// object holds the text as a parameter value (or, without a parameter name,
// as the whole object), where a value of exactly ";" is the empty text. A
// failed read is a plain false; only the object file and the parser report.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Integral.h"
#include "MemoryManager.h"
#include "SysString.h"

class Sof;

class String : public SysString {
 public:
  static const String CLASS_NAME;
  static const String DEF_PARAM;
  static const String EMPTY;
  static MemoryManager mgr_d;

  explicit String(int32_t capacity = 0) : SysString(capacity) {}
  String(const String& other) : SysString(other) {}
  String(const SysString& other) : SysString(other) {}
  String(const wchar_t* text) : SysString(text) {}
  ~String() = default;

  String& operator=(const String& other) {
    assign(other);
    return *this;
  }
  String& operator=(const SysString& other) {
    assign(other);
    return *this;
  }

  static void* operator new(size_t size) { return mgr_d.getObject(size, CLASS_NAME); }
  static void operator delete(void* ptr) { mgr_d.release(ptr); }
  static void* operator new[](size_t size) noexcept { return mgr_d.getArray(size); }
  static void operator delete[](void* ptr) { mgr_d.releaseBlock(ptr); }

  static const String& name() { return CLASS_NAME; }
  // One shared empty String, the same object on every call.
  static String& getEmptyString();

  // "<String::message> value_d = (capacity >= length) "text"".
  bool debug(const wchar_t* message) const;

  bool read(Sof& sof, int32_t tag, const String& name);
  bool readData(Sof& sof, const String& pname, int32_t size, bool param, bool nested);
};

inline const String String::CLASS_NAME{L"String"};
inline const String String::DEF_PARAM{L"value"};
inline const String String::EMPTY{L""};
inline MemoryManager String::mgr_d{sizeof(String), String::CLASS_NAME, MemoryManager::DEF_GROW};
