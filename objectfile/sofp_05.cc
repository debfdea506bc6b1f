// SofParser: entries, parameter checks and reset
#include "SofParser.h"

#include "Console.h"
#include "Error.h"
#include "File.h"
#include "Sof.h"

// Counts slots up to the highest one in use, freed slots below it included: names at slots 0 and 3
// give 4.
int32_t SofParser::numNames() const { return table_d.getLastIndex() + 1; }

// Resolves a parameter name to its table index and marks that index as used, so a later
// checkParams(Sof&) leaves it out of the unrecognized list. Returns -1 with a warning when the
// name is unknown or its index falls outside used_d.
int32_t SofParser::lookUpParam(const SysString& name) {
  const int32_t index = table_d.getIndex(name);
  if (index < 0) {
    name.debug(L"param_a");
    Error::handle(CLASS_NAME, L"getEntry", SofList::ERR, FCLIB_UNIT, __LINE__, Error::WARNING);
    return -1;
  }
  if (used_d == nullptr || index >= used_size_d) {
    Error::handle(CLASS_NAME, L"getEntry", SofList::ERR, FCLIB_UNIT, __LINE__, Error::WARNING);
    return -1;
  }
  used_d[index] = true;
  return index;
}

// Positions the file at the start of the (index, tag) entry, relative to base_position_d, and
// returns its size. Binary files return 1 without looking anything up, and nothing is marked used.
int32_t SofParser::getEntry(Sof& sof, const SysString& name, int32_t tag) {
  if (sof.isBinary()) return 1;
  const int32_t index = lookUpParam(name);
  if (index < 0) return -1;
  if (!index_d.find(index, tag)) {
    Error::handle(CLASS_NAME, L"getEntry", SofList::ERR, FCLIB_UNIT, __LINE__, Error::WARNING);
    return -1;
  }
  sof.seek(index_d.getPosition() + base_position_d, File::SET);
  // Tag 0 leaves single_entry_d false; any other tag sets it.
  single_entry_d = (tag != 0);
  return index_d.getSize();
}

// Returns the byte span from the first to the last entry the offset and count select, and leaves
// the file at the first. In binary files it returns 1.
int32_t SofParser::getEntry(Sof& sof, const SysString& name, int32_t offset, int32_t count) {
  if (sof.isBinary()) return 1;
  const int32_t index = lookUpParam(name);
  if (index < 0) return -1;

  int32_t first;
  int32_t last;
  // At offset 0 and count 1, an index with at most one entry uses entry 1 directly, with no
  // search.
  if (offset == 0 && count == 1 && index_d.getCount(index_d.getRoot(), index) <= 1) {
    first = last = 1;
  } else {
    // The bound wraps at 32 bits, as every long sum does.
    const auto bound =
        static_cast<int32_t>(static_cast<uint32_t>(offset) + static_cast<uint32_t>(count) + 1u);
    // The range lies between offset and offset + count + 1: offset 2 and count 3 give a bound of 6
    // for prev.
    first = index_d.next(index, offset);
    last = index_d.prev(index, bound);
  }
  // The last entry is found first because find moves index_d's current entry. Its end must be read
  // before find(first) overwrites it.
  if (!index_d.find(index, last)) {
    Error::handle(CLASS_NAME, L"getEntry", SofList::ERR, FCLIB_UNIT, __LINE__, Error::WARNING);
    // Failures in this overload return 0, not -1.
    return 0;
  }
  const int32_t end = index_d.getPosition() + index_d.getSize();
  if (!index_d.find(index, first)) {
    Error::handle(CLASS_NAME, L"getEntry", SofList::ERR, FCLIB_UNIT, __LINE__, Error::WARNING);
    return 0;
  }
  const int32_t begin = index_d.getPosition();
  sof.seek(begin + base_position_d, File::SET);
  single_entry_d = true;
  // Example: first at 100, last at 140 with size 20 gives an end of 160 and a result of 60, and
  // the file sits at 100 + base_position_d.
  return end - begin;
}

// A size of 0 or more reads exactly that many bytes at the current position. A negative size loads
// the object, then reads the entry of pname, or of the implicit parameter when param is false.
bool SofParser::readValue(SysString& text, Sof& sof, const SysString& pname, int32_t size,
                          bool param, bool nested, bool check_load) {
  if (!param) setImplicitParam();
  if (nested) setNest();
  if (size >= 0) {
    // A nested read of a given size is one entry of a larger value: its text
    // ends where the size does, without a terminator.
    if (nested) single_entry_d = true;
    return read(text, sof, size);
  }
  // A failed load counts only when check_load is set; otherwise reading goes on with what was
  // loaded.
  if (!load(sof, -1) && check_load) return false;
  // Loading leaves the parser without a current parameter.
  if (!param) setImplicitParam();
  // Tag 0 gives the entry's size, or -1 when the parameter is missing, and read receives that
  // size.
  return read(text, sof, getEntry(sof, param ? pname : IMPLICIT_PARAM, 0));
}

// Collects every named slot that no lookUpParam marked and prints them as one message. Returns
// false when there is any, and true when all names were used or the file is binary.
bool SofParser::checkParams(Sof& sof) {
  if (sof.isBinary()) return true;
  const int32_t n = numNames();
  if (used_d == nullptr || used_size_d < n) {
    return Error::handle(CLASS_NAME, L"checkParams", ERR, FCLIB_UNIT, __LINE__);
  }
  SysString message(UNRECOGNIZED_MSG);
  bool any = false;
  SysString name;
  for (int32_t k = 0; k < n; k++) {
    // Freed slots make getSymbol fail, so they are skipped and never reported.
    if (used_d[k] || !table_d.getSymbol(name, k)) continue;
    // The separator goes only between names, never before the first.
    if (any) message.concat(UNRECOGNIZED_SEP);
    message.concat(name);
    any = true;
  }
  if (!any) return true;
  Console::put(message);
  return false;
}

bool SofParser::checkParams(const SysString* names, int32_t num) {
  // Every name of the table must be among the given ones; a name listed
  // twice counts once.
  int32_t missing = table_d.getNumSymbols();
  // Fewer given names than table names can never cover them all.
  if (num < missing) return false;
  SysString name;
  for (int32_t k = 0; k <= table_d.getLastIndex(); k++) {
    // Slots with no references are freed and take no part in the check.
    if (table_d.getRefCount(k) <= 0 || !table_d.getSymbol(name, k)) continue;
    for (int32_t j = 0; j < num; j++) {
      if (names[j].compare(name) == Integral::EQUAL) {
        missing--;
        break;
      }
    }
  }
  return missing <= 0;
}

// Copies up to num names of live slots, in index order, into names. Returns how many were copied,
// or -1 for a null array or a non-positive num.
int32_t SofParser::getParams(SysString* names, int32_t num) {
  if (names == nullptr || num <= 0) {
    Error::handle(CLASS_NAME, L"getParams", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    return -1;
  }
  const int32_t m = std::min(num, table_d.getNumSymbols());
  int32_t copied = 0;
  for (int32_t k = 0; copied < m && k <= table_d.getLastIndex(); k++) {
    if (table_d.getRefCount(k) > 0) table_d.getSymbol(names[copied++], k);
  }
  return m;
}

// Returns the parser to its state before any load: the index and the table are emptied, the
// position base goes back to 0 and every flag is cleared. Always returns true.
bool SofParser::reset() {
  index_d.clear(Integral::RESET);
  table_d.clear(Integral::RESET);
  state_d = NO_GPI;
  param_d = -1;
  block_count_d = 0;
  token_count_d = 0;
  statement_asgn_d = statement_term_d = statement_last_token_d = -1;
  base_position_d = 0;
  full_size_d = -1;
  indexing_d = implicit_param_d = outer_brace_d = single_entry_d = false;
  clearOutputState();
  return true;
}
