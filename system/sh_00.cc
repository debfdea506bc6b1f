// SysHeap: class name, construction, destruction and debug output.
#include "SysHeap.h"

#include <cstdlib>

#include "Console.h"

const SysString& SysHeap::name() {
  static const SysString cname(CLASS_NAME);
  return cname;
}

SysHeap::~SysHeap() { std::free(data_d); }

bool SysHeap::debug(const wchar_t* message) const {
  SysString line;
  SysString value;
  if (debug_level_d == Integral::ALL) {
    SysString member;
    for (int32_t i = 0; i < num_elements_d; i++) {
      member.assign(L"data_d[");
      member.concat(i);
      member.concat(L"]");
      value.assign(static_cast<const void*>(data_d[i]));
      line.debugStr(name(), message, member.getValue(), value);
      Console::put(line);
    }
  }
  const struct {
    const wchar_t* member;
    int32_t value;
  } members[] = {{L"num_elements_d", num_elements_d},
                 {L"capacity_d", capacity_d},
                 {L"grow_factor_d", grow_factor_d}};
  for (const auto& m : members) {
    value.assign(m.value);
    line.debugStr(name(), message, m.member, value);
    Console::put(line);
  }
  return true;
}
