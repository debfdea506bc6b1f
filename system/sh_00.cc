// SysHeap: class name, construction, destruction and debug output.
#include "SysHeap.h"

#include <cstdlib>

#include "DebugLine.h"

const SysString& SysHeap::name() {
  // The name is built once, on the first call, and the same object is shared after that.
  static const SysString cname(CLASS_NAME);
  return cname;
}

// Only the pointer array is freed; the pointers stored in it are left alone.
SysHeap::~SysHeap() { std::free(data_d); }

bool SysHeap::debug(const wchar_t* message) const {
  DebugLine out(name(), message);
  // Individual entries are listed only at the ALL level, in array order, which is heap order and
  // not sorted order.
  if (debug_level_d == Integral::ALL) {
    SysString member;
    for (int32_t i = 0; i < num_elements_d; i++) {
      member.assign(L"data_d[");
      member.concat(i);
      member.concat(L"]");
      out.put(member.getValue(), static_cast<const void*>(data_d[i]));
    }
  }
  const struct {
    const wchar_t* member;
    int32_t value;
  } members[] = {{L"num_elements_d", num_elements_d},
                 {L"capacity_d", capacity_d},
                 {L"grow_factor_d", grow_factor_d}};
  for (const auto& m : members) out.put(m.member, m.value);
  return true;
}
