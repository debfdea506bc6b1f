// Error: the one error table and the one way of reporting a failure.
//
// A failing operation calls Error::handle with its class, method, code, source
// unit (FCLIB_UNIT at the call site) and line, an exit level and an optional
// extra text. The report line goes
// to the console; a warning returns false, a fatal report ends the process
// through Error::exit after closing object files, removing temporary files and
// closing console redirections.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Integral.h"
#include "SysString.h"

class Error {
 public:
  enum EXIT : int32_t { FATAL = 1, WARNING = 2 };

  // General codes shared by every class.
  static constexpr int32_t ERR_NOFILE = 0;
  static constexpr int32_t ERR_IO = 1;
  static constexpr int32_t ERR_PERM = 2;
  static constexpr int32_t ERR_SEEK = 3;
  static constexpr int32_t ERR_WCLOSED = 4;
  static constexpr int32_t ERR_RCLOSED = 5;
  static constexpr int32_t ERR_WRITE = 6;
  static constexpr int32_t ERR_READ = 7;
  static constexpr int32_t ERR_ROFILE = 8;
  static constexpr int32_t ERR_ROLOCK = 11;
  static constexpr int32_t ERR_LOCK = 12;
  static constexpr int32_t ERR_UNLOCK = 13;
  static constexpr int32_t ERR_OPEN = 14;
  static constexpr int32_t ERR_EXPAND = 15;
  static constexpr int32_t ERR_ENV = 21;
  static constexpr int32_t ERR_SYSCALL = 24;
  static constexpr int32_t ERR_DIAG = 25;
  static constexpr int32_t ERR_STRUCT = 41;
  static constexpr int32_t ERR_CONSTR = 45;
  static constexpr int32_t ERR_CLEANUP = 50;
  static constexpr int32_t ERR_CMODE = 51;
  static constexpr int32_t ERR_ARG = 52;
  static constexpr int32_t ERR_RELEASE = 53;
  static constexpr int32_t ERR_MEM = 54;
  static constexpr int32_t ERR_NOMEM = 55;
  static constexpr int32_t ERR_OVERFLOW = 56;
  static constexpr int32_t ERR_STATIC = 57;
  static constexpr int32_t ERR_TEMPLATE = 58;
  static constexpr int32_t ERR_ENUM = 59;
  static constexpr int32_t ERR_NULLPTR = 60;
  static constexpr int32_t ERR_STACK = 61;
  static constexpr int32_t ERR_CAST = 62;
  static constexpr int32_t ERR_BOUNDS = 65;
  static constexpr int32_t ERR_NOTIMPL = 66;
  static constexpr int32_t ERR_ALLOCMODE = 75;
  static constexpr int32_t ERR_VPTR = 80;
  static constexpr int32_t ERR_PARAMFILE = 500;
  static constexpr int32_t ERR_NOINPUT = 501;
  // Codes of the Error class itself.
  static constexpr int32_t ERR = 1800;

  static const SysString CLASS_NAME;
  static const SysString CODE_FMT;
  static const SysString DEF_EXTRAS;
  static const SysString ERROR_MESSAGE_00;
  static const SysString ERROR_MESSAGE_01;
  static const SysString ERROR_MESSAGE_02;
  static const SysString ERROR_MESSAGE_03;
  static const SysString ERROR_MESSAGE_04;
  static const SysString ERROR_MESSAGE_05;
  static const SysString ERROR_MESSAGE_99;
  static const SysString UNDEFINED_MESSAGE;
  static const SysString EXITING_MESSAGE;

  static inline Integral::DEBUG debug_level_d = Integral::DETAILED;
  static inline int32_t exit_level_d = FATAL;

  Error() = delete;

  // Prints the report; returns false, or ends the process when the level is
  // at least as serious as exit_level_d. `file` is printed as given (at most
  // 8192 characters): callers pass FCLIB_UNIT.
  static bool handle(const SysString& cname, const SysString& method, int32_t code,
                     const char* file, int32_t line, EXIT level = FATAL,
                     const SysString& extras = DEF_EXTRAS);
  static bool handle(const SysString& cname, const wchar_t* method, int32_t code, const char* file,
                     int32_t line, EXIT level = FATAL, const SysString& extras = DEF_EXTRAS);

  static bool getMessage(SysString& message, int32_t code);

  [[noreturn]] static void exit();
  static bool isExiting() { return exiting_d; }

  static bool setSofPointer(bool (*hook)());
  static bool closeSof();

  // The unit name of a source path, worked out at compile time:
  // "/a/system/sstr_03.cc" gives "sstr_03", "/a/include/Vector.h" gives
  // "include/Vector". Used through FCLIB_UNIT.
  template <std::size_t N>
  struct UnitText {
    char text[N]{};
  };
  template <std::size_t N>
  static consteval UnitText<N> unitText(const char (&file)[N]);

 private:
  static constexpr int32_t FILE_NAME_MAX = 8192;
  static inline bool exiting_d = false;
  static inline bool (*sof_hook_d)() = nullptr;
  static inline bool sof_hook_set_d = false;
};

template <std::size_t N>
consteval Error::UnitText<N> Error::unitText(const char (&file)[N]) {
  std::size_t base = 0;
  std::size_t end = N - 1;
  for (std::size_t i = 0; i < N - 1; i++) {
    if (file[i] == '/') base = i + 1;
  }
  for (std::size_t i = N - 1; i > base; i--) {
    if (file[i - 1] == '.') {
      end = i - 1;
      break;
    }
  }
  // Headers keep their folder.
  constexpr char folder[] = "include/";
  std::size_t start = base;
  if (base >= 8) {
    bool in_include = true;
    for (std::size_t i = 0; i < 8; i++) in_include = in_include && file[base - 8 + i] == folder[i];
    if (in_include) start = base - 8;
  }
  UnitText<N> unit{};
  for (std::size_t i = start; i < end; i++) unit.text[i - start] = file[i];
  return unit;
}

// The report name of the unit (or header) this expands in.
#define FCLIB_UNIT                                            \
  ([]() -> const char* {                                      \
    static constexpr auto unit = ::Error::unitText(__FILE__); \
    return unit.text;                                         \
  }())

inline const SysString Error::CLASS_NAME{L"Error"};
inline const SysString Error::CODE_FMT{L"%8.8ld"};
inline const SysString Error::DEF_EXTRAS{};
inline const SysString Error::ERROR_MESSAGE_00{L":"};
inline const SysString Error::ERROR_MESSAGE_01{L": Error in "};
inline const SysString Error::ERROR_MESSAGE_02{L"Error in "};
inline const SysString Error::ERROR_MESSAGE_03{L"::"};
inline const SysString Error::ERROR_MESSAGE_04{L" ["};
inline const SysString Error::ERROR_MESSAGE_05{L"] "};
inline const SysString Error::ERROR_MESSAGE_99{L"\n"};
inline const SysString Error::UNDEFINED_MESSAGE{L"Undefined error code"};
inline const SysString Error::EXITING_MESSAGE{L"\nExiting.\n"};
