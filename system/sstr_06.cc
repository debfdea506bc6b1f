// SysString: comparison and case.
#include "SysString.h"

#include <cwchar>

#include "Error.h"

namespace {

// Maps the sign of a difference to a COMPARE value, so only the sign of the wcscmp or wcsncmp
// result matters: -3 gives LESSER, 0 gives EQUAL, 7 gives GREATER.
Integral::COMPARE order(int difference) {
  return difference < 0 ? Integral::LESSER : difference > 0 ? Integral::GREATER : Integral::EQUAL;
}

// A null text is treated as the empty text, so the callers below compare against L"" and never
// dereference null.
const wchar_t* orEmpty(const wchar_t* text) { return text == nullptr ? L"" : text; }

// Equality of two texts with both sides lower-cased.
bool equalIgnoringCase(const wchar_t* a, const wchar_t* b) {
  // The loop advances while the lower-cased characters match and returns true once the matched
  // character of a is the terminator; comparing "Ab" with "aB" takes three steps, the last on
  // L'\0', while "ab" against "abc" stops false at the third pair.
  for (; SysChar::toLower(*a) == SysChar::toLower(*b); a++, b++) {
    if (*a == L'\0') return true;
  }
  return false;
}

template <typename Map>
void mapLetters(wchar_t* text, int32_t length, Map map) {
  // Rewrites the first length characters in place; the terminator is not touched.
  for (int32_t i = 0; i < length; i++) text[i] = map(text[i]);
}

// Upper-cases the first letter of each word; words are separated by the
// characters that pass the test.
template <typename Separator>
void mixCase(wchar_t* text, Separator separator) {
  // Each pass skips separators, upper-cases the first character of a word and skips the rest of
  // the word, leaving its other characters as they are: "ab  cd" becomes "Ab  Cd".
  for (wchar_t* p = text; *p != L'\0';) {
    while (*p != L'\0' && separator(*p)) p++;
    // Without this break, trailing separators would lead to toUpper being applied to the
    // terminator.
    if (*p == L'\0') break;
    *p = SysChar::toUpper(*p);
    while (*p != L'\0' && !separator(*p)) p++;
  }
}

}  // namespace

Integral::COMPARE SysString::compare(const SysString& other) const {
  // Compares the stored texts directly; order tells only which one sorts first.
  return order(wcscmp(value_d, other.value_d));
}

Integral::COMPARE SysString::compare(const wchar_t* other) const {
  // A null other compares as L"", so any non-empty text is GREATER than it.
  return order(wcscmp(value_d, orEmpty(other)));
}

// The result depends only on the two arguments, never on this object.
Integral::COMPARE SysString::compare(const SysString& first, const SysString& second) const {
  return first.compare(second);
}

Integral::COMPARE SysString::comparePartial(const SysString& other, int32_t offset, int32_t count,
                                            int32_t other_offset) const {
  return comparePartial(other.value_d, offset, count, other_offset);
}

Integral::COMPARE SysString::comparePartial(const wchar_t* other, int32_t offset, int32_t count,
                                            int32_t other_offset) const {
  other = orEmpty(other);
  // The length is taken after the null substitution, so a null other has length 0.
  int32_t other_length = static_cast<int32_t>(vakt_wcslen(other));
  // A negative offset is reported through Error::handle and the call answers EQUAL.
  if (offset < 0 || other_offset < 0) {
    Error::handle(CLASS_NAME, L"comparePartial", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    return Integral::EQUAL;
  }
  // An offset equal to the length is allowed and points at the terminator. With length 3 and
  // offset 4, other "ab" at other_offset 1 gives GREATER, and at other_offset 5 gives EQUAL.
  if (offset > length()) return other_offset > other_length ? Integral::EQUAL : Integral::GREATER;
  if (other_offset > other_length) return Integral::LESSER;
  // This check comes after the range checks, so an out-of-range offset with count 0 returns its
  // answer without a report.
  if (count <= 0) {
    Error::handle(CLASS_NAME, L"comparePartial", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    return Integral::EQUAL;
  }
  // wcsncmp stops at the first terminator, so a count larger than what remains compares only up to
  // the end: "abc" at 1 against "bc" with count 10 is EQUAL.
  return order(wcsncmp(value_d + offset, other + other_offset, count));
}

bool SysString::eq(const SysString& other, bool case_sensitive) const {
  return eq(other.value_d, case_sensitive);
}

bool SysString::eq(const wchar_t* other, bool case_sensitive) const {
  other = orEmpty(other);
  return case_sensitive ? wcscmp(value_d, other) == 0 : equalIgnoringCase(value_d, other);
}

bool SysString::ne(const wchar_t* other, bool case_sensitive) const {
  return !eq(other, case_sensitive);
}

bool SysString::gt(const SysString& other) const { return compare(other) == Integral::GREATER; }
bool SysString::gt(const wchar_t* other) const { return compare(other) == Integral::GREATER; }
bool SysString::lt(const SysString& other) const { return compare(other) == Integral::LESSER; }
bool SysString::lt(const wchar_t* other) const { return compare(other) == Integral::LESSER; }
// Not GREATER means both LESSER and EQUAL give true; ge mirrors this.
bool SysString::le(const wchar_t* other) const { return compare(other) != Integral::GREATER; }
bool SysString::ge(const wchar_t* other) const { return compare(other) != Integral::LESSER; }

bool SysString::toUpper() {
  // Only length() characters are mapped; the call always returns true.
  mapLetters(value_d, length(), SysChar::toUpper);
  return true;
}

bool SysString::toLower() {
  mapLetters(value_d, length(), SysChar::toLower);
  return true;
}

bool SysString::toMixed() {
  // The default separators are the characters SysChar::isSpace accepts.
  mixCase(value_d, [](wchar_t c) { return SysChar::isSpace(c); });
  return true;
}

bool SysString::toMixed(const SysString& separators) {
  const wchar_t* set = separators.value_d;
  size_t n = vakt_wcslen(set);
  // When the separator set is empty, no character separates words, so only the first character of
  // the whole text is upper-cased.
  mixCase(value_d, [set, n](wchar_t c) { return n > 0 && wmemchr(set, c, n) != nullptr; });
  return true;
}
