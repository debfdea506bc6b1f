// SysString: numbers, pointers, booleans, characters, complex numbers and enumeration names as
// text.
#include "SysString.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <limits>
#include <type_traits>
#include <vector>

#include "Error.h"
#include "File.h"
#include "MemoryManager.h"
#include "SysComplex.h"

namespace {

// How each element type is printed and read: the 8-bit default format, the
// type a value is widened to for printing, and the type it is scanned into
// (the 8- and 16-bit types scan into 32 bits and keep the low bits). The byte
// prints and scans as a signed long; the other unsigned types up to 32 bits as
// an unsigned long.
template <typename T>
struct NumberTraits {
  static constexpr bool is_real = std::is_floating_point_v<T>;
  static constexpr bool is_wide = sizeof(T) == 8 && !is_real;
  static constexpr bool as_ulong = std::is_same_v<T, uint16_t> || std::is_same_v<T, uint32_t>;

  static constexpr const char* format =
      std::is_same_v<T, float>      ? SysString::DEF_WFMT_FLOAT_8BIT
      : std::is_same_v<T, double>   ? SysString::DEF_WFMT_DOUBLE_8BIT
      : std::is_same_v<T, uint64_t> ? SysString::DEF_FMT_ULLONG_8BIT
      : std::is_same_v<T, int64_t>  ? SysString::DEF_FMT_LLONG_8BIT
      : as_ulong                    ? SysString::DEF_FMT_ULONG_8BIT
                                    : SysString::DEF_FMT_LONG_8BIT;
  using Print = std::conditional_t<
      is_real, double,
      std::conditional_t<is_wide,
                         std::conditional_t<std::is_signed_v<T>, long long, unsigned long long>,
                         std::conditional_t<as_ulong, unsigned long, long>>>;
  using Scan =
      std::conditional_t<is_real || is_wide, T, std::conditional_t<as_ulong, uint32_t, int32_t>>;
};

// One conversion's static 8-bit format and output buffers; built again after
// the static buffers have been released.
struct Scratch {
  MemoryManager::StaticBuffer<char> format_buffer;
  MemoryManager::StaticBuffer<char> out_buffer;
  char* format = nullptr;
  char* out = nullptr;

  void ready() {
    format = format_buffer.reserve(SysString::NUMBER_BUFFER_SIZE);
    out = out_buffer.reserve(SysString::NUMBER_BUFFER_SIZE);
  }

  // The 8-bit format to use: the default's twin when the caller passed the
  // default array itself, else the caller's format narrowed to bytes.
  const char* choose(const wchar_t* wide, const wchar_t* wide_default, const char* narrow_default) {
    ready();
    if (wide == wide_default) return narrow_default;
    int32_t n = 0;
    for (; n < SysString::NUMBER_BUFFER_SIZE - 1 && wide[n] != L'\0'; n++) {
      format[n] = static_cast<char>(wide[n] & 0xFF);
    }
    format[n] = '\0';
    return format;
  }
};

bool nullFormat(const wchar_t* format, int32_t line) {
  if (format != nullptr) return false;
  Error::handle(SysString::CLASS_NAME, L"assign", Error::ERR_ARG, FCLIB_UNIT, line);
  return true;
}

// The conversion of a caller's number format. `kind` is 'd' for a signed
// integer conversion, 'u' for an unsigned one (o, u, x, X), 'f' for a real
// one, 'p' for a pointer, NO_CONVERSION for a format that is plain text (it
// prints as it stands) and 0 when the format is refused: a second
// conversion, '*' for a width or precision, or a class such as s or n that
// would read an argument of another type. The caller's length modifier (kept
// as `narrow` for h and hh) is replaced by the one of the argument passed.
constexpr char NO_CONVERSION = '-';

struct Conversion {
  char kind = 0;
  int narrow = 0;
  size_t modifier_begin = 0;
  size_t modifier_end = 0;
};

Conversion parseConversion(const char* format) {
  Conversion found;
  bool seen = false;
  for (const char* p = format; *p != '\0'; p++) {
    if (*p != '%') continue;
    if (p[1] == '%') {
      p++;
      continue;
    }
    if (seen) return Conversion{};
    seen = true;
    p++;
    while (*p != '\0' && strchr("-+ #0", *p) != nullptr) p++;
    while (*p >= '0' && *p <= '9') p++;
    if (*p == '.') {
      p++;
      while (*p >= '0' && *p <= '9') p++;
    }
    found.modifier_begin = static_cast<size_t>(p - format);
    int h = 0;
    while (*p != '\0' && strchr("hlLqjzt", *p) != nullptr) h += *p++ == 'h' ? 1 : 0;
    found.modifier_end = static_cast<size_t>(p - format);
    if (*p == '\0') return Conversion{};
    found.narrow = h > 2 ? 2 : h;
    found.kind = strchr("di", *p) != nullptr         ? 'd'
                 : strchr("ouxX", *p) != nullptr     ? 'u'
                 : strchr("eEfFgGaA", *p) != nullptr ? 'f'
                 : *p == 'p'                         ? 'p'
                                                     : 0;
    if (found.kind == 0) return Conversion{};
  }
  if (!seen) found.kind = NO_CONVERSION;
  return found;
}

// The format with its conversion's length modifier replaced; false when the
// result does not fit.
bool withModifier(char* out, size_t size, const char* format, const Conversion& c,
                  const char* modifier) {
  const size_t length = strlen(format);
  const size_t added = strlen(modifier);
  if (length - (c.modifier_end - c.modifier_begin) + added + 1 > size) return false;
  memcpy(out, format, c.modifier_begin);
  memcpy(out + c.modifier_begin, modifier, added);
  memcpy(out + c.modifier_begin + added, format + c.modifier_end, length - c.modifier_end + 1);
  return true;
}

bool refusedFormat(int32_t line) {
  Error::handle(SysString::CLASS_NAME, L"assign", Error::ERR_ARG, FCLIB_UNIT, line);
  return false;
}

const char* skipBlanks(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) text++;
  return text;
}

// A text of at most 15 digits with at most one point among them, and
// nothing else but a leading "-": the digits as an integer over a power of
// ten. Both are exact doubles, so the one division rounds correctly, as the
// full conversion does.
bool shortDecimal(const char* text, double& value) {
  static constexpr double POWERS[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  constexpr int32_t MAX_DIGITS = 15;
  const bool negative = *text == '-';
  const char* p = text + negative;
  uint64_t digits = 0;
  int32_t count = 0;
  int32_t decimals = -1;  // digits after the point; -1: no point yet
  for (;; p++) {
    if (*p >= '0' && *p <= '9') {
      if (++count > MAX_DIGITS) return false;
      digits = digits * 10 + static_cast<uint64_t>(*p - '0');
      if (decimals >= 0) decimals++;
    } else if (*p == '.' && decimals < 0) {
      decimals = 0;
    } else {
      break;
    }
  }
  if (*p != '\0') return false;
  const double magnitude = static_cast<double>(digits) / POWERS[decimals < 0 ? 0 : decimals];
  value = negative ? -magnitude : magnitude;
  return true;
}

// Reads one decimal number as the C library's scan does, with its
// saturation at the width of T: "-1" read as unsigned gives the maximum less
// 0 (wraps), a magnitude beyond the range gives the range's end.
template <typename T>
bool scanNumber(const char* text, T& value) {
  char* end = nullptr;
  errno = 0;
  if constexpr (std::is_floating_point_v<T>) {
    // Plain decimals ("-12.5", "3e2") read the same, correctly rounded, by
    // the faster from_chars; hexadecimal, signs, blanks, names and values
    // out of range take strtod's way.
    const char* digits = text + (*text == '-');
    if (*digits >= '0' && *digits <= '9' && !(digits[0] == '0' && (digits[1] | 0x20) == 'x')) {
      if constexpr (std::is_same_v<T, double>) {
        if (shortDecimal(text, value)) return true;
      }
      T read;
      if (std::from_chars(text, text + strlen(text), read).ec == std::errc()) {
        value = read;
        return true;
      }
    }
    if constexpr (std::is_same_v<T, float>) {
      value = strtof(text, &end);
    } else {
      value = strtod(text, &end);
    }
    return end != text;
  } else if constexpr (std::is_signed_v<T>) {
    long long read = strtoll(text, &end, 10);
    if (end == text) return false;
    if (read > std::numeric_limits<T>::max()) read = std::numeric_limits<T>::max();
    if (read < std::numeric_limits<T>::min()) read = std::numeric_limits<T>::min();
    value = static_cast<T>(read);
    return true;
  } else {
    // The unsigned scan negates a magnitude that fits; one that does not fit
    // saturates whatever the sign.
    const char* p = skipBlanks(text);
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') p++;
    if (*p < '0' || *p > '9') return false;
    unsigned long long magnitude = strtoull(p, &end, 10);
    if (errno == ERANGE || magnitude > std::numeric_limits<T>::max()) {
      value = std::numeric_limits<T>::max();
    } else {
      value = static_cast<T>(negative ? T(0) - static_cast<T>(magnitude) : magnitude);
    }
    return true;
  }
}

}  // namespace

template <typename V>
bool SysString::assignFormatted(char* out, const char* format, V value) {
  int n = snprintf(out, NUMBER_BUFFER_SIZE, format, value);
  if (n <= 0) return false;
  if (n < NUMBER_BUFFER_SIZE) {
    assignRange(out, n);
  } else {
    // Longer than the scratch buffer: a second pass into one that fits.
    std::vector<char> big(static_cast<size_t>(n) + 1);
    snprintf(big.data(), big.size(), format, value);
    assignRange(big.data(), n);
  }
  return true;
}

template <typename T>
bool SysString::assign(T value, const wchar_t* format) requires is_number_v<T> {
  using Traits = NumberTraits<T>;
  static Scratch scratch;
  if (nullFormat(format, __LINE__)) return false;
  const char* narrow = scratch.choose(format, defaultFormat<T>(), Traits::format);
  clear(Integral::RESET);
  if (format == defaultFormat<T>()) {
    return assignFormatted(scratch.out, narrow, static_cast<typename Traits::Print>(value));
  }

  const Conversion c = parseConversion(narrow);
  if (c.kind == NO_CONVERSION) {
    return assignFormatted(scratch.out, narrow, static_cast<typename Traits::Print>(value));
  }
  char rewritten[NUMBER_BUFFER_SIZE + 4];
  if constexpr (Traits::is_real) {
    if (c.kind != 'f' || !withModifier(rewritten, sizeof(rewritten), narrow, c, "")) {
      return refusedFormat(__LINE__);
    }
    return assignFormatted(scratch.out, rewritten, static_cast<double>(value));
  } else {
    if ((c.kind != 'd' && c.kind != 'u') ||
        !withModifier(rewritten, sizeof(rewritten), narrow, c, Traits::is_wide ? "ll" : "l")) {
      return refusedFormat(__LINE__);
    }
    if constexpr (Traits::is_wide) {
      if (c.kind == 'd')
        return assignFormatted(scratch.out, rewritten, static_cast<long long>(value));
      return assignFormatted(scratch.out, rewritten, static_cast<unsigned long long>(value));
    } else {
      // A long is 32 bits in this library: the value's 32 bits, read as signed
      // by d and i and as unsigned by the others, cut to 16 or 8 bits by h and
      // hh.
      uint32_t bits = static_cast<uint32_t>(value);
      if (c.narrow == 1)
        bits = c.kind == 'd' ? static_cast<uint32_t>(static_cast<int16_t>(bits))
                             : static_cast<uint16_t>(bits);
      if (c.narrow == 2)
        bits = c.kind == 'd' ? static_cast<uint32_t>(static_cast<int8_t>(bits))
                             : static_cast<uint8_t>(bits);
      if (c.kind == 'd') {
        return assignFormatted(scratch.out, rewritten,
                               static_cast<long>(static_cast<int32_t>(bits)));
      }
      return assignFormatted(scratch.out, rewritten, static_cast<unsigned long>(bits));
    }
  }
}

template <typename T>
bool SysString::concat(T value, const wchar_t* format) requires is_number_v<T> {
  static SysString& text = *new SysString;  // outlives static destructors
  text.assign(value, format);
  return concat(text);
}

template <typename T>
bool SysString::get(T& value) const requires is_number_v<T> {
  using Scan = typename NumberTraits<T>::Scan;
  // A number's text fits a local buffer; a longer text goes through the
  // cast buffers.
  unsigned char local[NUMBER_BUFFER_SIZE];
  const unsigned char* bytes = local;
  if (length() < NUMBER_BUFFER_SIZE) {
    getBuffer(local, NUMBER_BUFFER_SIZE);
  } else {
    bytes = static_cast<unsigned char*>(*this);
  }
  const char* text = reinterpret_cast<const char*>(bytes);
  if constexpr (sizeof(T) < sizeof(Scan)) {
    // No range check: the low bits are kept ("300" gives the byte 44).
    Scan read = 0;
    if (!scanNumber(text, read)) return false;
    value = static_cast<T>(static_cast<std::make_unsigned_t<Scan>>(read));
    return true;
  } else {
    value = 0;
    return scanNumber(text, value);
  }
}

#define SYSSTRING_NUMBER(T)                              \
  template bool SysString::assign<T>(T, const wchar_t*); \
  template bool SysString::concat<T>(T, const wchar_t*); \
  template bool SysString::get<T>(T&) const
SYSSTRING_NUMBER(uint8_t);
SYSSTRING_NUMBER(uint16_t);
SYSSTRING_NUMBER(uint32_t);
SYSSTRING_NUMBER(uint64_t);
SYSSTRING_NUMBER(int16_t);
SYSSTRING_NUMBER(int32_t);
SYSSTRING_NUMBER(int64_t);
SYSSTRING_NUMBER(float);
SYSSTRING_NUMBER(double);
#undef SYSSTRING_NUMBER

bool SysString::assign(const void* value, const wchar_t* format) {
  static Scratch scratch;
  if (nullFormat(format, __LINE__)) return false;
  const char* narrow = scratch.choose(format, DEF_FMT_VOIDP, DEF_FMT_VOIDP_8BIT);
  clear(Integral::RESET);
  if (value == nullptr) return assign(NULL_PTR);
  if (narrow != DEF_FMT_VOIDP_8BIT) {
    const Conversion c = parseConversion(narrow);
    const bool fits = c.kind == 'p' && c.modifier_begin == c.modifier_end;
    if (!fits && c.kind != NO_CONVERSION) return refusedFormat(__LINE__);
  }
  return assignFormatted(scratch.out, narrow, value);
}

bool SysString::concat(const void* value, const wchar_t* format) {
  static SysString& text = *new SysString;  // outlives static destructors
  text.assign(value, format);
  return concat(text);
}

bool SysString::get(void*& value) const {
  value = nullptr;
  if (firstStr(NULL_PTR) >= 0) return true;
  const char* text = reinterpret_cast<const char*>(static_cast<unsigned char*>(*this));
  char* end = nullptr;
  unsigned long long read = strtoull(text, &end, 16);
  if (end == text) return false;
  value = reinterpret_cast<void*>(static_cast<uintptr_t>(read));
  return true;
}

bool SysString::assign(bool value) { return assign(value ? BOOL_TRUE : BOOL_FALSE); }

bool SysString::concat(bool value) {
  static SysString& text = *new SysString;  // outlives static destructors
  text.assign(value);
  return concat(text);
}

bool SysString::get(bool& value) const {
  if (eq(BOOL_TRUE)) {
    value = true;
  } else if (eq(BOOL_FALSE)) {
    value = false;
  } else {
    return false;
  }
  return true;
}

bool SysString::assign(wchar_t c) {
  clear(Integral::RESET);
  if (capacity_d < 1) replaceBuffer(1);
  value_d[0] = c;
  value_d[1] = L'\0';
  length_d = c != L'\0' ? 1 : 0;
  return true;
}

bool SysString::get(wchar_t& c) const {
  if (length() != 1) return false;
  c = value_d[0];
  return true;
}

bool SysString::get(SysChar& c) const {
  if (length() != 1) return false;
  return c.assign(value_d[0]);
}

// Enumeration names, by value.
namespace {

template <typename E>
struct EnumNames;
template <>
struct EnumNames<Integral::DEBUG> {
  static constexpr const SysString* names[] = {&SysString::DBG_NONE, &SysString::DBG_BRIEF,
                                               &SysString::DBG_DETAILED, &SysString::DBG_ALL};
};
template <>
struct EnumNames<Integral::COMPARE> {
  static constexpr const SysString* names[] = {&SysString::CMP_LESSER, &SysString::CMP_EQUAL,
                                               &SysString::CMP_GREATER};
};
template <>
struct EnumNames<File::MODE> {
  static constexpr const SysString* names[] = {
      &SysString::MODE_READ_ONLY,  &SysString::MODE_READ_PLUS,   &SysString::MODE_WRITE_ONLY,
      &SysString::MODE_WRITE_PLUS, &SysString::MODE_APPEND_ONLY, &SysString::MODE_APPEND_PLUS};
};
template <>
struct EnumNames<File::TYPE> {
  static constexpr const SysString* names[] = {&SysString::TYPE_TEXT, &SysString::TYPE_BINARY};
};
template <>
struct EnumNames<File::BMODE> {
  static constexpr const SysString* names[] = {&SysString::BMODE_NATIVE, &SysString::BMODE_SWAP,
                                               &SysString::BMODE_BIG_ENDIAN,
                                               &SysString::BMODE_LITTLE_ENDIAN};
};
template <>
struct EnumNames<SysChar::ENCODE> {
  static constexpr const SysString* names[] = {&SysString::ENCODE_ASCII, &SysString::ENCODE_UTF8,
                                               &SysString::ENCODE_UTF16};
};
template <>
struct EnumNames<MemoryManager::MODE> {
  static constexpr const SysString* names[] = {&SysString::MMGR_MODE_OPTIMIZE,
                                               &SysString::MMGR_MODE_TRACK};
};

}  // namespace

template <typename E>
bool SysString::assign(E value) requires std::is_enum_v<E> {
  constexpr auto& names = EnumNames<E>::names;
  auto index = static_cast<std::underlying_type_t<E>>(value);
  if (index < 0 || index >= static_cast<int32_t>(std::size(names))) {
    return Error::handle(CLASS_NAME, L"assign", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  return assign(*names[index]);
}

template bool SysString::assign<Integral::DEBUG>(Integral::DEBUG);
template bool SysString::assign<Integral::COMPARE>(Integral::COMPARE);
template bool SysString::assign<File::MODE>(File::MODE);
template bool SysString::assign<File::TYPE>(File::TYPE);
template bool SysString::assign<File::BMODE>(File::BMODE);
template bool SysString::assign<SysChar::ENCODE>(SysChar::ENCODE);
template bool SysString::assign<MemoryManager::MODE>(MemoryManager::MODE);

// Complex numbers: "re + imj", each part in its type's default format.
template <typename T>
bool SysString::assign(const SysComplex<T>& value) {
  static SysString& part = *new SysString;  // outlives static destructors
  assign(value.real());
  concat(L" + ");
  part.assign(value.imag());
  concat(part);
  return concat(L'j');
}

template <typename T>
bool SysString::concat(const SysComplex<T>& value) {
  SysString text;
  text.assign(value);
  return concat(text);
}

namespace {

// The sign that separates the real and the imaginary part: a "+" or "-"
// that follows a character of a number other than an exponent mark or
// another sign (so "1e+20" and "3 + -4" hold one separator each). Its
// position, -1 when there is none, -2 when there are several.
int32_t partSeparator(const wchar_t* text) {
  int32_t found = -1;
  wchar_t previous = L'\0';
  for (int32_t i = 0; text[i] != L'\0'; i++) {
    wchar_t c = text[i];
    if ((c == L'+' || c == L'-') && previous != L'\0' && wcschr(L"eEpP+-", previous) == nullptr) {
      if (found >= 0) return -2;
      found = i;
    }
    if (!SysChar::isSpace(c)) previous = c;
  }
  return found;
}

}  // namespace

template <typename T>
bool SysString::get(SysComplex<T>& value) const {
  SysString copy(*this);
  copy.trim();
  int32_t j = copy.firstChr(L'j');
  int32_t last = copy.length() - 1;
  if (j > 0 && j != last) {
    return Error::handle(CLASS_NAME, L"get", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  bool imaginary = j >= 0 && j == last;
  if (imaginary) copy.deleteRange(j, 1);

  int32_t separator = partSeparator(copy.value_d);
  if (copy.firstNotChar(0, SysChar::isSpace) < 0 || separator == -2) {
    return Error::handle(CLASS_NAME, L"get", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  T re = 0;
  T im = 0;
  bool read;
  if (separator < 0) {
    // One number: the imaginary part when it carried the "j".
    read = copy.get(imaginary ? im : re);
  } else {
    // "a + b" or "a - b" (the minus is the sign of the imaginary part).
    SysString first;
    SysString second;
    copy.substr(first, 0, separator);
    copy.substr(second, separator + 1, -1);
    first.trim();
    second.trim();
    if (copy.value_d[separator] == L'-') {
      // The separating minus negates the second number.
      bool negative = second.value_d[0] == L'-';
      if (negative || second.value_d[0] == L'+') second.deleteRange(0, 1);
      if (!negative) second.insert(L"-", 0);
    }
    read = first.get(re) && second.get(im);
  }
  value = SysComplex<T>(re, im);
  return read;
}

#define SYSSTRING_COMPLEX(T)                                \
  template bool SysString::assign<T>(const SysComplex<T>&); \
  template bool SysString::concat<T>(const SysComplex<T>&); \
  template bool SysString::get<T>(SysComplex<T>&) const
SYSSTRING_COMPLEX(float);
SYSSTRING_COMPLEX(double);
SYSSTRING_COMPLEX(int32_t);
#undef SYSSTRING_COMPLEX
