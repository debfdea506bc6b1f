// SofSymbolTable: removing references.
#include "SofSymbolTable.h"

// Drops one reference to the name; an unknown name is reported as not found.
bool SofSymbolTable::remove(const SysString& name) {
  int32_t index = getIndex(name);
  if (index < 0) return Error::handle(CLASS_NAME, L"remove", ERR_NOTFND, FCLIB_UNIT, __LINE__);
  dropReference(index);
  return true;
}

bool SofSymbolTable::remove(int32_t index) {
  if (index < 0 || index > last_index_d || counts_d[index] == 0) {
    return Error::handle(CLASS_NAME, L"remove", ERR_RANGE, FCLIB_UNIT, __LINE__);
  }
  dropReference(index);
  return true;
}

// The caller guarantees a count above zero. At zero the name is freed, and last_index_d falls past
// any trailing free slots: with slots 0, 1 and 3 in use, freeing 3 leaves last_index_d at 1.
void SofSymbolTable::dropReference(int32_t index) {
  if (--counts_d[index] > 0) return;
  names_d[index].clear(Integral::RESET);
  num_symbols_d--;
  while (last_index_d >= 0 && counts_d[last_index_d] == 0) last_index_d--;
}
