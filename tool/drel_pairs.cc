// drel_util: CharPairs, the characters and pairs of characters of a text.
#include "drel_util.h"

#include <algorithm>
#include <iterator>

namespace drel {

void CharPairs::assign(const SysString& text) {
  std::fill(std::begin(bits_d), std::end(bits_d), 0);
  const wchar_t* chars = text.getValue();
  const int32_t n = text.length();
  auto set = [this](uint32_t key) { bits_d[key >> 6] |= uint64_t{1} << (key & 63); };
  uint32_t before = n > 0 ? code(chars[0]) : 0;
  if (n > 0) set(charKey(before));
  for (int32_t i = 1; i < n; i++) {
    const uint32_t c = code(chars[i]);
    set(charKey(c));
    set(pairKey(before, c));
    before = c;
  }
}

std::vector<uint16_t> CharPairs::keysOf(const SysString& pattern) {
  const wchar_t* chars = pattern.getValue();
  const int32_t n = pattern.length();
  std::vector<uint16_t> keys;
  if (n == 1) keys.push_back(charKey(code(chars[0])));
  for (int32_t i = 0; i + 1 < n; i++) keys.push_back(pairKey(code(chars[i]), code(chars[i + 1])));
  return keys;
}

CharPairs& cleaningPairs() {
  static CharPairs pairs;
  return pairs;
}

}  // namespace drel
