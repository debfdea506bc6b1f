// SysString: storage, construction, joining and byte conversion.
#include "SysString.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <limits>
#include <new>
#include <utility>

#include "Console.h"
#include "Error.h"
#include "MemoryManager.h"

namespace {

// The decoding buffer: room for 8192 characters at first, more when a limit
// asks for it.
MemoryManager::StaticBuffer<wchar_t> decode_buffer;

}  // namespace

SysString::SysString(const SysString& other) : value_d(nullptr), capacity_d(0) {
  capacity_d = other.length();
  allocateMem();
  if (capacity_d > 0) wmemcpy(value_d, other.value_d, capacity_d + 1);
  length_d = capacity_d;
}

SysString::SysString(const wchar_t* text) : value_d(nullptr), capacity_d(0) {
  capacity_d = text == nullptr ? 0 : static_cast<int32_t>(vakt_wcslen(text));
  allocateMem();
  if (capacity_d > 0) wmemcpy(value_d, text, capacity_d + 1);
  length_d = capacity_d;
}

SysString::SysString(const unsigned char* text, SysChar::ENCODE encoding)
    : value_d(nullptr), capacity_d(0) {
  allocateMem();
  assign(text, DEF_DECODE_MAX, encoding);
}

SysString::SysString(int32_t capacity) : value_d(nullptr), capacity_d(capacity) { allocateMem(); }

SysString::~SysString() { freeMem(); }

bool SysString::allocateMem() {
  if (value_d != nullptr) {
    return Error::handle(CLASS_NAME, L"allocateMem", Error::ERR_MEM, FCLIB_UNIT, __LINE__);
  }
  length_d = 0;
  if (capacity_d <= 0) {
    capacity_d = 0;
    value_d = nullString();
  } else {
    value_d = new (std::nothrow) wchar_t[static_cast<size_t>(capacity_d) + 1];
    if (value_d == nullptr) {
      capacity_d = 0;
      value_d = nullString();
      return Error::handle(CLASS_NAME, L"allocateMem", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
    }
    value_d[0] = L'\0';
  }
  return true;
}

bool SysString::freeMem() {
  if (capacity_d > 0 && value_d != nullptr) {
    delete[] value_d;
  } else if (capacity_d > 0 || !usesEmptyBuffer()) {
    return Error::handle(CLASS_NAME, L"freeMem", Error::ERR_MEM, FCLIB_UNIT, __LINE__);
  }
  value_d = nullptr;
  capacity_d = 0;
  length_d = 0;
  return true;
}

void SysString::replaceBuffer(int32_t n) {
  freeMem();
  capacity_d = n;
  allocateMem();
}

bool SysString::growMem(int32_t capacity) {
  if (capacity_d >= capacity) return true;
  if (value_d[0] != L'\0') {
    SysString grown(capacity);
    grown.assign(*this);
    swap(grown);
  } else {
    replaceBuffer(capacity);
  }
  return true;
}

bool SysString::clear(Integral::CMODE cmode) {
  if (cmode > Integral::RESET) {
    if (!usesEmptyBuffer()) replaceBuffer(0);
  } else if (!usesEmptyBuffer()) {
    value_d[0] = L'\0';
    length_d = 0;
  }
  return true;
}

bool SysString::assign(const SysString& other) {
  if (other.value_d == value_d) return true;
  clear(Integral::RESET);
  int32_t n = other.length();
  if (capacity_d < n) replaceBuffer(n);
  if (n > 0) wmemcpy(value_d, other.value_d, n + 1);
  length_d = n;
  return true;
}

bool SysString::assign(const wchar_t* text) {
  // A text inside this string's own buffer is copied aside first.
  if (text != nullptr && holds(text)) {
    SysString copy(text);
    return assign(copy);
  }
  clear(Integral::RESET);
  if (text == nullptr || text[0] == L'\0') return true;
  int32_t n = static_cast<int32_t>(vakt_wcslen(text));
  if (capacity_d < n) replaceBuffer(n);
  wmemcpy(value_d, text, n + 1);
  length_d = n;
  return true;
}

bool SysString::assign(const unsigned char* text, int32_t max, SysChar::ENCODE encoding) {
  // A bare text ends at its terminator: a 0 byte, or in UTF16 a character
  // whose first byte is 0. Only the bytes before it are handed on.
  if (text == nullptr || text[0] == 0) {
    clear(Integral::RESET);
    return true;
  }
  // ASCII is measured once, where it is widened; the other encodings are
  // measured here so that a limit far beyond the text does not size the
  // decoding buffer.
  if (encoding == SysChar::ASCII) return assign(text, max, encoding, max);
  int32_t nbytes = 0;
  if (max > 0) {
    if (encoding == SysChar::UTF16) {
      const int32_t units = std::min(max, std::numeric_limits<int32_t>::max() / 2);
      int32_t n = 0;
      while (n < units && text[static_cast<size_t>(n) * 2] != 0) n++;
      nbytes = n * 2;
    } else {
      nbytes = static_cast<int32_t>(
          strnlen(reinterpret_cast<const char*>(text), static_cast<size_t>(max)));
    }
  }
  return assign(text, max, encoding, nbytes);
}

bool SysString::assign(const unsigned char* text, int32_t max, SysChar::ENCODE encoding,
                       int32_t nbytes) {
  clear(Integral::RESET);
  if (text == nullptr || (nbytes > 0 && text[0] == 0)) return true;

  // Characters whose bytes all lie within nbytes; the limit may cut them short.
  const int32_t step = encoding == SysChar::UTF16 ? 2 : 1;
  const int32_t limit = std::min(max, std::max(nbytes, 0) / step);
  int32_t count = 0;
  if (encoding == SysChar::ASCII) {
    // The common case: one byte is one character, widened straight into this
    // string's exactly sized buffer.
    count = static_cast<int32_t>(
        strnlen(reinterpret_cast<const char*>(text), static_cast<size_t>(std::max(limit, 0))));
    if (capacity_d < count) replaceBuffer(count);
    for (int32_t i = 0; i < count; i++) value_d[i] = text[i];
    if (count > 0) value_d[count] = L'\0';
    length_d = count;
  } else {
    // Room for the characters the bytes can hold (at least 8192); a limit far
    // beyond the text does not size the buffer.
    wchar_t* out = decode_buffer.reserve(std::max(limit, DEF_DECODE_MAX) + 1);
    const unsigned char* p = text;
    SysChar c;
    while (count < limit && *p != 0) {
      int32_t used = 0;
      if (!c.assign(used, p, encoding)) {
        return Error::handle(CLASS_NAME, L"assign", SysChar::ERR, FCLIB_UNIT, __LINE__,
                             Error::WARNING);
      }
      out[count++] = c;
      p += used;
    }
    out[count] = L'\0';
    // Taken before the warning: the report itself decodes text into the buffer.
    assign(out);
  }
  if (count == max) {
    Error::handle(CLASS_NAME, L"assign", Error::ERR_OVERFLOW, FCLIB_UNIT, __LINE__, Error::WARNING);
  }
  return true;
}

bool SysString::swap(SysString& other) {
  wchar_t* value = value_d;
  int32_t capacity = capacity_d;
  value_d = other.value_d;
  capacity_d = other.capacity_d;
  other.value_d = value;
  other.capacity_d = capacity;
  std::swap(length_d, other.length_d);
  return true;
}

void SysString::appendRange(const wchar_t* text, int32_t n) {
  int32_t len = length();
  if (capacity_d < len + n) growMem(len + n);
  wmemcpy(value_d + len, text, n);
  value_d[len + n] = L'\0';
  length_d = len + n;
}

bool SysString::concat(const SysString& other) {
  int32_t n = other.length();
  if (n == 0) return true;
  if (other.value_d == value_d) {
    return Error::handle(CLASS_NAME, L"concat", Error::ERR_MEM, FCLIB_UNIT, __LINE__);
  }
  appendRange(other.value_d, n);
  return true;
}

bool SysString::concat(const wchar_t* text) {
  if (text == nullptr || text[0] == L'\0') return true;
  // A text from this string's own buffer may move when it grows.
  if (holds(text)) {
    SysString copy(text);
    return concat(copy);
  }
  appendRange(text, static_cast<int32_t>(vakt_wcslen(text)));
  return true;
}

bool SysString::concat(wchar_t c) {
  if (c != L'\0') appendRange(&c, 1);
  return true;
}

bool SysString::concat(const SysString& first, const SysString& second) {
  // An operand that is this string itself is joined in a temporary.
  if (&first == this || &second == this) {
    SysString joined;
    joined.concat(first, second);
    return swap(joined);
  }
  clear(Integral::RESET);
  int32_t n = first.length() + second.length();
  if (capacity_d < n) replaceBuffer(n);
  assign(first);
  return concat(second);
}

int32_t SysString::getBuffer(wchar_t* buffer, int32_t size) const {
  if (buffer == nullptr || size < 1) {
    return Error::handle(CLASS_NAME, L"getBuffer", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  int32_t n = 0;
  while (n < size - 1 && value_d[n] != L'\0') {
    buffer[n] = value_d[n];
    n++;
  }
  if (n < size - 1) wmemset(buffer + n, L'\0', size - 1 - n);
  buffer[size - 1] = L'\0';
  return n;
}

namespace {

// The low byte of each of n characters, then a 0 byte.
void narrowAscii(unsigned char* out, const wchar_t* text, int32_t n) {
  for (int32_t i = 0; i < n; i++) out[i] = static_cast<unsigned char>(text[i]);
  out[n] = 0;
}

}  // namespace

int32_t SysString::getBuffer(unsigned char* buffer, int32_t size, SysChar::ENCODE encoding) const {
  if (buffer == nullptr || size < 1) {
    return Error::handle(CLASS_NAME, L"getBuffer", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  int32_t count = length();
  if (count > size - 1) count = size - 1;
  int32_t nbytes = 0;
  if (encoding == SysChar::ASCII) {
    narrowAscii(buffer, value_d, count);
    return count;
  } else {
    for (int32_t i = 0; i < count; i++) {
      int32_t used = 0;
      if (!SysChar(value_d[i]).get(used, buffer + nbytes, encoding)) {
        buffer[nbytes] = 0;
        Error::handle(CLASS_NAME, L"getBuffer", SysChar::ERR, FCLIB_UNIT, __LINE__, Error::WARNING);
        return 0;
      }
      nbytes += used;
    }
  }
  buffer[nbytes] = 0;
  return nbytes;
}

// The cast ring: two scratch buffers; results stay valid until the ring wraps
// over them or their buffer is replaced at the second switch after it.
namespace {

struct CastRing {
  unsigned char* slot[2] = {nullptr, nullptr};
  int32_t current = 0;
  int32_t offset = 0;
  int32_t size = 0;
  uint32_t generation = 0;

  static constexpr int32_t INITIAL_SIZE = 65536;
  static constexpr int64_t LARGEST = std::numeric_limits<int32_t>::max() & ~int64_t{3};

  // The current buffer, switched for one of `copies` times the need when the
  // need exceeds a sixteenth of it. Sizes stay within what a static buffer
  // can hold: beyond that the copies shrink, and a need that cannot fit at
  // all is fatal. The console notes are written while the ring is in a
  // consistent state.
  unsigned char* take(int64_t need, int32_t copies, const wchar_t* method) {
    if (need > LARGEST) {
      Error::handle(SysString::CLASS_NAME, method, Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
      return nullptr;
    }
    // Buffers released by releaseStatics are forgotten and built again.
    if (generation != MemoryManager::staticGeneration()) {
      slot[0] = slot[1] = nullptr;
      current = offset = size = 0;
      generation = MemoryManager::staticGeneration();
    }
    if (slot[current] == nullptr) {
      setBuffer(current, INITIAL_SIZE);
    }
    if (need > size / 16) {
      int32_t other = 1 - current;
      if (slot[other] != nullptr) {
        if (SysString::debug_level_d > Integral::DETAILED) {
          note(L"Deleting cast static memory space ", slot[other], false);
        }
        MemoryManager::deleteStatic(slot[other]);
        slot[other] = nullptr;
      }
      setBuffer(other, static_cast<int32_t>(need * copies > LARGEST ? LARGEST : need * copies));
    }
    return slot[current];
  }

  // Makes a new buffer of nbytes the current one, filled from its start.
  void setBuffer(int32_t index, int32_t nbytes) {
    slot[index] = static_cast<unsigned char*>(MemoryManager::newStatic(nbytes));
    current = index;
    size = nbytes;
    offset = 0;
    if (SysString::debug_level_d > Integral::DETAILED) {
      note(L"Increasing cast static memory space with ", slot[index], true);
    }
  }

  static void note(const wchar_t* text, const void* address, bool pointer_format) {
    SysString line(text);
    if (pointer_format) {
      line.concat(address);
    } else {
      line.concat(static_cast<int64_t>(reinterpret_cast<intptr_t>(address)));
    }
    Console::put(line);
  }
};

CastRing cast_ring;

}  // namespace

SysString::operator unsigned char*() const {
  int32_t len = length();
  int32_t need = len + 1;
  unsigned char* buf = cast_ring.take(need, 64, L"operator unsigned char*");
  if (buf == nullptr) return nullptr;
  if (int64_t{cast_ring.offset} + need > cast_ring.size) cast_ring.offset = 0;
  unsigned char* out = buf + cast_ring.offset;
  narrowAscii(out, value_d, len);
  cast_ring.offset += need;
  return out;
}

SysString::operator wchar_t*() const {
  int32_t len = length();
  int64_t wide_need = (int64_t{len} + 1) * static_cast<int64_t>(sizeof(wchar_t));
  unsigned char* buf = cast_ring.take(wide_need, 16, L"operator wchar_t*");
  if (buf == nullptr) return nullptr;
  auto need = static_cast<int32_t>(wide_need);
  while (cast_ring.offset % 4 != 0) buf[cast_ring.offset++] = 0;
  if (int64_t{cast_ring.offset} + need > cast_ring.size) cast_ring.offset = 0;
  auto* out = reinterpret_cast<wchar_t*>(buf + cast_ring.offset);
  getBuffer(out, len + 1);
  cast_ring.offset += need;
  return out;
}

SysString& SysString::getEmptyString() {
  static SysString& empty = *new SysString;  // outlives static destructors
  return empty;
}
