// drel_util: PatternSet, the patterns of a list of rules as one automaton.
#include "drel_util.h"

#include <algorithm>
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

  // A move keeps the row it reaches below FINDS.
  if (go.size() >= FINDS) {
    Error::handle(CLASS_NAME, L"build", Error::ERR_BOUNDS, FCLIB_UNIT, __LINE__);
    return;
  }
  moves_d.resize(go.size());
  for (size_t i = 0; i < go.size(); i++) {
    moves_d[i] = go[i] * classes_d | (out_d[go[i]].any() ? FINDS : 0);
  }
}

PatternSet::Found PatternSet::find(const SysString& text) const {
  Found found;
  const wchar_t* chars = text.getValue();
  uint32_t row = 0;
  for (int32_t i = 0, n = text.length(); i < n; i++) {
    const uint32_t move = moves_d[row + classOf(chars[i])];
    row = move & ~FINDS;
    if ((move & FINDS) != 0) found |= out_d[row / classes_d];
  }
  return found;
}

}  // namespace drel
