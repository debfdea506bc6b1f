// SofSymbolTable: names turned into small integer indices with reference counts.
//
// An object file keeps the names of its objects here so that its index and its
// binary trailer carry a name index instead of the name; a parameter parser keeps
// the names of one object's parameters. Adding a name again raises its count; a
// name is forgotten when its count returns to 0 and the lowest free index is the
// next one given out. Storage grows 256 slots at a time. assignCompact makes a
// gap-free copy and a transform from the old indices to the new ones.
#pragma once

#include <cstdint>
#include <memory>

#include "Error.h"
#include "Integral.h"
#include "SysString.h"

class SofSymbolTable {
 public:
  static const SysString CLASS_NAME;
  // The characters no name may contain.
  static const SysString INVALID_CHARS;

  static constexpr int32_t ERR = 10200;
  static constexpr int32_t ERR_ADD = 10201;
  static constexpr int32_t ERR_NOTFND = 10202;
  static constexpr int32_t ERR_TRANS = 10203;
  static constexpr int32_t ERR_RANGE = 10204;

  // Slots are added in steps of this many.
  static constexpr int32_t GROW_SIZE = 256;

  SofSymbolTable();
  SofSymbolTable(const SofSymbolTable& other);
  ~SofSymbolTable();
  SofSymbolTable& operator=(const SofSymbolTable& other) {
    assign(other);
    return *this;
  }

  bool freeMem();
  bool clear(Integral::CMODE cmode = Integral::RESET);
  bool growCapacity();
  int32_t memSize() const;

  // One more reference to a name; its index, or -1 for an invalid name.
  int32_t add(const SysString& name);
  // A name at a given index with a given count (as read back from a file);
  // false for an invalid name.
  bool add(int32_t index, int32_t count, const SysString& name);

  bool remove(const SysString& name);
  bool remove(int32_t index);

  int32_t getIndex(const SysString& name) const;
  bool getSymbol(SysString& name, int32_t index) const;
  int32_t getRefCount(const SysString& name) const;
  int32_t getRefCount(int32_t index) const;
  bool checkName(const SysString& name) const;

  bool assign(const SofSymbolTable& other);
  bool assignCompact(const SofSymbolTable& other);

  bool transformInit(const SofSymbolTable& other);
  bool transformDelete();
  int32_t convert(int32_t index) const;
  int32_t convert(const SofSymbolTable& other, int32_t index) const;

  // Read-only views for the owners that store or walk the table.
  int32_t getNumSymbols() const { return num_symbols_d; }
  int32_t getLastIndex() const { return last_index_d; }
  int32_t getCapacity() const { return capacity_d; }
  int32_t getTransformSize() const { return transform_size_d; }

 private:
  std::unique_ptr<SysString[]> names_d;
  std::unique_ptr<int32_t[]> counts_d;
  int32_t last_index_d;
  int32_t num_symbols_d;
  int32_t capacity_d;
  std::unique_ptr<int32_t[]> transform_d;
  int32_t transform_size_d;

  // A valid name that is not present: the lowest free slot, count 1.
  int32_t addNew(const SysString& name);
  // Grows to exactly `capacity` slots (a multiple of GROW_SIZE) in one step.
  bool growTo(int64_t capacity, const wchar_t* method);
  // Replaces both arrays by fresh ones of `capacity` slots (names empty, counts 0).
  void makeArrays(int32_t capacity, const wchar_t* method);
  void releaseArrays();
  // One reference less at an index known to be in use.
  void dropReference(int32_t index);
};

inline const SysString SofSymbolTable::CLASS_NAME{L"SofSymbolTable"};
inline const SysString SofSymbolTable::INVALID_CHARS{L" {}=\\;\"'/`:#"};
