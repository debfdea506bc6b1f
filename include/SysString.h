// SysString: the wide-character text type of the whole system.
//
// A NUL-ended buffer of 32-bit wide characters whose capacity grows exactly to
// need (never by a factor). Empty strings without a buffer share one read-only
// NUL character. Conversion from and to 8-bit text goes through SysChar; the
// two casts to plain arrays copy into a process-wide ring of scratch buffers, so
// their results are for immediate use as call arguments only.
#pragma once

#include <cstdint>
#include <cstdio>

#include "Integral.h"
#include "SysChar.h"

class SysString {
 public:
  static const SysString CLASS_NAME;
  static constexpr wchar_t NULL_STRING[1] = {L'\0'};
  static inline Integral::DEBUG debug_level_d = Integral::NONE;

  static constexpr int32_t ERR = 1300;
  // The limit of 8-bit text decoded by the byte constructor.
  static constexpr int32_t DEF_DECODE_MAX = 8192;

  // ---- storage, construction and byte conversion ----
  SysString(const SysString& other);
  SysString(const wchar_t* text);
  SysString(const unsigned char* text, SysChar::ENCODE encoding = SysChar::ASCII);
  explicit SysString(int32_t capacity = 0);
  ~SysString();

  SysString& operator=(const SysString& other) {
    assign(other);
    return *this;
  }

  bool allocateMem();
  bool freeMem();
  bool growMem(int32_t capacity);
  bool setCapacity(int32_t capacity) {
    return capacity > capacity_d ? growMem(capacity) : true;
  }
  bool clear(Integral::CMODE cmode = Integral::RESET);
  int32_t memSize() const { return (capacity_d + 1) * 4 + 8; }

  bool assign(const SysString& other);
  bool assign(const wchar_t* text);
  bool assign(const unsigned char* text, int32_t max, SysChar::ENCODE encoding = SysChar::ASCII);

  bool swap(SysString& other);

  bool concat(const SysString& other);
  bool concat(const wchar_t* text);
  bool concat(wchar_t c);
  bool concat(const SysString& first, const SysString& second);

  int32_t getBuffer(wchar_t* buffer, int32_t size) const;
  int32_t getBuffer(unsigned char* buffer, int32_t size,
                    SysChar::ENCODE encoding = SysChar::ASCII) const;

  operator wchar_t*() const;
  operator unsigned char*() const;

  static SysString& getEmptyString();

  int32_t length() const { return static_cast<int32_t>(vakt_wcslen(value_d)); }
  int32_t getCapacity() const { return capacity_d; }

  // ---- thin wrappers over the wide-character functions ----
  static size_t vakt_wcslen(const wchar_t* text);
  static wchar_t* vakt_wcsstr(const wchar_t* text, const wchar_t* pattern);
  static wchar_t* vakt_wcstok(wchar_t* text, const wchar_t* delimiters, wchar_t** save);
  // Stream forms: streams are byte-oriented, byte b is character b; a
  // character above 0xFF cannot be written (WEOF / -1).
  static int32_t vakt_fputws(const wchar_t* text, FILE* stream);
  static wchar_t* vakt_fgetws(wchar_t* buffer, int size, FILE* stream);
  static int32_t vakt_fputwc(int32_t c, FILE* stream);
  static int32_t vakt_fgetwc(FILE* stream);

  // ---- numbers, booleans and enumeration names as text ----

  // ---- search, edit, tokens, comparison, case and debug text ----

  // The wide text itself, for read-only use (always NUL-ended).
  const wchar_t* getValue() const { return value_d; }

 private:
  friend class File;  // reads lines straight into the buffer

  wchar_t* value_d;
  int32_t capacity_d;

  static wchar_t* nullString() { return const_cast<wchar_t*>(NULL_STRING); }
  bool usesEmptyBuffer() const { return value_d == NULL_STRING; }
  // Takes a new owned buffer of exactly n characters, dropping the text.
  void replaceBuffer(int32_t n);
  // Bytes of the cast ring for a text of this length; shared by both casts.
  static unsigned char* castSlot(int32_t need, bool wide);
};

// The constants of the SysString / SysChar / Integral core, in one place so
// that each is built before any later static that uses it.
inline const SysString SysString::CLASS_NAME{L"SysString"};
inline const SysString SysChar::CLASS_NAME{L"SysChar"};
inline const SysString Integral::CLASS_NAME{L"Integral"};
