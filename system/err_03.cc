// Error: handle.
#include "Error.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Console.h"

bool Error::handle(const SysString& cname, const wchar_t* method, int32_t code, const char* file,
                   int32_t line, EXIT level, const SysString& extras) {
  return handle(cname, SysString(method), code, file, line, level, extras);
}

bool Error::handle(const SysString& cname, const SysString& method, int32_t code, const char* file,
                   int32_t line, EXIT level, const SysString& extras) {
  if (extras.length() > 0) Console::put(extras);

  // Never destroyed: static objects destroyed at exit may still report.
  static SysString& report = *new SysString(256);
  report.clear(Integral::RESET);
  if (debug_level_d > Integral::BRIEF) {
    // Decoded here (byte b is the character b) so that a long name raises
    // no report of its own.
    const size_t n = file == nullptr ? 0 : strnlen(file, FILE_NAME_MAX);
    std::wstring name(n, L'\0');
    for (size_t i = 0; i < n; i++) name[i] = static_cast<unsigned char>(file[i]);
    report.concat(name.c_str());
    report.concat(ERROR_MESSAGE_00);
    report.concat(line);
    report.concat(ERROR_MESSAGE_01);
  } else {
    report.concat(ERROR_MESSAGE_02);
  }
  report.concat(cname);
  report.concat(ERROR_MESSAGE_03);
  report.concat(method);
  report.concat(ERROR_MESSAGE_04);
  report.concat(code);
  report.concat(ERROR_MESSAGE_05);
  SysString message;
  getMessage(message, code);
  report.concat(message);
  report.concat(ERROR_MESSAGE_99);
  Console::put(report);

  int32_t effective = level == 0 ? FATAL : level;
  if (exit_level_d != 0 && exit_level_d >= effective) {
    // A fatal report raised while the fatal end runs ends the process at once.
    if (exiting_d) {
      fflush(stdout);
      _exit(1);
    }
    exit();
  }
  return false;
}
