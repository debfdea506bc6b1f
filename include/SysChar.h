// SysChar: one wide character and its conversion from and to bytes.
//
// Every conversion between SysString and 8-bit text goes through SysChar one
// character at a time, in one of three encodings: ASCII (one byte, any value
// 0..255), UTF8 (one byte, below 0x80 only) and UTF16 (two bytes, native order).
#pragma once

#include <cstdint>

#include "Integral.h"

class SysString;

class SysChar {
 public:
  enum ENCODE : int32_t { ASCII = 0, UTF8, UTF16 };

  static const SysString CLASS_NAME;
  static constexpr wchar_t NULLC = L'\0';
  static constexpr wchar_t SPACEC = L' ';
  static constexpr wchar_t TILDE = L'~';
  static constexpr wchar_t DOLLAR = L'$';
  static constexpr wchar_t NEWLINE = L'\n';

  static constexpr int32_t ERR = 1100;
  static constexpr int32_t ERR_NOTASCII = 1101;
  static constexpr int32_t ERR_UTF8 = 1102;
  static constexpr int32_t ERR_UTF16 = 1103;
  static constexpr int32_t ERR_ENCODE = 1104;

  static inline Integral::DEBUG debug_level_d = Integral::NONE;

  constexpr SysChar() = default;
  constexpr SysChar(wchar_t c) : value_d(c) {}

  bool assign(wchar_t c) {
    value_d = c;
    return true;
  }
  bool assign(const SysString& text);
  bool assign(int32_t& nbytes, const unsigned char* bytes, ENCODE encoding);
  bool get(int32_t& nbytes, unsigned char* bytes, ENCODE encoding) const;

  bool clear(Integral::CMODE cmode = Integral::RESET);

  static Integral::COMPARE compare(const SysChar& a, const SysChar& b) {
    return a.value_d > b.value_d    ? Integral::GREATER
           : a.value_d == b.value_d ? Integral::EQUAL
                                    : Integral::LESSER;
  }
  Integral::COMPARE compare(const SysChar& other) const { return compare(*this, other); }

  // Character classes of the "C" locale for 0..127; nothing above is a
  // letter, digit, punctuation or space.
  static constexpr bool isSpace(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }
  static constexpr bool isAlpha(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
  }
  static constexpr bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
  static constexpr bool isUpper(wchar_t c) { return c >= L'A' && c <= L'Z'; }
  static constexpr bool isLower(wchar_t c) { return c >= L'a' && c <= L'z'; }
  static constexpr bool isPunct(wchar_t c) {
    return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) ||
           (c >= 123 && c <= 126);
  }
  static constexpr wchar_t toUpper(wchar_t c) { return isLower(c) ? c - (L'a' - L'A') : c; }
  static constexpr wchar_t toLower(wchar_t c) { return isUpper(c) ? c + (L'a' - L'A') : c; }

  bool isSpace() const { return isSpace(value_d); }
  bool isAlpha() const { return isAlpha(value_d); }

  bool debug(const wchar_t* message) const;

  constexpr operator wchar_t() const { return value_d; }

  wchar_t value_d = NULLC;
};

#include "SysString.h"
