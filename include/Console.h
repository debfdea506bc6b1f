// Console: the process-wide output channel, standard output by default.
//
// Every report, debug line and notice of the system goes through Console::put.
// The current console is a File; it can be redirected to a named file or to
// another standard stream, and the consoles it replaced wait on a stack (at
// most 31) until the redirection is closed. Output through the console gets a
// final newline when it lacks one and, from the first put on, wraps at 79
// columns by the rules of File::put.
#pragma once

#include <cstdint>

#include "Error.h"
#include "File.h"
#include "Integral.h"
#include "SysString.h"

class Console {
 public:
  static constexpr int32_t ERR = 1400;
  static constexpr int32_t ERR_TOOMANY = 1401;
  // The wrap width of every console file.
  static constexpr int32_t DEF_LINE_WRAP = 79;
  static constexpr int32_t STACK_SIZE = 32;

  static const SysString CLASS_NAME;

  // The current console and the consoles saved by redirections, bottom first.
  static File cons_d;
  static File stack_d[STACK_SIZE];
  static inline int32_t size_d = 0;
  static inline int32_t stack_size_d = STACK_SIZE;
  static inline bool initialized_wrap_d = false;
  static inline Integral::DEBUG debug_level_d = Integral::NONE;

  Console() = delete;

  static bool put(const SysString& text);
  // Gives the console its wrap width on first use, while no redirection is
  // active; put does this before its first output.
  static void initWrap() {
    if (size_d == 0 && !initialized_wrap_d) {
      cons_d.setLineWrap(DEF_LINE_WRAP);
      initialized_wrap_d = true;
    }
  }
  static bool put(const wchar_t* text) { return put(SysString(text)); }
  static bool broadcast(const SysString& text);
  static bool broadcast(const wchar_t* text) { return broadcast(SysString(text)); }

  static bool open(const SysString& name, File::MODE mode);
  static bool open(const wchar_t* name, File::MODE mode) { return open(SysString(name), mode); }
  static bool open(File::STREAM stream);
  static bool close();
  static bool closeStack();

  static bool push(File& file);
  static bool pop(File& file);

 private:
  // Takes over an opened file as the new console.
  static bool redirect(File& file);
};

inline const SysString Console::CLASS_NAME{L"Console"};
// Built after the class name and destroyed before it: the stack from its last
// entry to its first, then the console. Error.h comes first, so the report
// texts outlive a console file still open at exit.
inline File Console::cons_d{File::OUT};
inline File Console::stack_d[Console::STACK_SIZE];
