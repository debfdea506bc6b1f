// SofSymbolTable: copies, the compacting copy and index transforms.
#include "SofSymbolTable.h"

#include <new>

// Copies other slot for slot, keeping every index. It reallocates only when the current arrays are
// too small for other's highest index.
bool SofSymbolTable::assign(const SofSymbolTable& other) {
  if (&other == this) return true;
  clear(Integral::RESET);
  if (capacity_d <= other.last_index_d) makeArrays(other.capacity_d, L"assign");
  // add counts each live slot again, so the count starts from zero.
  num_symbols_d = 0;
  // Preset because add raises last_index_d only for a larger index.
  last_index_d = other.last_index_d;
  for (int32_t i = 0; i <= other.last_index_d; i++) {
    if (other.counts_d[i] > 0) add(i, other.counts_d[i], other.names_d[i]);
  }
  return true;
}

// Packs other's live names into slots 0 to n-1 in their old order, then builds the transform from
// other's indices to the new ones. Copying to itself goes through a temporary, because freeMem
// would otherwise destroy the source first.
bool SofSymbolTable::assignCompact(const SofSymbolTable& other) {
  if (&other == this) {
    SofSymbolTable copy(other);
    return assignCompact(copy);
  }
  freeMem();
  // Rounds up to a whole number of grow sizes, with at least one: with a grow size of G, G + 1
  // names get 2G slots.
  int32_t capacity =
      other.num_symbols_d <= GROW_SIZE
          ? GROW_SIZE
          : static_cast<int32_t>((static_cast<int64_t>(other.num_symbols_d) + GROW_SIZE - 1) /
                                 GROW_SIZE * GROW_SIZE);
  makeArrays(capacity, L"assignCompact");
  num_symbols_d = other.num_symbols_d;
  last_index_d = -1;
  for (int32_t i = 0; i <= other.last_index_d; i++) {
    if (other.counts_d[i] <= 0) continue;
    last_index_d++;
    names_d[last_index_d].assign(other.names_d[i]);
    counts_d[last_index_d] = other.counts_d[i];
  }
  return transformInit(other);
}

// transform_d[i] is this table's index for other's slot i, or -1 for a freed slot. The lookup is
// by name, which is unique within a table.
bool SofSymbolTable::transformInit(const SofSymbolTable& other) {
  transformDelete();
  // A transform of an empty table exists but has no entries.
  int32_t size = other.last_index_d + 1;
  transform_d.reset(new (std::nothrow) int32_t[size]);
  if (transform_d == nullptr) {
    return Error::handle(CLASS_NAME, L"transformInit", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
  }
  transform_size_d = size;
  for (int32_t i = 0; i < size; i++) {
    transform_d[i] = other.counts_d[i] > 0 ? getIndex(other.names_d[i]) : -1;
  }
  return true;
}

bool SofSymbolTable::transformDelete() {
  transform_d.reset();
  transform_size_d = 0;
  return true;
}

// Maps an index of the table this one was compacted from to its index here. It needs the transform
// from assignCompact.
int32_t SofSymbolTable::convert(int32_t index) const {
  if (transform_d == nullptr) {
    Error::handle(CLASS_NAME, L"convert", ERR_TRANS, FCLIB_UNIT, __LINE__);
    return -1;
  }
  if (index < 0 || index >= transform_size_d) {
    Error::handle(CLASS_NAME, L"convert", ERR_RANGE, FCLIB_UNIT, __LINE__);
    return -1;
  }
  return transform_d[index];
}

// Maps by name, with no transform needed. getRefCount gives 0 for a freed or out-of-range index,
// so those map to -1.
int32_t SofSymbolTable::convert(const SofSymbolTable& other, int32_t index) const {
  if (other.getRefCount(index) == 0) return -1;
  return getIndex(other.names_d[index]);
}
