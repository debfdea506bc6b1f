// SysHeap: insertion, extraction and search.
#include "SysHeap.h"

#include "Error.h"

bool SysHeap::insert(void* ptr) {
  // Insertion sifts up: each parent smaller than ptr moves down one level. Inserting 8 into [9, 5,
  // 7] moves 5 to index 3 and gives [9, 8, 7, 5]. Duplicates are kept.
  setLength(num_elements_d + 1);
  int32_t i = num_elements_d - 1;
  while (i > 0) {
    int32_t up = parent(i);
    if (!less(data_d[up], ptr)) break;
    data_d[i] = data_d[up];
    i = up;
  }
  data_d[i] = ptr;
  return true;
}

// The root holds the largest address; the last entry takes its place and is sifted down. The
// capacity is not shrunk.
bool SysHeap::extractMax(void*& ptr) {
  if (num_elements_d == 0) {
    return Error::handle(name(), L"extractMax", ERR_EMPTY, FCLIB_UNIT, __LINE__, Error::WARNING);
  }
  if (num_elements_d < 0) {
    return Error::handle(name(), L"extractMax", ERR, FCLIB_UNIT, __LINE__, Error::WARNING);
  }
  ptr = data_d[0];
  // The count is decremented directly, not through setLength, so the array keeps its size.
  data_d[0] = data_d[--num_elements_d];
  heapify(0);
  return true;
}

bool SysHeap::extract(void* ptr) {
  if (num_elements_d == 0) {
    return Error::handle(name(), L"extract", ERR_EMPTY, FCLIB_UNIT, __LINE__, Error::WARNING);
  }
  if (num_elements_d < 0) {
    return Error::handle(name(), L"extract", ERR, FCLIB_UNIT, __LINE__, Error::WARNING);
  }
  // The search is a linear walk over the whole tree, so the cost grows with the number of entries.
  int32_t i = find(ptr, 0);
  if (i < 0) {
    return Error::handle(name(), L"extract", ERR_NOTFND, FCLIB_UNIT, __LINE__, Error::WARNING);
  }
  if (!extract(ptr, i)) {
    return Error::handle(name(), L"extract", ERR, FCLIB_UNIT, __LINE__, Error::WARNING);
  }
  return true;
}

// The pointer argument is unused; only index selects the entry.
bool SysHeap::extract(void*, int32_t index) {
  if (num_elements_d < 0 || index < 0 || index >= num_elements_d) {
    return Error::handle(name(), L"extract", ERR, FCLIB_UNIT, __LINE__, Error::WARNING);
  }
  int32_t last = num_elements_d - 1;
  if (index == last) {
    num_elements_d = last;
    return true;
  }
  // The moved-in last entry may be larger than its new parent or smaller than its children, so it
  // is sifted both ways. Removing index 3 from [10, 3, 9, 1, 2, 8] puts 8 there, and bubbleUp
  // swaps it above 3 to give [10, 8, 9, 3, 2].
  data_d[index] = data_d[last];
  num_elements_d = last;
  bubbleUp(index);
  heapify(index);
  return true;
}

int32_t SysHeap::find(void* ptr, int32_t index) const {
  // Every failure returns -1, the same as not found; only the error report tells them apart.
  if (index < 0) {
    Error::handle(name(), L"find", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    return -1;
  }
  if (num_elements_d == 0) {
    Error::handle(name(), L"find", ERR_EMPTY, FCLIB_UNIT, __LINE__);
    return -1;
  }
  if (num_elements_d < 0) {
    Error::handle(name(), L"find", ERR, FCLIB_UNIT, __LINE__);
    return -1;
  }
  return findFrom(ptr, index);
}

// Depth first: the entry, then its left subtree, then its right subtree. The
// whole subtree is searched: the order of addresses is not used to prune.
int32_t SysHeap::findFrom(void* ptr, int64_t index) const {
  // The index is 64-bit so that 2 * index + 2 cannot overflow on deep trees.
  if (index >= num_elements_d) return -1;
  if (data_d[index] == ptr) return static_cast<int32_t>(index);
  int32_t found = findFrom(ptr, 2 * index + 1);
  return found >= 0 ? found : findFrom(ptr, 2 * index + 2);
}
