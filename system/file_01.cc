// File: debug.
#include "File.h"

#include "Console.h"

bool File::debug(const wchar_t* message) const {
  SysString value;
  SysString line;
  auto show = [&](const wchar_t* member) {
    line.debugStr(CLASS_NAME, message, member, value);
    Console::put(line);
  };

  if (fp_d == nullptr) {
    value.assign(L"null");
  } else if (fp_d == stdout) {
    value.assign(L"stdout");
  } else if (fp_d == stdin) {
    value.assign(L"stdin");
  } else if (fp_d == stderr) {
    value.assign(L"stderr");
  } else {
    value.assign(L"desc #");
    value.concat(static_cast<int32_t>(fileno(fp_d)));
  }
  show(L"fp_d");
  value.assign(mode_d);
  show(L"mode_d");
  value.assign(type_d);
  show(L"type_d");
  value.assign(byte_mode_d);
  show(L"byte_mode_d");
  value.assign(byte_swap_d);
  show(L"byte_swap_d");
  value.assign(lock_d);
  show(L"lock_d");
  value.assign(indent_level_d);
  show(L"indent_level_d");
  value.assign(line_wrap_d);
  show(L"line_wrap_d");
  value.assign(column_position_d);
  show(L"column_position_d");
  return true;
}
