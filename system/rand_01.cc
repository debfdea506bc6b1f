// Random: debug.
#include "Random.h"

#include "Console.h"
#include "DebugLine.h"

bool Random::debug(const wchar_t* message) const {
  // The fields are indented one level below the heading, and the us_ma_d table one level further.
  DebugLine out(CLASS_NAME, message);
  out.put(L":");
  Console::cons_d.increaseIndention();
  out.put(L"algorithm_d", static_cast<int32_t>(algorithm_d));
  out.put(L"implementation_d", static_cast<int32_t>(implementation_d));
  out.put(L"seed_d", seed_d);
  out.put(L"debug_level_d", static_cast<int32_t>(debug_level_d));
  out.put(L"is_valid_d", static_cast<int32_t>(is_valid_d));
  out.put(L"displaying us_ma_d:");
  Console::cons_d.increaseIndention();
  SysString member;
  // Each entry is labelled with its index, from "us_ma_d[0]" up to US_SIZE - 1.
  for (int32_t i = 0; i < US_SIZE; i++) {
    member.assign(L"us_ma_d[");
    member.concat(i);
    member.concat(L"]");
    out.put(member.getValue(), us_ma_d[i]);
  }
  Console::cons_d.decreaseIndention();
  out.put(L"us_inext_d", us_inext_d);
  out.put(L"us_inextp_d", us_inextp_d);
  // Two increases are matched by two decreases, so the console indentation is left as it was
  // found.
  Console::cons_d.decreaseIndention();
  return true;
}
