// SofSymbolTable: construction, storage, growth, clear and memory size.
#include "SofSymbolTable.h"

#include <new>
#include <utility>

// An empty table owns no arrays until makeArrays or growTo allocates them.
SofSymbolTable::SofSymbolTable()
    : last_index_d(-1), num_symbols_d(0), capacity_d(0), transform_size_d(0) {}

// Starts empty through the default constructor so that assign sees no arrays to keep.
SofSymbolTable::SofSymbolTable(const SofSymbolTable& other) : SofSymbolTable() { assign(other); }

SofSymbolTable::~SofSymbolTable() { freeMem(); }

// Drops the names, the counts and the index transform; always returns true.
bool SofSymbolTable::freeMem() {
  releaseArrays();
  transformDelete();
  return true;
}

// Leaves the transform alone; only freeMem also drops it.
void SofSymbolTable::releaseArrays() {
  names_d.reset();
  counts_d.reset();
  capacity_d = 0;
  num_symbols_d = 0;
  last_index_d = -1;
}

// Replaces any old contents. Counts are value-initialized to zero, so every slot starts free.
void SofSymbolTable::makeArrays(int32_t capacity, const wchar_t* method) {
  releaseArrays();
  names_d.reset(new (std::nothrow) SysString[capacity]);
  counts_d.reset(new (std::nothrow) int32_t[capacity]());
  if (names_d == nullptr || counts_d == nullptr) {
    Error::handle(CLASS_NAME, method, Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
  }
  capacity_d = capacity;
}

// Frees every name but keeps the arrays and the capacity, so the table can refill without
// allocating. FREE mode is refused.
bool SofSymbolTable::clear(Integral::CMODE cmode) {
  if (cmode == Integral::FREE) {
    return Error::handle(CLASS_NAME, L"clear", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  for (int32_t i = 0; i <= last_index_d; i++) {
    counts_d[i] = 0;
    names_d[i].clear(cmode);
  }
  num_symbols_d = 0;
  last_index_d = -1;
  return true;
}

// The sum is taken in 64 bits so growTo can reject it before any int32 overflow.
bool SofSymbolTable::growCapacity() {
  return growTo(static_cast<int64_t>(capacity_d) + GROW_SIZE, L"growCapacity");
}

// Allocates both new arrays before touching the old ones, so a failed allocation leaves the table
// as it was. Indices stay the same, freed slots included.
bool SofSymbolTable::growTo(int64_t capacity, const wchar_t* method) {
  if (capacity > INT32_MAX) {
    return Error::handle(CLASS_NAME, method, Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
  }
  std::unique_ptr<SysString[]> names(new (std::nothrow) SysString[capacity]);
  std::unique_ptr<int32_t[]> counts(new (std::nothrow) int32_t[capacity]());
  if (names == nullptr || counts == nullptr) {
    return Error::handle(CLASS_NAME, method, Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
  }
  // Names move by exchanging buffers; no text is copied and no index changes.
  for (int32_t i = 0; i <= last_index_d; i++) {
    counts[i] = counts_d[i];
    names[i].swap(names_d[i]);
  }
  names_d = std::move(names);
  counts_d = std::move(counts);
  capacity_d = static_cast<int32_t>(capacity);
  return true;
}

// The 32-bit layout of the table: seven 4-byte fields.
int32_t SofSymbolTable::memSize() const {
  // Example: a capacity of 256 with a transform of 10 entries gives 28 + 1024 + 40 bytes, plus
  // what each name up to last_index_d reports.
  constexpr int32_t OBJECT_SIZE = 28;
  constexpr int32_t LONG_SIZE = 4;
  int32_t size = OBJECT_SIZE + LONG_SIZE * capacity_d + LONG_SIZE * transform_size_d;
  for (int32_t i = 0; i <= last_index_d; i++) size += names_d[i].memSize();
  return size;
}
