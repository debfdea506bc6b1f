// SysHeap: length, capacity and growth factor.
#include "SysHeap.h"

#include <cstdlib>
#include <cstring>

#include "Error.h"

bool SysHeap::setLength(int32_t length) {
  if (length < 0) {
    return Error::handle(name(), L"setLength", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  if (length > num_elements_d) {
    // From zero the capacity starts at DEF_INIT_CAPACITY, then multiplies by the factor until it
    // is at least length. Capacity 4 with factor 2 and length 9 goes to 8 and then 16. The result
    // is capped at INT32_MAX.
    while (capacity_d < length) {
      // A factor below 2 could never reach the target, so it is refused instead of looping.
      if (grow_factor_d < 2) {
        return Error::handle(name(), L"setLength", ERR, FCLIB_UNIT, __LINE__);
      }
      int64_t grown =
          capacity_d == 0 ? DEF_INIT_CAPACITY : static_cast<int64_t>(capacity_d) * grow_factor_d;
      if (grown > INT32_MAX) grown = INT32_MAX;
      if (!setCapacity(static_cast<int32_t>(grown))) {
        return Error::handle(name(), L"setLength", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
      }
    }
    // New entries start as null.
    for (int32_t i = num_elements_d; i < length; i++) data_d[i] = nullptr;
    num_elements_d = length;
    return true;
  }
  // Shrinking halves the array (one step) only when the new length is at most
  // a 1 / (2 * factor) share of the capacity.
  if (length <= capacity_d / (2 * int64_t{grow_factor_d})) {
    if (!setCapacity(capacity_d / grow_factor_d)) {
      return Error::handle(name(), L"setLength", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
    }
  }
  num_elements_d = length;
  return true;
}

bool SysHeap::setCapacity(int32_t capacity) {
  if (capacity < 0) {
    return Error::handle(name(), L"setCapacity", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  if (capacity == capacity_d) return true;
  // Shrinking below the count drops the trailing entries.
  if (num_elements_d >= capacity) num_elements_d = capacity;
  if (capacity == 0) {
    std::free(data_d);
    data_d = nullptr;
    capacity_d = 0;
    num_elements_d = 0;
    // Capacity zero frees the array and also resets the grow factor.
    grow_factor_d = DEF_GROW_FACTOR;
    return true;
  }
  void** grown = static_cast<void**>(std::malloc(sizeof(void*) * static_cast<size_t>(capacity)));
  // If malloc fails, the old array stays in place.
  if (grown == nullptr) {
    return Error::handle(name(), L"setCapacity", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
  }
  if (num_elements_d < 1) num_elements_d = 0;
  // Only the live entries are copied into the new array.
  if (num_elements_d > 0) std::memcpy(grown, data_d, sizeof(void*) * num_elements_d);
  std::free(data_d);
  data_d = grown;
  capacity_d = capacity;
  return true;
}

bool SysHeap::setGrow(int32_t factor) {
  // A factor of 1 or less could never grow the array.
  if (factor <= 1) {
    return Error::handle(name(), L"setGrow", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  grow_factor_d = factor;
  return true;
}
