// drel_util: RecordStore, the record texts kept end to end, sorted and written.
#include "drel_util.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "Error.h"

namespace drel {

const SysString RecordStore::CLASS_NAME(L"RecordStore");

template <typename C>
C* RecordStore::Blocks<C>::reserve(size_t n) {
  if (size_d - used_d < n) {
    // Page faults cost far more than the copies on some machines: the
    // blocks are asked for as huge pages.
    const size_t bytes = (n * sizeof(C) + BLOCK_BYTES - 1) / BLOCK_BYTES * BLOCK_BYTES;
    void* block = aligned_alloc(BLOCK_BYTES, bytes);
    if (block == nullptr) {
      Error::handle(CLASS_NAME, L"reserve", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
      return nullptr;
    }
    madvise(block, bytes, MADV_HUGEPAGE);
    blocks_d.emplace_back(static_cast<C*>(block));
    size_d = bytes / sizeof(C);
    used_d = 0;
  }
  C* at = blocks_d.back().get() + used_d;
  used_d += n;
  return at;
}

void RecordStore::add(const SysString& record) {
  const wchar_t* chars = record.getValue();
  const auto n = static_cast<size_t>(record.length());
  if (is_wide_d) {
    texts_d.push_back(addWide(chars, n));
    return;
  }
  // Every character of a text read from a file is a byte; one above 0xFF
  // moves the whole collection to wide characters.
  unsigned char* out = narrow_d.reserve(n + 1);
  uint32_t bits = 0;
  for (size_t i = 0; i < n; i++) {
    bits |= static_cast<uint32_t>(chars[i]);
    out[i] = static_cast<unsigned char>(chars[i]);
  }
  out[n] = 0;
  if (bits <= 0xFF) {
    texts_d.push_back(out);
    return;
  }
  widen();
  texts_d.push_back(addWide(chars, n));
}

const wchar_t* RecordStore::addWide(const wchar_t* chars, size_t n) {
  wchar_t* out = wide_d.reserve(n + 1);
  wmemcpy(out, chars, n);
  out[n] = L'\0';
  return out;
}

void RecordStore::widen() {
  std::vector<wchar_t> chars;
  for (const void*& text : texts_d) {
    const auto* bytes = static_cast<const unsigned char*>(text);
    chars.assign(bytes, bytes + strlen(reinterpret_cast<const char*>(bytes)));
    text = addWide(chars.data(), chars.size());
  }
  narrow_d.clear();
  is_wide_d = true;
}

namespace {

// A byte text with its first 16 bytes as two numbers that compare as the
// bytes do (the bytes past the end of a short text count as 0), so most
// comparisons need not reach the text.
struct Keyed {
  uint64_t head[2];
  const char* text;

  explicit Keyed(const void* start) : head{0, 0}, text(static_cast<const char*>(start)) {
    for (int32_t i = 0; i < 16 && text[i] != '\0'; i++) {
      head[i / 8] |= uint64_t{static_cast<unsigned char>(text[i])} << (56 - 8 * (i % 8));
    }
  }
  bool operator<(const Keyed& other) const {
    if (head[0] != other.head[0]) return head[0] < other.head[0];
    if (head[1] != other.head[1]) return head[1] < other.head[1];
    // Equal heads: both texts end within them, or both go on past them.
    return (head[1] & 0xFF) != 0 && strcmp(text + 16, other.text + 16) < 0;
  }
};

}  // namespace

void RecordStore::sort() {
  // Texts hold no NUL: a text that is a prefix of another sorts first, and
  // the order is that of the character codes (bytes compare as unsigned).
  if (is_wide_d) {
    std::sort(texts_d.begin(), texts_d.end(), [](const void* a, const void* b) {
      return wcscmp(static_cast<const wchar_t*>(a), static_cast<const wchar_t*>(b)) < 0;
    });
    return;
  }
  std::vector<Keyed> keyed(texts_d.begin(), texts_d.end());
  std::sort(keyed.begin(), keyed.end());
  for (size_t i = 0; i < keyed.size(); i++) texts_d[i] = keyed[i].text;
}

void RecordStore::write(File& file) const {
  // Bytes go out as they are where put would write them unchanged.
  const bool plain = !is_wide_d && file.isOpen() && file.getMode() != File::READ_ONLY &&
                     file.getIndention() <= 0 && file.getLineWrap() <= 0;
  SysString text;
  for (const void* start : texts_d) {
    if (plain) {
      const auto* bytes = static_cast<const char*>(start);
      file.write(bytes, 1, static_cast<int32_t>(strlen(bytes)));
    } else {
      if (is_wide_d) {
        text.assign(static_cast<const wchar_t*>(start));
      } else {
        text.assign(static_cast<const unsigned char*>(start), INT32_MAX);
      }
      file.put(text);
    }
  }
}

}  // namespace drel
