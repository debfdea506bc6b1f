// SysString: search, edit, trim, padding and tokens.
#include "SysString.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <vector>

#include "Error.h"

namespace {

// The first position at or after start (-1: the beginning) whose character
// passes the test; -1 when none or when start lies beyond the text.
template <typename Test>
int32_t scanForward(const wchar_t* text, int32_t length, int32_t start, Test test) {
  if (start < 0) start = 0;
  for (int32_t i = start; i < length; i++) {
    if (test(text[i])) return i;
  }
  return -1;
}

// The last position at or before end whose character passes the test; an
// end of -1, or at or past the last character, covers the whole text.
template <typename Test>
int32_t scanBackward(const wchar_t* text, int32_t length, int32_t end, Test test) {
  if (end == -1 || end >= length) end = length - 1;
  for (int32_t i = end; i >= 0; i--) {
    if (test(text[i])) return i;
  }
  return -1;
}

// Membership in a set of characters: the codes below 128 by a bit map, the
// rest by a search of the set's own characters beyond 127.
class InSet {
 public:
  explicit InSet(const wchar_t* set) {
    if (set == nullptr) return;
    for (; *set != L'\0'; set++) {
      const auto u = static_cast<uint32_t>(*set);
      if (u < ASCII) {
        ascii_d[u >> 6] |= uint64_t{1} << (u & 63);
      } else if (wide_d == nullptr) {
        wide_d = set;  // the first beyond 127; the rest follow it
      }
    }
    if (wide_d != nullptr) wide_size_d = static_cast<size_t>(set - wide_d);
  }
  bool operator()(wchar_t c) const {
    const auto u = static_cast<uint32_t>(c);
    if (u < ASCII) return (ascii_d[u >> 6] >> (u & 63) & 1) != 0;
    return wide_size_d > 0 && wmemchr(wide_d, c, wide_size_d) != nullptr;
  }

 private:
  static constexpr uint32_t ASCII = 128;
  uint64_t ascii_d[2] = {};
  const wchar_t* wide_d = nullptr;
  size_t wide_size_d = 0;
};

InSet inSet(const wchar_t* set) { return InSet(set); }

template <typename Test>
auto negate(Test test) {
  return [test](wchar_t c) { return !test(c); };
}

auto equalTo(wchar_t c) {
  return [c](wchar_t x) { return x == c; };
}

// Whether n characters agree; patterns are mostly a few characters long, so
// short ones are compared in place.
inline bool sameChars(const wchar_t* a, const wchar_t* b, int32_t n) {
  constexpr int32_t SHORT = 8;
  if (n > SHORT) return wmemcmp(a, b, static_cast<size_t>(n)) == 0;
  for (int32_t i = 0; i < n; i++) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

int32_t SysString::firstStr(const SysString& text, int32_t start) const {
  return findText(text.value_d, text.length(), start);
}

int32_t SysString::firstStr(const wchar_t* text, int32_t start) const {
  return findText(text, text == nullptr ? 0 : static_cast<int32_t>(vakt_wcslen(text)), start);
}

int32_t SysString::findText(const wchar_t* text, int32_t n, int32_t start) const {
  int32_t len = length();
  if (start < 0) start = 0;
  if (start > len) return -1;
  // Candidates are found by the pattern's first character that is not a
  // blank (blanks are the most frequent character of text), then compared
  // whole.
  if (n == 0) return start;
  if (len - start < n) return -1;
  int32_t k = 0;
  while (k < n - 1 && text[k] == L' ') k++;
  const wchar_t* end = value_d + len;
  for (const wchar_t* p = value_d + start + k; end - p >= n - k; p++) {
    p = wmemchr(p, text[k], static_cast<size_t>(end - p - (n - k) + 1));
    if (p == nullptr) return -1;
    if (sameChars(p - k, text, n)) return static_cast<int32_t>(p - k - value_d);
  }
  return -1;
}

int32_t SysString::lastStr(const SysString& text, int32_t end) const {
  return lastStr(text.value_d, end);
}

int32_t SysString::lastStr(const wchar_t* text, int32_t end) const {
  int32_t len = length();
  if (len == 0 || end < -1) return -1;
  if (text == nullptr) text = NULL_STRING;
  int32_t n = static_cast<int32_t>(vakt_wcslen(text));
  if (end == -1 || end >= len - 1) {
    if (n == len && sameChars(value_d, text, n)) return 0;
    end = len - 1;
  }
  // The greatest p whose occurrence ends at or before end.
  if (n == 0) return end + 1;
  for (int32_t p = end - n + 1; p >= 0; p--) {
    if (value_d[p] == text[0] && sameChars(value_d + p + 1, text + 1, n - 1)) return p;
  }
  return -1;
}

int32_t SysString::firstChr(const SysString& set, int32_t start) const {
  return scanForward(value_d, length(), start, inSet(set.value_d));
}

int32_t SysString::firstChr(wchar_t c, int32_t start) const {
  const int32_t len = length();
  if (start < 0) start = 0;
  if (start >= len) return -1;
  const wchar_t* at = wmemchr(value_d + start, c, static_cast<size_t>(len - start));
  return at == nullptr ? -1 : static_cast<int32_t>(at - value_d);
}

int32_t SysString::lastChr(const SysString& set, int32_t end) const {
  return scanBackward(value_d, length(), end, inSet(set.value_d));
}

int32_t SysString::lastChr(wchar_t c, int32_t end) const {
  return scanBackward(value_d, length(), end, equalTo(c));
}

int32_t SysString::firstNotChr(const SysString& set, int32_t start) const {
  return scanForward(value_d, length(), start, negate(inSet(set.value_d)));
}

int32_t SysString::firstNotChr(wchar_t c, int32_t start) const {
  return scanForward(value_d, length(), start, negate(equalTo(c)));
}

int32_t SysString::lastNotChr(const SysString& set, int32_t end) const {
  return scanBackward(value_d, length(), end, negate(inSet(set.value_d)));
}

int32_t SysString::lastNotChr(wchar_t c, int32_t end) const {
  return scanBackward(value_d, length(), end, negate(equalTo(c)));
}

int32_t SysString::firstChar(int32_t start, CharTest test) const {
  return scanForward(value_d, length(), start, test);
}

int32_t SysString::firstNotChar(int32_t start, CharTest test) const {
  return scanForward(value_d, length(), start, negate(test));
}

int32_t SysString::lastChar(int32_t end, CharTest test) const {
  return scanBackward(value_d, length(), end, test);
}

int32_t SysString::lastNotChar(int32_t end, CharTest test) const {
  return scanBackward(value_d, length(), end, negate(test));
}

int32_t SysString::numEqual(wchar_t c) const {
  int32_t count = 0;
  for (const wchar_t* p = value_d; *p != L'\0'; p++) count += *p == c;
  return count;
}

bool SysString::substr(SysString& result, int32_t offset, int32_t count) const {
  if (&result == this) {
    return Error::handle(CLASS_NAME, L"substr", Error::ERR_MEM, FCLIB_UNIT, __LINE__);
  }
  int32_t len = length();
  if (offset < 0) offset = 0;
  if (offset > len || count == 0) {
    result.clear(Integral::RESET);
    return false;
  }
  if (count < 0 || count > len - offset) count = len - offset;
  result.assignRange(value_d + offset, count);
  return true;
}

bool SysString::insert(const SysString& text, int32_t pos) {
  int32_t len = length();
  if (pos > len) return concat(text);
  if (&text == this) {
    return Error::handle(CLASS_NAME, L"insert", Error::ERR_MEM, FCLIB_UNIT, __LINE__);
  }
  int32_t n = text.length();
  if (n == 0) return true;
  if (pos < 1) {
    SysString joined;
    joined.concat(text, *this);
    return swap(joined);
  }
  if (capacity_d < len + n) growMem(len + n);
  wmemmove(value_d + pos + n, value_d + pos, len - pos + 1);
  wmemcpy(value_d + pos, text.value_d, n);
  length_d = len + n;
  return true;
}

bool SysString::insert(const wchar_t* text, int32_t pos) {
  static SysString& copy = *new SysString;  // outlives static destructors
  copy.assign(text);
  return insert(copy, pos);
}

bool SysString::replace(const SysString& text, int32_t pos) {
  if (pos < 0) {
    return Error::handle(CLASS_NAME, L"replace", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  int32_t n = text.length();
  if (n == 0) return true;
  if (&text == this) {
    SysString copy(text);
    return replace(copy, pos);
  }
  int32_t len = length();
  if (pos >= len) return concat(text);
  if (n < len - pos) {
    wmemcpy(value_d + pos, text.value_d, n);
  } else {
    value_d[pos] = L'\0';
    length_d = pos;
    concat(text);
  }
  return true;
}

bool SysString::replace(const wchar_t* text, int32_t pos) {
  static SysString& copy = *new SysString;  // outlives static destructors
  copy.assign(text);
  return replace(copy, pos);
}

bool SysString::replace(const SysString& old_text, const SysString& new_text) {
  int32_t pos = firstStr(old_text);
  if (pos < 0) return false;
  // An empty old text is found in front: the new text is put there.
  if (old_text.length() > 0) deleteRange(pos, old_text.length());
  insert(new_text, pos);
  return true;
}

namespace {

// The result of replacing every occurrence when the new text holds the old
// one: each occurrence in the original text once, left to right. `out`
// holds the text before the first occurrence, at pos.
void replaceEachOnce(const SysString& text, int32_t pos, const SysString& old_text,
                     const SysString& new_text, std::vector<wchar_t>& out) {
  const wchar_t* chars = text.getValue();
  const wchar_t* new_chars = new_text.getValue();
  int32_t from = pos;
  for (; pos >= 0; pos = text.firstStr(old_text, from)) {
    out.insert(out.end(), chars + from, chars + pos);
    out.insert(out.end(), new_chars, new_chars + new_text.length());
    from = pos + old_text.length();
  }
  out.insert(out.end(), chars + from, chars + text.length());
}

// The result of replacing again and again, each search from the beginning,
// when the new text does not hold the old one. The text already passed
// holds no occurrence, so the next one is the first to end after it:
// characters are passed one by one, and an occurrence ending at the last
// one is replaced by the new text, whose characters are then passed before
// the rest of the text. Once the last n - 1 characters passed are the
// text's own, unchanged, the next occurrence is the text's own first one
// from there, and the search jumps to it.
class RestartingReplacement {
 public:
  RestartingReplacement(const SysString& text, const SysString& old_text, const SysString& new_text,
                        std::vector<wchar_t>& out)
      : text_(text), old_(old_text), new_(new_text), n_(old_text.length()), out_(out) {}

  // Builds the result; `out` holds the text before the first occurrence, at
  // pos.
  void run(int32_t pos) {
    next_ = pos + n_;
    queueNewText();
    for (;;) {
      if (!pending_.empty()) {
        pass(takePending());
      } else if (copied_ >= n_ - 1) {
        if (!jumpToNextOccurrence()) return;
      } else if (next_ < text_.length()) {
        pass(takeOwn());
      } else {
        return;
      }
    }
  }

 private:
  const SysString& text_;
  const SysString& old_;
  const SysString& new_;
  const int32_t n_;
  std::vector<wchar_t>& out_;
  std::vector<wchar_t> pending_;  // the new text's characters to pass, next at the back
  int32_t next_ = 0;              // the text's next own character
  int32_t copied_ = 0;            // characters at the end of out copied from the text

  // An occurrence was replaced: its new text is passed next.
  void queueNewText() {
    const wchar_t* chars = new_.getValue();
    pending_.insert(pending_.end(), std::make_reverse_iterator(chars + new_.length()),
                    std::make_reverse_iterator(chars));
    copied_ = 0;
  }

  wchar_t takePending() {
    const wchar_t c = pending_.back();
    pending_.pop_back();
    copied_ = 0;
    return c;
  }

  wchar_t takeOwn() {
    copied_++;
    return text_.getValue()[next_++];
  }

  // Appends a character; an occurrence ending with it is replaced.
  void pass(wchar_t c) {
    out_.push_back(c);
    const auto n = static_cast<size_t>(n_);
    if (c == old_.getValue()[n_ - 1] && out_.size() >= n &&
        sameChars(out_.data() + out_.size() - n, old_.getValue(), n_)) {
      out_.resize(out_.size() - n);
      queueNewText();
    }
  }

  // Moves to the text's next occurrence, which may begin among the last
  // n - 1 characters passed, and replaces it; false after copying the rest
  // of the text when there is none.
  bool jumpToNextOccurrence() {
    const wchar_t* chars = text_.getValue();
    const int32_t pos = text_.firstStr(old_, next_ - (n_ - 1));
    if (pos < 0) {
      out_.insert(out_.end(), chars + next_, chars + text_.length());
      return false;
    }
    if (pos >= next_) {
      out_.insert(out_.end(), chars + next_, chars + pos);
    } else {
      out_.resize(out_.size() - static_cast<size_t>(next_ - pos));
    }
    next_ = pos + n_;
    queueNewText();
    return true;
  }
};

}  // namespace

void SysString::replaceCharInPlace(int32_t pos, wchar_t old_char, const SysString& new_text) {
  int32_t kept = pos;
  for (int32_t i = pos; i < length_d; i++) {
    if (value_d[i] != old_char) {
      value_d[kept++] = value_d[i];
    } else if (new_text.length() == 1) {
      value_d[kept++] = new_text.value_d[0];
    }
  }
  value_d[kept] = L'\0';
  length_d = kept;
}

bool SysString::replaceAll(const SysString& old_text, const SysString& new_text) {
  // Operands taken from this string are copied, as the text changes under them.
  if (&old_text == this || &new_text == this) {
    SysString old_copy(old_text);
    SysString new_copy(new_text);
    return replaceAll(old_copy, new_copy);
  }
  const int32_t n = old_text.length();
  const int32_t m = new_text.length();
  const int32_t pos = n == 0 ? -1 : firstStr(old_text);
  if (pos < 0) return false;
  // One character for one or for none: the text does not grow, and no
  // replacement can make a new occurrence.
  if (n == 1 && m <= 1) {
    replaceCharInPlace(pos, old_text.value_d[0], new_text);
    return true;
  }
  std::vector<wchar_t> out;
  out.reserve(static_cast<size_t>(length()) + (m > n ? static_cast<size_t>(m - n) * 4 : 0));
  out.assign(value_d, value_d + pos);
  // A new text shorter than the old one cannot hold it.
  if (m >= n && new_text.firstStr(old_text, 0) >= 0) {
    replaceEachOnce(*this, pos, old_text, new_text, out);
  } else {
    RestartingReplacement(*this, old_text, new_text, out).run(pos);
  }
  assignRange(out.data(), static_cast<int32_t>(out.size()));
  return true;
}

bool SysString::deleteRange(int32_t offset, int32_t count) {
  int32_t len = length();
  if (offset < 0 || offset >= len || static_cast<int64_t>(offset) + count > len) {
    return Error::handle(CLASS_NAME, L"deleteRange", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  if (count < 0) count = len - offset;
  if (count == 0) return true;
  wmemmove(value_d + offset, value_d + offset + count, len - offset - count + 1);
  length_d = len - count;
  return true;
}

namespace {

// Keeps the characters from first to last (inclusive) at the front of the
// buffer; no range (-1) empties the text. Returns the length kept.
int32_t keepRange(wchar_t* text, int32_t first, int32_t last) {
  if (first < 0 || last < 0) {
    text[0] = L'\0';
    return 0;
  }
  int32_t n = last - first + 1;
  if (first > 0) wmemmove(text, text + first, n);
  text[n] = L'\0';
  return n;
}

// The trims over one test of the characters to remove; returns the new
// length.
template <typename Remove>
int32_t trimText(wchar_t* text, int32_t length, bool left, bool right, Remove remove) {
  if (length == 0) return 0;  // the shared empty buffer is never written
  int32_t first = left ? scanForward(text, length, 0, negate(remove)) : 0;
  int32_t last = right ? scanBackward(text, length, -1, negate(remove)) : length - 1;
  return keepRange(text, first, last);
}

bool isBlank(wchar_t c) { return SysChar::isSpace(c); }

}  // namespace

bool SysString::trim() {
  length_d = trimText(value_d, length_d, true, true, isBlank);
  return true;
}

bool SysString::trim(const SysString& set) { return trim(set.value_d); }

bool SysString::trim(const wchar_t* set) {
  length_d = trimText(value_d, length_d, true, true, inSet(set));
  return true;
}

bool SysString::trimLeft() {
  length_d = trimText(value_d, length_d, true, false, isBlank);
  return true;
}

bool SysString::trimLeft(const SysString& set) { return trimLeft(set.value_d); }

bool SysString::trimLeft(const wchar_t* set) {
  length_d = trimText(value_d, length_d, true, false, inSet(set));
  return true;
}

bool SysString::trimRight() {
  length_d = trimText(value_d, length_d, false, true, isBlank);
  return true;
}

bool SysString::trimRight(const SysString& set) { return trimRight(set.value_d); }

bool SysString::trimRight(const wchar_t* set) {
  length_d = trimText(value_d, length_d, false, true, inSet(set));
  return true;
}

bool SysString::symbolPad(const SysString& symbols) {
  int32_t n = length();
  if (n == 0) return true;
  // Every symbol gets one blank on each side, runs of white space become
  // one blank; at most 2n + 1 characters.
  SysString padded(2 * n + 1);
  wchar_t* out = padded.value_d;
  InSet symbol = inSet(symbols.value_d);
  bool after_blank = false;
  for (int32_t i = 0; i < n; i++) {
    wchar_t c = value_d[i];
    if (after_blank) {
      if (symbol(c)) {
        *out++ = c;
        *out++ = L' ';
      } else if (!SysChar::isSpace(c)) {
        *out++ = c;
        after_blank = false;
      }
    } else if (symbol(c)) {
      *out++ = L' ';
      *out++ = c;
      *out++ = L' ';
      after_blank = true;
    } else if (SysChar::isSpace(c)) {
      *out++ = L' ';
      after_blank = true;
    } else {
      *out++ = c;
    }
  }
  *out = L'\0';
  padded.length_d = static_cast<int32_t>(out - padded.value_d);
  padded.trim();
  return assign(padded);
}

namespace {

// Counts the runs of characters that are not delimiters: the characters
// that are not delimiters and begin the text or follow one.
template <typename Delimiter>
int32_t countRuns(const wchar_t* text, int32_t length, Delimiter delimiter) {
  int32_t count = length > 0 && !delimiter(text[0]);
  // Both tests taken without a branch, so the loop can run on vectors.
  for (int32_t i = 1; i < length; i++) {
    count +=
        static_cast<int32_t>(!delimiter(text[i])) & static_cast<int32_t>(delimiter(text[i - 1]));
  }
  return count;
}

}  // namespace

template <typename Test>
bool SysString::tokenizeBy(SysString& token, int32_t& pos, Test is_delimiter) const {
  if (&token == this) {
    return Error::handle(CLASS_NAME, L"tokenize", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  token.clear(Integral::RESET);
  int32_t len = length();
  if (pos >= len) {
    pos = len;
    return false;
  }
  int32_t start = scanForward(value_d, len, pos, negate(is_delimiter));
  if (start < 0) {
    pos = len;
    return false;
  }
  int32_t end = scanForward(value_d, len, start, is_delimiter);
  if (end < 0) end = len;
  token.assignRange(value_d + start, end - start);
  pos = end;
  return true;
}

bool SysString::tokenize(SysString& token, int32_t& pos, const SysString& delimiters) const {
  // The token is cleared first: delimiters given by the token itself are
  // copied aside.
  if (&delimiters == &token) return tokenize(token, pos, SysString(delimiters));
  return tokenizeBy(token, pos, inSet(delimiters.value_d));
}

bool SysString::tokenize(SysString& token, int32_t& pos) const {
  return tokenizeBy(token, pos, equalTo(L' '));
}

bool SysString::tokenize(SysString& token, int32_t& pos, wchar_t delimiter) const {
  return tokenizeBy(token, pos, equalTo(delimiter));
}

int32_t SysString::countTokens(const SysString& delimiters) const {
  return countRuns(value_d, length(), inSet(delimiters.value_d));
}

int32_t SysString::countTokens() const { return countRuns(value_d, length(), equalTo(L' ')); }

int32_t SysString::countTokens(wchar_t delimiter) const {
  return countRuns(value_d, length(), equalTo(delimiter));
}
