// drel_util: PatternSet, the patterns of a list of rules as one automaton.
#include "drel_util.h"

#include <algorithm>
#include <bit>
#include <queue>

#include "Error.h"

namespace drel {

const SysString PatternSet::CLASS_NAME(L"PatternSet");

uint32_t PatternSet::wideClassOf(wchar_t c) const {
  auto it = std::find(wide_d.begin(), wide_d.end(), c);
  return it == wide_d.end() ? 0 : wide_base_d + static_cast<uint32_t>(it - wide_d.begin());
}

size_t PatternSet::add(const SysString& pattern) {
  if (pattern.length() == 0) {
    Error::handle(CLASS_NAME, L"add", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    return MAX_PATTERNS;
  }
  if (patterns_d.size() == MAX_PATTERNS) {
    Error::handle(CLASS_NAME, L"add", Error::ERR_BOUNDS, FCLIB_UNIT, __LINE__);
    return MAX_PATTERNS;
  }
  patterns_d.push_back(pattern);
  longest_d = std::max(longest_d, pattern.length());
  return patterns_d.size() - 1;
}

void PatternSet::build() {
  // Every character of a pattern gets a class of its own; all others share
  // class 0, on which every state goes back to the start.
  ascii_d.fill(0);
  wide_d.clear();
  uint32_t ascii_classes = 1;
  for (const SysString& pattern : patterns_d) {
    for (int32_t i = 0; i < pattern.length(); i++) {
      const wchar_t c = pattern.getValue()[i];
      if (static_cast<uint32_t>(c) < ASCII) {
        if (ascii_d[c] == 0) ascii_d[c] = static_cast<uint8_t>(ascii_classes++);
      } else if (std::find(wide_d.begin(), wide_d.end(), c) == wide_d.end()) {
        wide_d.push_back(c);
      }
    }
  }
  wide_base_d = ascii_classes;
  classes_d = ascii_classes + static_cast<uint32_t>(wide_d.size());

  // The trie of the patterns: state 0 is the start, goto 0 means none.
  std::vector<uint32_t> go(classes_d, 0);
  out_d.assign(1, Found());
  for (size_t p = 0; p < patterns_d.size(); p++) {
    uint32_t state = 0;
    const SysString& pattern = patterns_d[p];
    for (int32_t i = 0; i < pattern.length(); i++) {
      const uint32_t c = classOf(pattern.getValue()[i]);
      uint32_t& next = go[state * classes_d + c];
      if (next == 0) {
        next = static_cast<uint32_t>(out_d.size());
        out_d.emplace_back();
        go.resize(go.size() + classes_d, 0);
      }
      state = go[state * classes_d + c];
    }
    out_d[state].set(p);
  }

  // Breadth first, each state's missing moves are those of its longest
  // proper suffix that is a state, and it finds what that suffix finds.
  const auto states = static_cast<uint32_t>(out_d.size());
  std::vector<uint32_t> suffix(states, 0);
  std::queue<uint32_t> order;
  for (uint32_t c = 0; c < classes_d; c++) {
    if (go[c] != 0) order.push(go[c]);
  }
  while (!order.empty()) {
    const uint32_t state = order.front();
    order.pop();
    out_d[state] |= out_d[suffix[state]];
    for (uint32_t c = 0; c < classes_d; c++) {
      uint32_t& next = go[state * classes_d + c];
      const uint32_t fallback = go[suffix[state] * classes_d + c];
      if (next == 0) {
        next = fallback;
      } else {
        suffix[next] = fallback;
        order.push(next);
      }
    }
  }

  // The states that find nothing are numbered first (the start stays 0),
  // so the number alone tells whether a state finds a pattern. A move holds
  // the row of the state it reaches: its number shifted past the classes.
  std::vector<uint32_t> number(states);
  uint32_t next_number = 0;
  row_shift_d = static_cast<uint32_t>(std::bit_width(classes_d - 1));
  for (bool finds : {false, true}) {
    if (finds) finding_rows_d = next_number << row_shift_d;
    for (uint32_t state = 0; state < states; state++) {
      if (out_d[state].any() == finds) number[state] = next_number++;
    }
  }
  if (static_cast<uint64_t>(states) << row_shift_d > UINT32_MAX) {
    Error::handle(CLASS_NAME, L"build", Error::ERR_BOUNDS, FCLIB_UNIT, __LINE__);
    return;
  }
  moves_d.assign(static_cast<size_t>(states) << row_shift_d, 0);
  std::vector<Found> found_by(states);
  for (uint32_t state = 0; state < states; state++) {
    found_by[number[state]] = out_d[state];
    for (uint32_t c = 0; c < classes_d; c++) {
      moves_d[(number[state] << row_shift_d) + c] = number[go[state * classes_d + c]]
                                                    << row_shift_d;
    }
  }
  out_d.swap(found_by);
}

PatternSet::Found PatternSet::find(const SysString& text) const {
  // Each step waits for the one before it. The state after a character
  // depends only on the longest pattern's length less one characters before
  // it, so the text is scanned as two halves side by side: the second starts
  // that many characters before the first one ends. What either finds is in
  // the text, and together they find every occurrence.
  Found found;
  if (moves_d.empty()) return found;  // not built: no pattern to find
  const wchar_t* chars = text.getValue();
  const int32_t n = text.length();
  const int32_t overlap = longest_d - 1;
  const int32_t half = (n + overlap) / 2;
  const int32_t second = half - overlap;
  uint32_t row = 0;
  int32_t i = 0;
  if (second > 0) {
    uint32_t second_row = 0;
    for (; i < half; i++) {
      row = moves_d[row + classOf(chars[i])];
      second_row = moves_d[second_row + classOf(chars[second + i])];
      if (row >= finding_rows_d) found |= out_d[row >> row_shift_d];
      if (second_row >= finding_rows_d) found |= out_d[second_row >> row_shift_d];
    }
    // The second half may be one character longer.
    row = second_row;
    i += second;
  }
  for (; i < n; i++) {
    row = moves_d[row + classOf(chars[i])];
    if (row >= finding_rows_d) found |= out_d[row >> row_shift_d];
  }
  return found;
}

}  // namespace drel
