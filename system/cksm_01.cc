// Checksum: debug.
#include "Checksum.h"

#include "Console.h"
#include "DebugLine.h"

bool Checksum::debug(const wchar_t* message) const {
  DebugLine out(CLASS_NAME, message);
  out.put(L":");
  // The two increases nest the fields and, one level deeper, the table entries; the two decreases
  // at the end restore the console's level.
  Console::cons_d.increaseIndention();
  out.put(L"algorithm_d", static_cast<int32_t>(algorithm_d));
  out.put(L"implementation_d", static_cast<int32_t>(implementation_d));
  out.put(L"cksum_d", cksum_d);
  out.put(L"is_valid_d", static_cast<int32_t>(is_valid_d));
  out.put(L"crc_table_d", SysString::getEmptyString());
  Console::cons_d.increaseIndention();
  // One line per entry, each under the same label.
  for (uint32_t entry : crc_table_d) out.put(L"crc_table_d", entry);
  Console::cons_d.decreaseIndention();
  Console::cons_d.decreaseIndention();
  return true;
}
