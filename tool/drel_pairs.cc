// drel_util: CharPairs, the characters and pairs of characters of a text.
#include "drel_util.h"

#include <algorithm>

namespace drel {

void CharPairs::assign(const SysString& text) {
  if (++mark_d == 0) {
    std::fill(marks_d.begin(), marks_d.end(), 0);
    mark_d = 1;
  }
  const wchar_t* chars = text.getValue();
  const int32_t n = text.length();
  uint64_t held[CODES / 64] = {};
  uint16_t* marks = marks_d.data();
  for (int32_t i = 0; i < n; i++) {
    const uint32_t c = code(chars[i]);
    held[c >> 6] |= uint64_t{1} << (c & 63);
    if (i + 1 < n) marks[pairKey(chars[i], chars[i + 1])] = mark_d;
  }
  for (uint32_t i = 0; i < CODES / 64; i++) chars_d[i] = held[i];
}

std::vector<uint16_t> CharPairs::keysOf(const SysString& pattern) {
  const wchar_t* chars = pattern.getValue();
  const int32_t n = pattern.length();
  std::vector<uint16_t> keys;
  if (n == 1) keys.push_back(charKey(chars[0]));
  for (int32_t i = 0; i + 1 < n; i++) keys.push_back(pairKey(chars[i], chars[i + 1]));
  return keys;
}

CharPairs& cleaningPairs() {
  static CharPairs pairs;
  return pairs;
}

}  // namespace drel
