// Checksum: debug.
#include "Checksum.h"
#include "Console.h"

bool Checksum::debug(const wchar_t* message) const {
  SysString output;
  SysString value(32);  // room for any number text
  auto line = [&](const wchar_t* member, const SysString& text) {
    output.debugStr(CLASS_NAME, message, member, text);
    Console::put(output);
  };

  output.debugStr(CLASS_NAME, message, L":");
  Console::put(output);
  Console::cons_d.increaseIndention();
  value.assign(static_cast<int32_t>(algorithm_d));
  line(L"algorithm_d", value);
  value.assign(static_cast<int32_t>(implementation_d));
  line(L"implementation_d", value);
  value.assign(cksum_d);
  line(L"cksum_d", value);
  value.assign(static_cast<int32_t>(is_valid_d));
  line(L"is_valid_d", value);
  line(L"crc_table_d", SysString::getEmptyString());
  Console::cons_d.increaseIndention();
  for (uint32_t entry : crc_table_d) {
    value.assign(entry);
    line(L"crc_table_d", value);
  }
  Console::cons_d.decreaseIndention();
  Console::cons_d.decreaseIndention();
  return true;
}
