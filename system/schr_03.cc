// SysChar: conversion from and to bytes, clear.
#include "SysChar.h"

#include "Console.h"
#include "Error.h"

bool SysChar::assign(const SysString& text) {
  // Only a one-character string is accepted; anything else returns false without an Error report,
  // with a console note above BRIEF.
  if (text.length() != 1) {
    if (debug_level_d > Integral::BRIEF) {
      Console::put(L"SysChar::assign: assignment from multi-char string");
    }
    return false;
  }
  value_d = text.getValue()[0];
  return true;
}

bool SysChar::assign(int32_t& nbytes, const unsigned char* bytes, ENCODE encoding) {
  switch (encoding) {
    case ASCII:
      // bytes must hold at least the number of bytes the encoding reads; nbytes is set only on
      // success.
      value_d = bytes[0];
      nbytes = 1;
      return true;
    case UTF8:
      // Only single-byte UTF8 is decoded. A lead byte of 0x80 or more gives a warning and leaves
      // value_d unchanged.
      if (bytes[0] >= 0x80) {
        return Error::handle(CLASS_NAME, L"assign", ERR_UTF8, FCLIB_UNIT, __LINE__, Error::WARNING);
      }
      value_d = bytes[0];
      nbytes = 1;
      return true;
    case UTF16: {
      uint16_t unit;
      // The copy reads the two bytes in host byte order and needs no alignment.
      __builtin_memcpy(&unit, bytes, sizeof(unit));
      value_d = unit;
      nbytes = 2;
      return true;
    }
  }
  // Only an encoding value outside the three cases reaches this point.
  return Error::handle(CLASS_NAME, L"assign", ERR_ENCODE, FCLIB_UNIT, __LINE__, Error::WARNING);
}

bool SysChar::get(int32_t& nbytes, unsigned char* bytes, ENCODE encoding) const {
  switch (encoding) {
    case ASCII:
      // Only the low byte is kept, so the character 0x141 is written as 0x41.
      bytes[0] = static_cast<unsigned char>(value_d);
      nbytes = 1;
      return true;
    case UTF8:
      // The whole character is tested: only 0..0x7F fit in one byte.
      if (static_cast<uint32_t>(value_d) >= 0x80) {
        return Error::handle(CLASS_NAME, L"get", ERR_UTF8, FCLIB_UNIT, __LINE__, Error::WARNING);
      }
      bytes[0] = static_cast<unsigned char>(value_d);
      nbytes = 1;
      return true;
    case UTF16: {
      // The character is cut to 16 bits and written in host byte order.
      uint16_t unit = static_cast<uint16_t>(value_d);
      __builtin_memcpy(bytes, &unit, sizeof(unit));
      nbytes = 2;
      return true;
    }
  }
  return Error::handle(CLASS_NAME, L"get", ERR_ENCODE, FCLIB_UNIT, __LINE__, Error::WARNING);
}

bool SysChar::clear(Integral::CMODE cmode) {
  // Any mode from RETAIN to FREE resets the value to NULLC; modes outside that range are refused.
  if (cmode < Integral::RETAIN || cmode > Integral::FREE) {
    return Error::handle(CLASS_NAME, L"clear", Error::ERR_CMODE, FCLIB_UNIT, __LINE__);
  }
  value_d = NULLC;
  return true;
}
