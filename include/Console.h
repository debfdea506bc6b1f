// Console: the process-wide output channel on standard output.
//
// Stand-in until the full console (redirection stack, wrapping) arrives:
// writes each text to standard output, adds a missing final newline, flushes.
#pragma once

#include "SysString.h"

class Console {
 public:
  static const SysString CLASS_NAME;

  Console() = delete;

  static bool put(const SysString& text);
  static bool put(const wchar_t* text) { return put(SysString(text)); }
  static bool broadcast(const SysString& text);
  static bool closeStack();
};

inline const SysString Console::CLASS_NAME{L"Console"};
