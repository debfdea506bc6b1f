// Random: debug.
#include "Random.h"

#include "Console.h"

bool Random::debug(const wchar_t* message) const {
  SysString output;
  SysString value(32);  // room for any number text
  auto line = [&](const wchar_t* member, int32_t number) {
    value.assign(number);
    output.debugStr(CLASS_NAME, message, member, value);
    Console::put(output);
  };

  output.debugStr(CLASS_NAME, message, L":");
  Console::put(output);
  Console::cons_d.increaseIndention();
  line(L"algorithm_d", algorithm_d);
  line(L"implementation_d", implementation_d);
  line(L"seed_d", seed_d);
  line(L"debug_level_d", debug_level_d);
  line(L"is_valid_d", is_valid_d);
  output.debugStr(CLASS_NAME, message, L"displaying us_ma_d:");
  Console::put(output);
  Console::cons_d.increaseIndention();
  SysString member;
  for (int32_t i = 0; i < US_SIZE; i++) {
    member.assign(L"us_ma_d[");
    member.concat(i);
    member.concat(L"]");
    line(member.getValue(), us_ma_d[i]);
  }
  Console::cons_d.decreaseIndention();
  line(L"us_inext_d", us_inext_d);
  line(L"us_inextp_d", us_inextp_d);
  Console::cons_d.decreaseIndention();
  return true;
}
