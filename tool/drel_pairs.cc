// drel_util: CharPairs, the pairs of characters of a text being changed.
#include "drel_util.h"

#include <algorithm>
#include <iterator>

namespace drel {

void CharPairs::read() {
  std::fill(std::begin(bits_d), std::end(bits_d), 0);
  const wchar_t* chars = text_d->getValue();
  const int32_t n = text_d->length();
  uint32_t before = n > 0 ? code(chars[0]) : 0;
  for (int32_t i = 1; i < n; i++) {
    const uint32_t c = code(chars[i]);
    const uint16_t key = pairKey(before, c);
    bits_d[key >> 6] |= uint64_t{1} << (key & 63);
    before = c;
  }
  stale_d = false;
}

std::vector<uint16_t> CharPairs::keysOf(const SysString& pattern) {
  const wchar_t* chars = pattern.getValue();
  const int32_t n = pattern.length();
  std::vector<uint16_t> keys;
  for (int32_t i = 0; i + 1 < n; i++) keys.push_back(pairKey(code(chars[i]), code(chars[i + 1])));
  return keys;
}

CharPairs& cleaningPairs() {
  static CharPairs pairs;
  return pairs;
}

}  // namespace drel
