// SysHeap: heap order (sift down, sift up, build, parent index).
#include "SysHeap.h"

#include "Error.h"

int32_t SysHeap::parent(int32_t index) {
  if (index < 0) {
    Error::handle(name(), L"parent", ERR, FCLIB_UNIT, __LINE__);
    return -1;
  }
  return (index + 1) / 2 - 1;
}

bool SysHeap::heapify(int32_t index) {
  // An index outside the entries has nothing below it.
  if (index < 0 || index >= num_elements_d) return true;
  while (true) {
    int64_t largest = index;
    int64_t left = 2 * int64_t{index} + 1;
    int64_t right = left + 1;
    if (left < num_elements_d && less(data_d[largest], data_d[left])) largest = left;
    if (right < num_elements_d && less(data_d[largest], data_d[right])) largest = right;
    if (largest == index) return true;
    void* swap = data_d[index];
    data_d[index] = data_d[largest];
    data_d[largest] = swap;
    index = static_cast<int32_t>(largest);
  }
}

// Sifts the entry up until its parent is not smaller, so that entry 0 stays
// the largest after a removal from the middle of a deep heap.
bool SysHeap::bubbleUp(int32_t index) {
  if (index == 0 || index >= num_elements_d) return true;
  int32_t up = parent(index);
  while (index > 0 && less(data_d[up], data_d[index])) {
    void* swap = data_d[index];
    data_d[index] = data_d[up];
    data_d[up] = swap;
    index = up;
    if (index > 0) up = parent(index);
  }
  return true;
}

bool SysHeap::build() {
  for (int32_t i = num_elements_d / 2 - 1; i >= 0; i--) heapify(i);
  return true;
}
