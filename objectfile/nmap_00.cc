// NameMap: building the list, look-up by name and position, checksum.
#include "NameMap.h"

#include <new>
#include <utility>

NameMap::~NameMap() = default;

// Counts the tokens first so the name array is sized once; a failed nothrow allocation leaves the
// old names and count in place. If tokenize stops early, the remaining entries stay
// default-constructed while the count still includes them. The checksum is then recomputed over
// the new list.
bool NameMap::assign(const SysString& list, wchar_t delimiter) {
  int32_t count = list.countTokens(delimiter);
  std::unique_ptr<SysString[]> names(new (std::nothrow) SysString[count]);
  if (names == nullptr) {
    return Error::handle(CLASS_NAME, L"assign", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
  }
  names_d = std::move(names);
  num_names_d = count;
  int32_t pos = 0;
  for (int32_t i = 0; i < count && list.tokenize(names_d[i], pos, delimiter); i++) {
    names_d[i].trim();
  }
  return computeChecksum();
}

// Matching ignores case: the wanted name and each stored name are lowered in copies, so the stored
// names keep their case. With duplicates the first match wins; no match is a warning and -1.
int32_t NameMap::getIndex(const SysString& name) const {
  SysString wanted(name);
  wanted.toLower();
  SysString candidate;
  for (int32_t i = 0; i < num_names_d; i++) {
    candidate.assign(names_d[i]);
    candidate.toLower();
    if (candidate.eq(wanted)) return i;
  }
  Error::handle(CLASS_NAME, L"getIndex", ERR_NOTFND, FCLIB_UNIT, __LINE__, Error::WARNING);
  return -1;
}

// A position at or past the count reports ERR_RANGE and hands back the shared empty string instead
// of reading past the array.
const SysString& NameMap::getName(uint16_t position) const {
  if (position >= num_names_d) {
    Error::handle(CLASS_NAME, L"getName", ERR_RANGE, FCLIB_UNIT, __LINE__);
    return SysString::getEmptyString();
  }
  return names_d[position];
}

// RETAIN resets the checksum state before each name is fed in list order; the stored checksum is
// the result truncated to 16 bits and stays unchanged when any compute fails.
bool NameMap::computeChecksum() {
  cksm_d.clear(Integral::RETAIN);
  for (int32_t i = 0; i < num_names_d; i++) {
    if (!cksm_d.compute(names_d[i])) return false;
  }
  checksum_d = static_cast<uint16_t>(cksm_d.get());
  return true;
}
