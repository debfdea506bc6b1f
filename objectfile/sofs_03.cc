// SofSymbolTable: adding names.
#include "SofSymbolTable.h"

int32_t SofSymbolTable::add(const SysString& name) {
  if (!checkName(name)) return -1;
  int32_t index = getIndex(name);
  if (index < 0) return addNew(name);
  counts_d[index]++;
  return index;
}

int32_t SofSymbolTable::addNew(const SysString& name) {
  // Grows one slot early: a table of 256 slots grows before its 256th name.
  if (num_symbols_d >= capacity_d - 1) growCapacity();
  int32_t index = 0;
  while (index < capacity_d && counts_d[index] != 0) index++;
  if (index == capacity_d) {
    Error::handle(CLASS_NAME, L"addNew", Error::ERR_MEM, FCLIB_UNIT, __LINE__);
    return -1;
  }
  names_d[index].assign(name);
  counts_d[index] = 1;
  if (index > last_index_d) last_index_d = index;
  num_symbols_d++;
  return index;
}

bool SofSymbolTable::add(int32_t index, int32_t count, const SysString& name) {
  if (!checkName(name)) return false;
  if (index < 0) return Error::handle(CLASS_NAME, L"add", ERR_RANGE, FCLIB_UNIT, __LINE__);
  if (index >= capacity_d) {
    // One step to the needed multiple of the grow size, however far the index lies.
    int64_t needed = (static_cast<int64_t>(index) / GROW_SIZE + 1) * GROW_SIZE;
    if (!growTo(needed, L"add")) return false;
  }
  // A slot taken again keeps the number of names in use right.
  bool was_used = counts_d[index] > 0;
  if (count > 0) {
    names_d[index].assign(name);
    counts_d[index] = count;
    if (!was_used) num_symbols_d++;
    if (index > last_index_d) last_index_d = index;
  } else if (was_used) {
    counts_d[index] = 1;
    dropReference(index);
  }
  return true;
}
