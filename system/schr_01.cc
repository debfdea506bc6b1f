// SysChar: debug.
#include "SysChar.h"

#include "Console.h"

bool SysChar::debug(const wchar_t* message) const {
  // value_d reads ">c<, code"; the NUL character shows as "null".
  SysString value(L">");
  if (value_d == NULLC) {
    value.concat(L"null");
  } else {
    value.concat(value_d);
  }
  value.concat(L"<, ");
  value.concat(static_cast<int32_t>(value_d));

  SysString line;
  line.debugStr(CLASS_NAME, message, L"value_d", value);
  return Console::put(line);
}
