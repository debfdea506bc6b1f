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

  // ---- storage, construction and byte conversion ----
  SysString(const SysString& other);
  SysString(const wchar_t* text);
  SysString(const unsigned char* text, SysChar::ENCODE encoding = SysChar::ASCII);
  explicit SysString(int32_t capacity = 0);
  ~SysString();

  SysString& operator=(const SysString& other) {
    assign(other);
    return *this;
  }

  bool allocateMem();
  bool freeMem();
  bool growMem(int32_t capacity);
  bool setCapacity(int32_t capacity) { return capacity > capacity_d ? growMem(capacity) : true; }
  bool clear(Integral::CMODE cmode = Integral::RESET);
  int32_t memSize() const { return (capacity_d + 1) * 4 + 8; }

  bool assign(const SysString& other);
  bool assign(const wchar_t* text);
  bool assign(const unsigned char* text, int32_t max, SysChar::ENCODE encoding = SysChar::ASCII);
  // Decodes at most the first `nbytes` bytes of `text`: their end also ends the
  // text, and a character whose bytes are not all there is not read.
  bool assign(const unsigned char* text, int32_t max, SysChar::ENCODE encoding, int32_t nbytes);

  bool swap(SysString& other);

  bool concat(const SysString& other);
  bool concat(const wchar_t* text);
  bool concat(wchar_t c);
  bool concat(const SysString& first, const SysString& second);

  int32_t getBuffer(wchar_t* buffer, int32_t size) const;
  int32_t getBuffer(unsigned char* buffer, int32_t size,
                    SysChar::ENCODE encoding = SysChar::ASCII) const;

  operator wchar_t*() const;
  operator unsigned char*() const;

  static SysString& getEmptyString();

  int32_t length() const {
    // Debug builds check that every change of the text kept the count.
    assert(length_d == static_cast<int32_t>(vakt_wcslen(value_d)));
    return length_d;
  }
  int32_t getCapacity() const { return capacity_d; }

  // ---- thin wrappers over the wide-character functions ----
  static size_t vakt_wcslen(const wchar_t* text);
  static wchar_t* vakt_wcsstr(const wchar_t* text, const wchar_t* pattern);
  static wchar_t* vakt_wcstok(wchar_t* text, const wchar_t* delimiters, wchar_t** save);
  // Stream forms: streams are byte-oriented, byte b is character b; a
  // character above 0xFF cannot be written (WEOF / -1).
  static int32_t vakt_fputws(const wchar_t* text, FILE* stream);
  static wchar_t* vakt_fgetws(wchar_t* buffer, int size, FILE* stream);
  static int32_t vakt_fputwc(int32_t c, FILE* stream);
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

  // A number as text with a printf format; false when nothing was written.
  template <typename T>
  bool assign(T value, const wchar_t* format = defaultFormat<T>()) requires is_number_v<T>;
  template <typename T>
  bool concat(T value, const wchar_t* format = defaultFormat<T>()) requires is_number_v<T>;
  // Reads one number as scanf does (leading blanks skipped, reading stops at
  // the first character that cannot continue it). The 8- and 16-bit types
  // keep the low bits of a 32-bit read and stay unchanged on failure; the
  // others are 0 on failure.
  template <typename T>
  bool get(T& value) const requires is_number_v<T>;

  // Pointers: "null" for a null pointer; any text holding "null" reads null.
  bool assign(const void* value, const wchar_t* format = DEF_FMT_VOIDP);
  bool concat(const void* value, const wchar_t* format = DEF_FMT_VOIDP);
  bool get(void*& value) const;

  // "true" / "false", exactly.
  bool assign(bool value);
  bool concat(bool value);
  bool get(bool& value) const;

  // One character; get needs a text of exactly one character.
  bool assign(wchar_t c);
  bool get(wchar_t& c) const;
  bool get(SysChar& c) const;

  // The name of a value of Integral::DEBUG, Integral::COMPARE, File::MODE,
  // File::TYPE, File::BMODE, SysChar::ENCODE or MemoryManager::MODE; a value
  // outside its enumeration is fatal.
  template <typename E>
  bool assign(E value) requires std::is_enum_v<E>;

  // Complex numbers of float, double or int32_t parts: "re + imj".
  template <typename T>
  bool assign(const SysComplex<T>& value);
  template <typename T>
  bool concat(const SysComplex<T>& value);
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

  // Searches give a position or -1. A start of -1 means from the beginning,
  // an end of -1 (or at or past the last character) the whole text.
  int32_t firstStr(const SysString& text, int32_t start = -1) const;
  int32_t firstStr(const wchar_t* text, int32_t start = -1) const;
  int32_t lastStr(const SysString& text, int32_t end = -1) const;
  int32_t lastStr(const wchar_t* text, int32_t end = -1) const;
  int32_t firstChr(const SysString& set, int32_t start = -1) const;
  int32_t firstChr(wchar_t c, int32_t start = -1) const;
  int32_t lastChr(const SysString& set, int32_t end = -1) const;
  int32_t lastChr(wchar_t c, int32_t end = -1) const;
  int32_t firstNotChr(const SysString& set, int32_t start = -1) const;
  int32_t firstNotChr(wchar_t c, int32_t start = -1) const;
  int32_t lastNotChr(const SysString& set, int32_t end = -1) const;
  int32_t lastNotChr(wchar_t c, int32_t end = -1) const;
  int32_t firstChar(int32_t start, CharTest test) const;
  int32_t firstNotChar(int32_t start, CharTest test) const;
  int32_t lastChar(int32_t end, CharTest test) const;
  int32_t lastNotChar(int32_t end, CharTest test) const;
  int32_t numEqual(wchar_t c) const;

  // Edits.
  bool substr(SysString& result, int32_t offset, int32_t count) const;
  bool insert(const SysString& text, int32_t pos);
  bool insert(const wchar_t* text, int32_t pos);
  bool replace(const SysString& text, int32_t pos);
  bool replace(const wchar_t* text, int32_t pos);
  bool replace(const SysString& old_text, const SysString& new_text);
  bool replaceAll(const SysString& old_text, const SysString& new_text);
  bool deleteRange(int32_t offset, int32_t count);
  bool trim();
  bool trim(const SysString& set);
  bool trim(const wchar_t* set);
  bool trimLeft();
  bool trimLeft(const SysString& set);
  bool trimLeft(const wchar_t* set);
  bool trimRight();
  bool trimRight(const SysString& set);
  bool trimRight(const wchar_t* set);
  bool symbolPad(const SysString& symbols);

  // Tokens: from pos, skip delimiters, take up to the next delimiter and leave
  // pos on it. Delimiters default to " ".
  bool tokenize(SysString& token, int32_t& pos) const;
  bool tokenize(SysString& token, int32_t& pos, const SysString& delimiters) const;
  bool tokenize(SysString& token, int32_t& pos, wchar_t delimiter) const;
  int32_t countTokens() const;
  int32_t countTokens(const SysString& delimiters) const;
  int32_t countTokens(wchar_t delimiter) const;

  // Comparison by character code.
  Integral::COMPARE compare(const SysString& other) const;
  Integral::COMPARE compare(const wchar_t* other) const;
  Integral::COMPARE compare(const SysString& first, const SysString& second) const;
  Integral::COMPARE comparePartial(const SysString& other, int32_t offset, int32_t count,
                                   int32_t other_offset) const;
  Integral::COMPARE comparePartial(const wchar_t* other, int32_t offset, int32_t count,
                                   int32_t other_offset) const;
  bool eq(const SysString& other, bool case_sensitive = true) const;
  bool eq(const wchar_t* other, bool case_sensitive = true) const;
  bool ne(const wchar_t* other, bool case_sensitive = true) const;
  bool gt(const SysString& other) const;
  bool gt(const wchar_t* other) const;
  bool lt(const SysString& other) const;
  bool lt(const wchar_t* other) const;
  bool le(const wchar_t* other) const;
  bool ge(const wchar_t* other) const;

  // Case.
  bool toUpper();
  bool toLower();
  bool toMixed();
  bool toMixed(const SysString& separators);

  // Debug lines: "<class::message> member = value".
  bool debugStrPrefix(const SysString& cname, const wchar_t* message);
  bool debugStr(const SysString& cname, const wchar_t* message, const wchar_t* member);
  bool debugStr(const SysString& cname, const wchar_t* message, const wchar_t* member,
                const SysString& value);
  bool debug(const wchar_t* message) const { return debugValue(CLASS_NAME, message); }
  // The debug line of this text under a class name: "<cname::message>
  // value_d = (capacity >= length) "text"".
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
  // The wide text itself, for read-only use (always NUL-ended).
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
