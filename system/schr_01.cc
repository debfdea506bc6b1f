// SysChar: debug.
#include <cstdio>

#include "Console.h"
#include "SysChar.h"

bool SysChar::debug(const wchar_t* message) const {
  // value_d reads ">c<, code"; the NUL character shows as "null".
  SysString value(L">");
  if (value_d == NULLC) {
    value.concat(L"null");
  } else {
    value.concat(value_d);
  }
  char code[16];
  snprintf(code, sizeof(code), "<, %d", static_cast<int>(value_d));
  value.concat(SysString(reinterpret_cast<const unsigned char*>(code)));

  SysString line(L"<");
  line.concat(CLASS_NAME);
  line.concat(L"::");
  line.concat(message);
  line.concat(L"> value_d = ");
  line.concat(value);
  return Console::put(line);
}
