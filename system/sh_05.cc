// SysHeap: clearing and comparison.
#include "SysHeap.h"

#include <cstdlib>

#include "Error.h"

bool SysHeap::clear(Integral::CMODE cmode) {
  // RETAIN and RESET only zero the length, which may shrink the capacity. RELEASE drops the array.
  // FREE also frees every stored pointer first.
  if (cmode == Integral::RETAIN || cmode == Integral::RESET) {
    setLength(0);
  } else if (cmode == Integral::RELEASE || cmode == Integral::FREE) {
    if (cmode == Integral::FREE) {
      for (int32_t i = 0; i < num_elements_d; i++) std::free(data_d[i]);
    }
    if (!setCapacity(0)) {
      return Error::handle(name(), L"clear", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    }
  }
  // Every mode resets the factor, including modes not listed above.
  grow_factor_d = DEF_GROW_FACTOR;
  return true;
}

// The same storage, not merely equal contents.
bool SysHeap::eq(const SysHeap& other) const {
  // All four fields must match, so two distinct heaps that both have null storage and equal counts
  // also compare equal.
  return data_d == other.data_d && capacity_d == other.capacity_d &&
         num_elements_d == other.num_elements_d && grow_factor_d == other.grow_factor_d;
}
