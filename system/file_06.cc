// File: text: line and character reads, formatted writes, indentation.
#include "File.h"

#include <cstring>
#include <cwchar>

#include "Error.h"
#include "MemoryManager.h"

namespace {

// The byte line buffer of get, grown to the largest limit asked for.
MemoryManager::StaticBuffer<char> line_buffer;

// Characters at which a wrapped line may break: anything but a letter or a
// digit of the "C" locale (so not printable, punctuation or white space).
inline bool isBreak(wchar_t c) { return !(SysChar::isAlpha(c) || SysChar::isDigit(c)); }

}  // namespace

bool File::get(SysString& line, int32_t limit) {
  line.clear(Integral::RESET);
  if (fp_d == nullptr || mode_d == WRITE_ONLY) {
    return Error::handle(CLASS_NAME, L"get", Error::ERR_RCLOSED, FCLIB_UNIT, __LINE__);
  }
  // At most limit - 1 characters: below 2 nothing can be read.
  if (limit < 2) return false;
  // The bytes and their terminator fill at most limit bytes.
  char* buf = line_buffer.reserve(limit);
  if (getLine(buf, limit) == nullptr) return false;

  int32_t n = static_cast<int32_t>(strlen(buf));
  while (n > 0 && buf[n - 1] == '\n') n--;
  if (n == 0) return true;

  // Byte b is character b, straight into the string's own buffer.
  if (line.capacity_d < n) line.replaceBuffer(n);
  wchar_t* out = line.value_d;
  const auto* in = reinterpret_cast<const unsigned char*>(buf);
  for (int32_t i = 0; i < n; i++) out[i] = in[i];
  out[n] = L'\0';
  line.length_d = n;
  return true;
}

bool File::get(SysChar& c) {
  if (fp_d == nullptr || mode_d == WRITE_ONLY) {
    return Error::handle(CLASS_NAME, L"get", Error::ERR_RCLOSED, FCLIB_UNIT, __LINE__);
  }
  int byte = getByte();
  if (byte == EOF) return false;
  return c.assign(static_cast<wchar_t>(byte));
}

bool File::writeChars(const wchar_t* begin, const wchar_t* end) {
  constexpr int32_t CHUNK = 4096;
  char bytes[CHUNK];
  while (begin < end) {
    int32_t n = end - begin < CHUNK ? static_cast<int32_t>(end - begin) : CHUNK;
    uint32_t wide = 0;
    for (int32_t i = 0; i < n; i++) {
      wide |= static_cast<uint32_t>(begin[i]);
      bytes[i] = static_cast<char>(begin[i]);
    }
    // A character outside 0..255 has no byte: what precedes it is written.
    bool fits = wide <= 0xFF;
    if (!fits) {
      n = 0;
      while (static_cast<uint32_t>(begin[n]) <= 0xFF) n++;
    }
    if (putBytes(bytes, static_cast<size_t>(n)) != static_cast<size_t>(n) || !fits) return false;
    begin += n;
  }
  return true;
}

bool File::put(const SysString& text) {
  if (fp_d == nullptr) {
    return Error::handle(CLASS_NAME, L"put", Error::ERR_WCLOSED, FCLIB_UNIT, __LINE__);
  }
  if (mode_d == READ_ONLY) {
    return Error::handle(CLASS_NAME, L"put", Error::ERR_ROFILE, FCLIB_UNIT, __LINE__);
  }
  const wchar_t* chars = text.getValue();
  const int32_t len = text.length();

  if (indent_level_d <= 0 && line_wrap_d <= 0) {
    if (!writeChars(chars, chars + len)) return false;
    column_position_d = (len > 0 && chars[len - 1] == L'\n') ? 0 : 1;
    return true;
  }

  const int32_t wrap = line_wrap_d;
  bool continued = false;
  int32_t s = 0;
  while (s < len) {
    // The segment [s, e] runs to the next newline (kept) or the end.
    const wchar_t* nl = wmemchr(chars + s, L'\n', len - s);
    int32_t e = nl == nullptr ? len - 1 : static_cast<int32_t>(nl - chars);

    const bool line_start = column_position_d == 0;
    int32_t x = column_position_d;
    if (line_start) {
      x = 0;
      if (!putLineStart(continued, x)) return false;
    }

    const int32_t projected = x + (e - s + 1);
    if (wrap > 0 && projected > wrap) {
      if (x > wrap) {
        return Error::handle(CLASS_NAME, L"put", ERR_WRAP, FCLIB_UNIT, __LINE__, Error::WARNING);
      }
      continued = true;
      const int32_t candidate = s + (wrap - x);
      int32_t brk = candidate;
      while (brk > s && !isBreak(chars[brk])) brk--;
      if (brk > s) {
        e = brk;
      } else if (!line_start) {
        e = s - 1;  // the whole segment starts the next line
      } else {
        e = candidate;
      }
      column_position_d = wrap;
    } else {
      continued = false;
      column_position_d = projected;
    }

    if (e >= s) {
      if (!writeChars(chars + s, chars + e + 1)) return false;
      if (chars[e] == L'\n') column_position_d = 0;
    }
    if (continued) {
      if (!writeChars(WRAP_TERM_STR.getValue(),
                      WRAP_TERM_STR.getValue() + WRAP_TERM_STR.length())) {
        return false;
      }
      column_position_d = 0;
    }
    s = e + 1;
  }
  return true;
}

bool File::putLineStart(bool continued, int32_t& column) {
  if (continued && !putPiece(WRAP_PRE_INDENT_STR.getValue(), column)) return false;
  for (int32_t level = 0; level < indent_level_d; level++) {
    if (!putPiece(INDENT_STR.getValue(), column)) return false;
  }
  return !continued || putPiece(WRAP_POST_INDENT_STR.getValue(), column);
}

bool File::putPiece(const wchar_t* piece, int32_t& column) {
  const wchar_t* end = piece + wcslen(piece);
  column += static_cast<int32_t>(end - piece);
  return writeChars(piece, end);
}

bool File::put(const SysChar& c) {
  if (fp_d == nullptr) {
    return Error::handle(CLASS_NAME, L"put", Error::ERR_WCLOSED, FCLIB_UNIT, __LINE__);
  }
  if (mode_d == READ_ONLY) {
    return Error::handle(CLASS_NAME, L"put", Error::ERR_ROFILE, FCLIB_UNIT, __LINE__);
  }
  uint32_t value = static_cast<uint32_t>(static_cast<wchar_t>(c));
  if (value > 0xFF) return false;
  auto byte = static_cast<unsigned char>(value);
  return putBytes(&byte, 1) == 1;
}

bool File::increaseIndention() {
  indent_level_d++;
  return endPartialLine();
}

bool File::decreaseIndention() {
  indent_level_d--;
  if (indent_level_d < 0) {
    return Error::handle(CLASS_NAME, L"decreaseIndention", ERR_WRAP, FCLIB_UNIT, __LINE__);
  }
  return endPartialLine();
}

bool File::endPartialLine() {
  static const SysString newline(L"\n");
  if (column_position_d != 0) put(newline);
  return true;
}

int32_t File::getLineLength() const {
  if (line_wrap_d <= 0) return -1;
  if (indent_level_d <= 0) return line_wrap_d;
  return line_wrap_d - 2 * indent_level_d;
}
