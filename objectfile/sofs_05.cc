// SofSymbolTable: look-up of names, indices and counts.
#include "SofSymbolTable.h"

#include <array>
#include <cstdint>
#include <cwchar>
#include <cwctype>

// Rejects a name that starts with a digit or holds any character of INVALID_CHARS. Characters of
// 128 and above are always accepted.
bool SofSymbolTable::checkName(const SysString& name) const {
  // The invalid characters are all below 128: one table lookup per character.
  static const std::array<bool, 128> invalid = [] {
    std::array<bool, 128> table{};
    for (const wchar_t* c = INVALID_CHARS.getValue(); *c != L'\0'; c++) {
      // at() checks the bound, so INVALID_CHARS may hold only characters below 128.
      table.at(static_cast<size_t>(*c)) = true;
    }
    return table;
  }();
  const wchar_t* text = name.getValue();
  if (iswdigit(static_cast<wint_t>(text[0]))) return false;
  for (const wchar_t* c = text; *c != L'\0'; c++) {
    if (static_cast<uint32_t>(*c) < 128 && invalid[static_cast<uint32_t>(*c)]) return false;
  }
  return true;
}

// Linear scan of live slots; freed slots never match. A name checkName rejects returns -1 without
// a search.
int32_t SofSymbolTable::getIndex(const SysString& name) const {
  if (!checkName(name)) return -1;
  const wchar_t* text = name.getValue();
  for (int32_t i = 0; i <= last_index_d; i++) {
    if (counts_d[i] > 0 && wcscmp(names_d[i].getValue(), text) == 0) return i;
  }
  return -1;
}

// An index out of range is an error. A freed slot is not an error: it clears name and returns
// false, which callers use to skip it.
bool SofSymbolTable::getSymbol(SysString& name, int32_t index) const {
  if (index < 0 || index > last_index_d) {
    return Error::handle(CLASS_NAME, L"getSymbol", ERR_RANGE, FCLIB_UNIT, __LINE__);
  }
  if (counts_d[index] == 0) {
    name.clear(Integral::RESET);
    return false;
  }
  return name.assign(names_d[index]);
}

int32_t SofSymbolTable::getRefCount(const SysString& name) const {
  return getRefCount(getIndex(name));
}

// Out of range gives 0 with no error, so getRefCount of an unknown name, which looks up index -1,
// is 0.
int32_t SofSymbolTable::getRefCount(int32_t index) const {
  if (index < 0 || index > last_index_d) return 0;
  return counts_d[index];
}
