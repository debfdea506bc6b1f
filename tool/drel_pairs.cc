// drel_util: CharPairs, the pairs of characters of a text being changed.
#include "drel_util.h"

#include <algorithm>
#include <iterator>

namespace drel {

// Rebuilds the pair bits from the text: each adjacent pair's key sets one bit, word key >> 6 and
// bit key & 63, so a text of n characters marks up to n - 1 pairs, and a text under two characters
// marks none.
void CharPairs::read() {
  std::fill(std::begin(bits_d), std::end(bits_d), 0);
  const wchar_t* chars = text_d->getValue();
  const int32_t n = text_d->length();
  for (int32_t i = 1; i < n; i++) {
    const uint16_t key = pairKey(chars[i - 1], chars[i]);
    bits_d[key >> 6] |= uint64_t{1} << (key & 63);
  }
  stale_d = false;
}

// The same adjacent pairs of a pattern, in order, duplicates kept; a pattern of under two
// characters gives an empty vector.
std::vector<uint16_t> CharPairs::keysOf(const SysString& pattern) {
  const wchar_t* chars = pattern.getValue();
  const int32_t n = pattern.length();
  std::vector<uint16_t> keys;
  for (int32_t i = 1; i < n; i++) keys.push_back(pairKey(chars[i - 1], chars[i]));
  return keys;
}

// One shared instance, made on first use.
CharPairs& cleaningPairs() {
  static CharPairs pairs;
  return pairs;
}

}  // namespace drel
