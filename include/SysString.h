// SysString: the wide-character text type of the whole system.
//
// A NUL-ended buffer of 32-bit wide characters whose capacity grows exactly to
// need (never by a factor). Empty strings without a buffer share one read-only
// NUL character. Conversion from and to 8-bit text goes through SysChar; the
// two casts to plain arrays copy into a process-wide ring of scratch buffers, so
// their results are for immediate use as call arguments only.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <type_traits>

#include "Integral.h"
#include "SysChar.h"

class SysString {
 public:
  static const SysString CLASS_NAME;
  static constexpr wchar_t NULL_STRING[1] = {L'\0'};
  static inline Integral::DEBUG debug_level_d = Integral::NONE;

  static constexpr int32_t ERR = 1300;
  // The limit of 8-bit text decoded by the byte constructor.
  static constexpr int32_t DEF_DECODE_MAX = 8192;

  // "Fatal N" ends the run with Error's report N (52 bad argument, 54 memory
  // corrupt, 55 out of memory); "warning N" is reported and the call goes on.

  // ---- storage, construction and byte conversion ----
  // A copy whose capacity is exactly the other's length (an empty one shares
  // the empty buffer).
  SysString(const SysString& other);
  // A copy of the wide text; null or "" shares the empty buffer.
  SysString(const wchar_t* text);
  // Decodes as assign(text, DEF_DECODE_MAX, encoding) does: at most 8192
  // characters, warning 56 when the limit is reached.
  SysString(const unsigned char* text, SysChar::ENCODE encoding = SysChar::ASCII);
  // An empty string with room for `capacity` characters; 0 or less shares the
  // empty buffer.
  explicit SysString(int32_t capacity = 0);
  // Frees the buffer: fatal 54 for a string left without one by freeMem.
  ~SysString();

  // As assign: a string assigned to itself is left as it is.
  SysString& operator=(const SysString& other) {
    assign(other);
    return *this;
  }

  // Gives a string left without a buffer by freeMem the shared empty buffer
  // (freeMem leaves the capacity 0); fatal 54 when it has a buffer, fatal 55
  // when memory runs out.
  bool allocateMem();
  // Gives the buffer back and leaves the string without any: allocateMem must
  // follow before any other use, the destructor included. Fatal 54 when there
  // is no buffer to give back (a second freeMem).
  bool freeMem();
  // Grows the buffer to exactly `capacity`, keeping the text; true, also when
  // it is already that large.
  bool growMem(int32_t capacity);
  // growMem when `capacity` exceeds the current one; never shrinks. True.
  bool setCapacity(int32_t capacity) { return capacity > capacity_d ? growMem(capacity) : true; }
  // Empties the text. RETAIN and RESET keep the buffer; RELEASE and FREE (any
  // mode above RESET) return to the shared empty buffer. True.
  bool clear(Integral::CMODE cmode = Integral::RESET);
  // (capacity + 1) * 4 + 8 bytes: 12 also on the shared empty buffer.
  int32_t memSize() const { return (capacity_d + 1) * 4 + 8; }

  // Replaces the text, taking a buffer of exactly its length only when the
  // present one is too small. A string assigned to itself stays as it is, a
  // null text gives "", a text inside this string's own buffer is copied
  // first. True.
  bool assign(const SysString& other);
  bool assign(const wchar_t* text);
  // Decodes at most `max` characters of 8-bit text (null: ""), ending at a 0
  // byte (UTF16: at a character whose first byte is 0). Reaching `max`, even
  // exactly at the text's end, is warning 56 and still true. A byte that does
  // not decode (UTF8: 0x80 or above) is warning 1100 after SysChar's own:
  // false, the text empty.
  bool assign(const unsigned char* text, int32_t max, SysChar::ENCODE encoding = SysChar::ASCII);
  // The same, reading at most the first `nbytes` bytes: their end also ends the
  // text, and a character whose bytes are not all there (an odd last UTF16 byte)
  // is not read. A 0 byte still ends the text, and in UTF16 so does any
  // character whose first byte is 0: UTF16 is in native order, so on a
  // little-endian machine every character whose low byte is 0 (U+0100, ...).
  bool assign(const unsigned char* text, int32_t max, SysChar::ENCODE encoding, int32_t nbytes);

  // Exchanges the two buffers with their texts; true.
  bool swap(SysString& other);

  // Appends, growing a buffer that is too small to exactly the new length.
  // Appending a string to itself is fatal 54 unless it is empty;
  // concat(getValue()) and concat(*this, *this) double it instead.
  bool concat(const SysString& other);
  // Null or "" appends nothing; a text inside this string's own buffer is
  // copied first, so concat(getValue()) doubles the text. True.
  bool concat(const wchar_t* text);
  // The NUL character appends nothing; true.
  bool concat(wchar_t c);
  // This string becomes first followed by second; either or both may be this
  // string itself (joined in a temporary, never fatal). True.
  bool concat(const SysString& first, const SysString& second);

  // Copies at most size - 1 characters, fills the rest of those places with
  // NULs and puts a NUL at size - 1; returns how many were copied. A null
  // buffer or a size below 1 is fatal 52.
  int32_t getBuffer(wchar_t* buffer, int32_t size) const;
  // Encodes at most size - 1 characters: `size` counts characters whatever the
  // encoding, 1 byte each in ASCII and UTF8, 2 in UTF16 (the low 16 bits, native
  // order), and a single 0 byte ends them, so a UTF16 buffer needs
  // 2 * (size - 1) + 1 bytes. Returns the number of bytes before that 0. ASCII
  // keeps each character's low byte without a report; a character UTF8 cannot
  // hold (0x80 or above) is warning 1100 after SysChar's own and returns 0, the
  // bytes so far ended by a 0 byte. A null buffer or a size below 1 is fatal 52.
  int32_t getBuffer(unsigned char* buffer, int32_t size,
                    SysChar::ENCODE encoding = SysChar::ASCII) const;

  // A NUL-ended copy of the text in the cast ring: wide, or each character's
  // low byte. It stays valid until the ring wraps over it or replaces its
  // buffer (at the second switch of buffers after it) or the static buffers
  // are released; use it at once. A copy larger than a scratch buffer can be
  // (about 2 GiB) is fatal 55.
  operator wchar_t*() const;
  operator unsigned char*() const;

  // One process-wide empty string, never destroyed; every caller shares it, so
  // it must be left empty.
  static SysString& getEmptyString();

  // The characters before the NUL.
  int32_t length() const {
    // Debug builds check that every change of the text kept the count.
    assert(length_d == static_cast<int32_t>(vakt_wcslen(value_d)));
    return length_d;
  }
  // The characters the buffer holds besides its NUL; 0 on the shared empty
  // buffer.
  int32_t getCapacity() const { return capacity_d; }

  // ---- thin wrappers over the wide-character functions ----
  // wcslen, wcsstr and the three-argument wcstok, results unchanged.
  static size_t vakt_wcslen(const wchar_t* text);
  static wchar_t* vakt_wcsstr(const wchar_t* text, const wchar_t* pattern);
  static wchar_t* vakt_wcstok(wchar_t* text, const wchar_t* delimiters, wchar_t** save);
  // Stream forms: streams are byte-oriented, byte b is character b.
  // Writes each character as one byte: 1, or -1 at the first character above
  // 0xFF (those before it are written) or a failed write.
  static int32_t vakt_fputws(const wchar_t* text, FILE* stream);
  // Reads at most size - 1 bytes, up to and including a newline, NUL-ended;
  // null when nothing was read: at the end, or for a size below 2.
  static wchar_t* vakt_fgetws(wchar_t* buffer, int size, FILE* stream);
  // c, or -1 for a character outside 0..0xFF or a failed write.
  static int32_t vakt_fputwc(int32_t c, FILE* stream);
  // The next byte, or -1 at the end or on an error.
  static int32_t vakt_fgetwc(FILE* stream);

  // ---- numbers, booleans and enumeration names as text ----
  // Default formats. A conversion given its type's own default array (the
  // same address) uses the 8-bit twin as it is; any other format is narrowed.
  // "%ld" / "%lu" apply to 32-bit values widened to long / unsigned long.
  static constexpr wchar_t DEF_FMT_VOIDP[] = L"%p";
  static constexpr char DEF_FMT_VOIDP_8BIT[] = "%p";
  static constexpr wchar_t DEF_FMT_LONG[] = L"%ld";
  static constexpr char DEF_FMT_LONG_8BIT[] = "%ld";
  static constexpr wchar_t DEF_FMT_ULONG[] = L"%lu";
  static constexpr char DEF_FMT_ULONG_8BIT[] = "%lu";
  static constexpr wchar_t DEF_FMT_LLONG[] = L"%lld";
  static constexpr char DEF_FMT_LLONG_8BIT[] = "%lld";
  static constexpr wchar_t DEF_FMT_ULLONG[] = L"%llu";
  static constexpr char DEF_FMT_ULLONG_8BIT[] = "%llu";
  static constexpr wchar_t DEF_FMT_FLOAT[] = L"%g";
  static constexpr char DEF_WFMT_FLOAT_8BIT[] = "%.6g";
  static constexpr char DEF_RFMT_FLOAT_8BIT[] = "%g";
  static constexpr wchar_t DEF_FMT_DOUBLE[] = L"%.17lg";
  static constexpr char DEF_WFMT_DOUBLE_8BIT[] = "%.17lg";
  static constexpr char DEF_RFMT_DOUBLE_8BIT[] = "%lg";

  // Size of each conversion's 8-bit format and output scratch buffers.
  static constexpr int32_t NUMBER_BUFFER_SIZE = 1024;

  static const SysString DEF_VALUE;
  static const SysString NULL_PTR;
  static const SysString BOOL_TRUE;
  static const SysString BOOL_FALSE;
  static const SysString DBG_NONE;
  static const SysString DBG_BRIEF;
  static const SysString DBG_DETAILED;
  static const SysString DBG_ALL;
  static const SysString CMP_LESSER;
  static const SysString CMP_EQUAL;
  static const SysString CMP_GREATER;
  static const SysString MODE_READ_ONLY;
  static const SysString MODE_READ_PLUS;
  static const SysString MODE_WRITE_ONLY;
  static const SysString MODE_WRITE_PLUS;
  static const SysString MODE_APPEND_ONLY;
  static const SysString MODE_APPEND_PLUS;
  static const SysString TYPE_TEXT;
  static const SysString TYPE_BINARY;
  static const SysString BMODE_NATIVE;
  static const SysString BMODE_SWAP;
  static const SysString BMODE_BIG_ENDIAN;
  static const SysString BMODE_LITTLE_ENDIAN;
  static const SysString ENCODE_ASCII;
  static const SysString ENCODE_UTF8;
  static const SysString ENCODE_UTF16;
  static const SysString MMGR_MODE_OPTIMIZE;
  static const SysString MMGR_MODE_TRACK;

  // The nine numeric element types.
  template <typename T>
  static constexpr bool is_number_v =
      std::is_same_v<T, uint8_t> || std::is_same_v<T, uint16_t> || std::is_same_v<T, uint32_t> ||
      std::is_same_v<T, uint64_t> || std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t> ||
      std::is_same_v<T, int64_t> || std::is_same_v<T, float> || std::is_same_v<T, double>;

  // The default wide format of a number type.
  template <typename T>
  static constexpr const wchar_t* defaultFormat() {
    if constexpr (std::is_same_v<T, float>) {
      return DEF_FMT_FLOAT;
    } else if constexpr (std::is_same_v<T, double>) {
      return DEF_FMT_DOUBLE;
    } else if constexpr (std::is_same_v<T, uint64_t>) {
      return DEF_FMT_ULLONG;
    } else if constexpr (std::is_same_v<T, int64_t>) {
      return DEF_FMT_LLONG;
    } else if constexpr (std::is_same_v<T, uint16_t> || std::is_same_v<T, uint32_t>) {
      return DEF_FMT_ULONG;
    } else {
      return DEF_FMT_LONG;
    }
  }

  // A number as text with a printf format; false, the text empty, when
  // nothing was written. A format without a conversion is the text itself. A
  // null format, or one with a second or unfinished conversion, a '*', or a
  // conversion of another class than the value's, is fatal 52. The caller's
  // length modifier is replaced by the argument's: values up to 32 bits print
  // as their 32 bits (d and i signed, the others unsigned), cut to 16 or 8
  // bits by h or hh.
  template <typename T>
  bool assign(T value, const wchar_t* format = defaultFormat<T>()) requires is_number_v<T>;
  // Appends what assign writes (the same formats are fatal); true even when
  // that is nothing.
  template <typename T>
  bool concat(T value, const wchar_t* format = defaultFormat<T>()) requires is_number_v<T>;
  // Reads one number as scanf does (leading blanks skipped, reading stops at
  // the first character that cannot continue it), from each character's low
  // byte. The 8- and 16-bit types keep the low bits of a 32-bit read ("300"
  // gives the byte 44) and stay unchanged on failure; the others are 0 on
  // failure. Reads saturate at the ends of the 32- or 64-bit range, but an
  // unsigned one wraps a negative that fits ("-1": the maximum).
  template <typename T>
  bool get(T& value) const requires is_number_v<T>;

  // Pointers: "null" for a null pointer whatever the format; else the format
  // must hold one %p without a length modifier, or no conversion (otherwise
  // fatal 52, as is a null format). get: any text holding "null" reads null;
  // otherwise hexadecimal digits, false with null when there are none.
  bool assign(const void* value, const wchar_t* format = DEF_FMT_VOIDP);
  bool concat(const void* value, const wchar_t* format = DEF_FMT_VOIDP);
  bool get(void*& value) const;

  // "true" / "false", exactly: get of any other text (case and blanks count)
  // is false and leaves the value.
  bool assign(bool value);
  bool concat(bool value);
  bool get(bool& value) const;

  // One character (the NUL character gives an empty text); get needs a text of
  // exactly one character, else false with the value left.
  bool assign(wchar_t c);
  bool get(wchar_t& c) const;
  bool get(SysChar& c) const;

  // The name of a value of Integral::DEBUG, Integral::COMPARE, File::MODE,
  // File::TYPE, File::BMODE, SysChar::ENCODE or MemoryManager::MODE; a value
  // outside its enumeration is fatal 52.
  template <typename E>
  bool assign(E value) requires std::is_enum_v<E>;

  // Complex numbers of float, double or int32_t parts: "re + imj", each part in
  // its type's default format ("1 + -2j").
  template <typename T>
  bool assign(const SysComplex<T>& value);
  template <typename T>
  bool concat(const SysComplex<T>& value);
  // Reads "a + b" or "a - b" (the minus negates b), the "j" after b optional,
  // or one number, the imaginary part when it ends in "j"; false when a part
  // is no number (read as 0). A "j" inside the text, a blank text or more than
  // one separating sign is fatal 52.
  template <typename T>
  bool get(SysComplex<T>& value) const;

  // ---- search, edit, tokens, comparison, case and debug text ----
  static const SysString DBG_FORMAT_0;
  static const SysString DBG_FORMAT_1;
  static const SysString DBG_FORMAT_2;
  static const SysString DBG_FORMAT_3;
  static const SysString DBGS_FORMAT_0;
  static const SysString DBGS_FORMAT_1;
  static const SysString DBGS_FORMAT_2;
  static const SysString DBGS_FORMAT_3;

  // A character test such as SysChar::isSpace.
  using CharTest = bool (*)(wchar_t);

  // Searches give a position or -1. A start of -1 (any negative one) means
  // from the beginning, a start past the text finds nothing; an end of -1 (or
  // at or past the last character) means the whole text, one below -1 finds
  // nothing.
  // The first occurrence beginning at or after start; an empty (or null) text
  // is found at start itself.
  int32_t firstStr(const SysString& text, int32_t start = -1) const;
  int32_t firstStr(const wchar_t* text, int32_t start = -1) const;
  // The last occurrence lying wholly at or before end; -1 in an empty string.
  // An empty (or null) text gives end + 1 (the length, for the whole text).
  int32_t lastStr(const SysString& text, int32_t end = -1) const;
  int32_t lastStr(const wchar_t* text, int32_t end = -1) const;
  // The first / last position whose character is in the set or equals c (the
  // NUL is never found); the Not forms: is not in the set, differs from c.
  int32_t firstChr(const SysString& set, int32_t start = -1) const;
  int32_t firstChr(wchar_t c, int32_t start = -1) const;
  int32_t lastChr(const SysString& set, int32_t end = -1) const;
  int32_t lastChr(wchar_t c, int32_t end = -1) const;
  int32_t firstNotChr(const SysString& set, int32_t start = -1) const;
  int32_t firstNotChr(wchar_t c, int32_t start = -1) const;
  int32_t lastNotChr(const SysString& set, int32_t end = -1) const;
  int32_t lastNotChr(wchar_t c, int32_t end = -1) const;
  // The first / last character that passes (Not: fails) the test.
  int32_t firstChar(int32_t start, CharTest test) const;
  int32_t firstNotChar(int32_t start, CharTest test) const;
  int32_t lastChar(int32_t end, CharTest test) const;
  int32_t lastNotChar(int32_t end, CharTest test) const;
  // How many characters equal c.
  int32_t numEqual(wchar_t c) const;

  // Edits.
  // Copies count characters from offset into `result`, sized exactly (a
  // negative offset counts as 0, a negative or too large count takes the
  // rest). False with `result` empty when offset lies past the end or count is
  // 0; fatal 54 when `result` is this string.
  bool substr(SysString& result, int32_t offset, int32_t count) const;
  // Inserts the text before pos: pos below 1 puts it in front, past the end
  // appends; an empty text changes nothing. This string as the text is fatal
  // 54 (past the end through concat, which lets an empty one pass).
  bool insert(const SysString& text, int32_t pos);
  // The same through a copy, so a text from this string's buffer is fine.
  bool insert(const wchar_t* text, int32_t pos);
  // Overwrites from pos, extending the string where the text runs past its
  // end; pos at or past the end appends. An empty text changes nothing, this
  // string itself is copied first; pos below 0 is fatal 52.
  bool replace(const SysString& text, int32_t pos);
  bool replace(const wchar_t* text, int32_t pos);
  // Replaces the first occurrence (an empty old text: new_text goes in front);
  // false, no report, when there is none. new_text being this string is
  // fatal 54 (through insert) when old_text is found.
  bool replace(const SysString& old_text, const SysString& new_text);
  // Replaces every occurrence; false, nothing changed, when old_text is empty
  // or absent. Operands that are this string are copied first. When new_text
  // does not hold old_text, the result is as if the search started again from
  // the beginning after each replacement, so occurrences that replacements
  // form are replaced too ("aaa", "aa" by "a": "a"); that need not end ("aab",
  // "ab" by "bbaa" never does). When new_text holds old_text, each occurrence
  // in the original text is replaced once, left to right ("aXa", "a" by "ba":
  // "baXba").
  bool replaceAll(const SysString& old_text, const SysString& new_text);
  // Removes count characters from offset (a negative count: to the end, 0:
  // nothing). An offset outside the text or a range past its end is fatal 52,
  // so any call on an empty string is.
  bool deleteRange(int32_t offset, int32_t count);
  // Removes white space (SysChar::isSpace), or the set's characters, at both
  // ends / the start / the end; a null set removes nothing. The buffer stays;
  // true.
  bool trim();
  bool trim(const SysString& set);
  bool trim(const wchar_t* set);
  bool trimLeft();
  bool trimLeft(const SysString& set);
  bool trimLeft(const wchar_t* set);
  bool trimRight();
  bool trimRight(const SysString& set);
  bool trimRight(const wchar_t* set);
  // Puts one blank on each side of every symbol, makes each run of white space
  // one blank and leaves none at either end; true.
  bool symbolPad(const SysString& symbols);

  // Tokens: from pos, skip delimiters, take up to the next delimiter and leave
  // pos on it. Delimiters default to " ". False, the token empty and pos at
  // the length, when no token is left; a negative pos counts as 0. The token
  // being this string is fatal 52.
  bool tokenize(SysString& token, int32_t& pos) const;
  bool tokenize(SysString& token, int32_t& pos, const SysString& delimiters) const;
  bool tokenize(SysString& token, int32_t& pos, wchar_t delimiter) const;
  // The number of tokens tokenize gives from position 0.
  int32_t countTokens() const;
  int32_t countTokens(const SysString& delimiters) const;
  int32_t countTokens(wchar_t delimiter) const;

  // Comparison by character code; a null text reads as "".
  Integral::COMPARE compare(const SysString& other) const;
  Integral::COMPARE compare(const wchar_t* other) const;
  // Compares first with second: this string plays no part.
  Integral::COMPARE compare(const SysString& first, const SysString& second) const;
  // At most count characters from offset against the other's from
  // other_offset. Either offset negative is fatal 52. An offset past this
  // text gives GREATER (EQUAL when other_offset is past the other's end too),
  // then other_offset past the other's end LESSER; only otherwise is a count
  // below 1 fatal 52.
  Integral::COMPARE comparePartial(const SysString& other, int32_t offset, int32_t count,
                                   int32_t other_offset) const;
  Integral::COMPARE comparePartial(const wchar_t* other, int32_t offset, int32_t count,
                                   int32_t other_offset) const;
  // Equality; without case_sensitive, ASCII letters match in either case.
  bool eq(const SysString& other, bool case_sensitive = true) const;
  bool eq(const wchar_t* other, bool case_sensitive = true) const;
  bool ne(const wchar_t* other, bool case_sensitive = true) const;
  // The order that compare gives.
  bool gt(const SysString& other) const;
  bool gt(const wchar_t* other) const;
  bool lt(const SysString& other) const;
  bool lt(const wchar_t* other) const;
  bool le(const wchar_t* other) const;
  bool ge(const wchar_t* other) const;

  // Case: ASCII letters only, other characters stay; true.
  bool toUpper();
  bool toLower();
  // Upper-cases the first character of each word; the rest keep their case.
  // Words are separated by white space, or by the characters of `separators`
  // (none: the whole text is one word).
  bool toMixed();
  bool toMixed(const SysString& separators);

  // Debug lines: "<class::message> member = value".
  // Makes this string "<cname::message> ", with room for 128 characters; true.
  bool debugStrPrefix(const SysString& cname, const wchar_t* message);
  // The prefix, then the member name, and " = " and the value when given.
  bool debugStr(const SysString& cname, const wchar_t* message, const wchar_t* member);
  bool debugStr(const SysString& cname, const wchar_t* message, const wchar_t* member,
                const SysString& value);
  // debugValue under this class's name.
  bool debug(const wchar_t* message) const { return debugValue(CLASS_NAME, message); }
  // Puts the debug line of this text under a class name on the console:
  // "<cname::message> value_d = (capacity >= length) "text"".
  bool debugValue(const SysString& cname, const wchar_t* message) const;

 private:
  // The first occurrence at or after start of the n characters of text.
  int32_t findText(const wchar_t* text, int32_t n, int32_t start) const;
  // Replaces the text by n characters (bytes count as characters 0..255),
  // ending early at a NUL; the buffer is replaced by one of exactly n only
  // when too small. The characters must not lie in this string's buffer.
  template <typename C>
  void assignRange(const C* text, int32_t n) {
    if (capacity_d < n) replaceBuffer(n);
    if (capacity_d == 0) return;  // the shared empty buffer already reads ""
    int32_t count = n > 0 ? n : 0;
    if constexpr (std::is_same_v<C, wchar_t>) {
      if (const wchar_t* nul = wmemchr(text, L'\0', static_cast<size_t>(count))) {
        count = static_cast<int32_t>(nul - text);
      }
      memcpy(value_d, text, static_cast<size_t>(count) * sizeof(wchar_t));
    } else {
      static_assert(sizeof(C) == 1);
      if (const void* nul = memchr(text, 0, static_cast<size_t>(count))) {
        count = static_cast<int32_t>(static_cast<const C*>(nul) - text);
      }
      for (int32_t i = 0; i < count; i++) {
        value_d[i] = static_cast<wchar_t>(static_cast<std::make_unsigned_t<C>>(text[i]));
      }
    }
    value_d[count] = L'\0';
    length_d = count;
  }
  // Formats with an 8-bit format into the scratch buffer (larger output gets
  // a second pass); false when nothing was written.
  template <typename V>
  bool assignFormatted(char* out, const char* format, V value);
  // Appends n characters that do not lie in this string's buffer.
  void appendRange(const wchar_t* text, int32_t n);
  // replaceAll of one character by the new text of one character or none,
  // in place from the first occurrence, at pos.
  void replaceCharInPlace(int32_t pos, wchar_t old_char, const SysString& new_text);
  // The tokenizer; `is_delimiter` tells the delimiters.
  template <typename Test>
  bool tokenizeBy(SysString& token, int32_t& pos, Test is_delimiter) const;

 public:
  // The wide text itself, for read-only use (always NUL-ended), until the
  // string next changes.
  const wchar_t* getValue() const { return value_d; }

 private:
  friend class File;  // reads lines straight into the buffer

  wchar_t* value_d;
  int32_t capacity_d;
  // The characters before the NUL, kept exact by every change of the text.
  int32_t length_d = 0;

  static wchar_t* nullString() { return const_cast<wchar_t*>(NULL_STRING); }
  bool usesEmptyBuffer() const { return value_d == NULL_STRING; }
  // Whether a text starts inside this string's own buffer.
  bool holds(const wchar_t* text) const {
    auto at = reinterpret_cast<uintptr_t>(text);
    return !usesEmptyBuffer() && at >= reinterpret_cast<uintptr_t>(value_d) &&
           at <= reinterpret_cast<uintptr_t>(value_d + capacity_d);
  }
  // Takes a new owned buffer of exactly n characters, dropping the text.
  void replaceBuffer(int32_t n);
};

// The constants of the SysString / SysChar / Integral core, in one place so
// that each is built before any later static that uses it.
inline const SysString SysString::CLASS_NAME{L"SysString"};
inline const SysString SysChar::CLASS_NAME{L"SysChar"};
inline const SysString Integral::CLASS_NAME{L"Integral"};
inline const SysString Integral::ENV_HOME{L"HOME"};
inline const SysString Integral::TMPDIR{L"/tmp"};
inline const SysString Integral::TMP_FMT_0{L"/tmp_"};
inline const SysString Integral::TMP_FMT_1{L"_"};
inline const SysString Integral::TMP_TEMPLATE{L"XXXXXX"};
inline const SysString Integral::ENV_VAKT{L"vakt"};
inline const SysString Integral::UNIX_CMD_COPY{L"cp"};
inline const SysString Integral::UNIX_CMD_MOVE{L"mv"};
inline const SysString Integral::UNIX_CMD_REDIR{L"2>&1"};
inline const SysString Integral::HELP_FORMAT{L"more %s"};
inline const SysString Integral::HELP_OPTION{L"-help"};

// Value names and debug pieces of SysString.
inline const SysString SysString::DEF_VALUE{};
inline const SysString SysString::NULL_PTR{L"null"};
inline const SysString SysString::BOOL_TRUE{L"true"};
inline const SysString SysString::BOOL_FALSE{L"false"};
inline const SysString SysString::DBG_NONE{L"none"};
inline const SysString SysString::DBG_BRIEF{L"brief"};
inline const SysString SysString::DBG_DETAILED{L"detailed"};
inline const SysString SysString::DBG_ALL{L"all"};
inline const SysString SysString::CMP_LESSER{L"lesser"};
inline const SysString SysString::CMP_EQUAL{L"equal"};
inline const SysString SysString::CMP_GREATER{L"greater"};
inline const SysString SysString::MODE_READ_ONLY{L"read only"};
inline const SysString SysString::MODE_READ_PLUS{L"read plus"};
inline const SysString SysString::MODE_WRITE_ONLY{L"write only"};
inline const SysString SysString::MODE_WRITE_PLUS{L"write plus"};
inline const SysString SysString::MODE_APPEND_ONLY{L"append only"};
inline const SysString SysString::MODE_APPEND_PLUS{L"append plus"};
inline const SysString SysString::TYPE_TEXT{L"text"};
inline const SysString SysString::TYPE_BINARY{L"binary"};
inline const SysString SysString::BMODE_NATIVE{L"native"};
inline const SysString SysString::BMODE_SWAP{L"swap"};
inline const SysString SysString::BMODE_BIG_ENDIAN{L"big_endian"};
inline const SysString SysString::BMODE_LITTLE_ENDIAN{L"little_endian"};
inline const SysString SysString::ENCODE_ASCII{L"ascii"};
inline const SysString SysString::ENCODE_UTF8{L"utf8"};
inline const SysString SysString::ENCODE_UTF16{L"utf16"};
inline const SysString SysString::MMGR_MODE_OPTIMIZE{L"optimize"};
inline const SysString SysString::MMGR_MODE_TRACK{L"track"};
inline const SysString SysString::DBG_FORMAT_0{L"("};
inline const SysString SysString::DBG_FORMAT_1{L" >= "};
inline const SysString SysString::DBG_FORMAT_2{L") \""};
inline const SysString SysString::DBG_FORMAT_3{L"\""};
inline const SysString SysString::DBGS_FORMAT_0{L"<"};
inline const SysString SysString::DBGS_FORMAT_1{L"::"};
inline const SysString SysString::DBGS_FORMAT_2{L"> "};
inline const SysString SysString::DBGS_FORMAT_3{L" = "};
