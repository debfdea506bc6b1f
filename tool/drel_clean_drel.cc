// drel_util: clean_drel, the cleaning rules of the DREL words.
#include "drel_util.h"

namespace {

using drel::Rule;

// Noise and event words, each bracketed where it stands alone: " w " becomes
// " [w] ". One rule instead renames a marker glued to "si".
constexpr const wchar_t* NOISE_WORDS[] = {L"background noise",
                                          L"backgroundnoise",
                                          L"breath",
                                          L"breathing",
                                          L"breathy",
                                          L"breathingintoreceiver",
                                          L"click",
                                          L"clicks",
                                          L"croff",
                                          L"cron",
                                          L"crosstalk",
                                          L"xtalk",
                                          L"faintcrosstalk",
                                          L"false start",
                                          L"falsestart",
                                          L"hesitation",
                                          L"highpitchwhistle",
                                          L"laughter",
                                          L"lipsmack",
                                          L"mech.humm",
                                          L"mechnoise",
                                          L"mouthnoise",
                                          L"shortepentheticvowel",
                                          nullptr,
                                          L"silenceduetosplicing",
                                          L"smack",
                                          L"static",
                                          L"start->elderly",
                                          L"startofaword",
                                          L"tencated",
                                          L"truncated",
                                          L"truncatednasal",
                                          L"truncatedp",
                                          L"ax",
                                          L"ay",
                                          L"backkgroundnoise"};
constexpr size_t NUM_NOISE = sizeof(NOISE_WORDS) / sizeof(NOISE_WORDS[0]);

struct DrelRules {
  Rule unescape[3] = {{L"\\[", L"["}, {L"]\\", L"]"}, {L"\\]", L"]"}};
  Rule noise[NUM_NOISE];
  Rule split[3] = {{L" weare ", L" we are "},
                   {L" ihave ", L" i have "},
                   {L" vicepresidents ", L" vice presidents "}};
  Rule marks[5] = {{L"\"", L""}, {L"_?", L""}, {L"?", L""}, {L"_#", L""}, {L"_!", L""}};
  Rule symbols[4] = {{L"_", L" "}, {L"h#", L""}, {L"!", L""}, {L"@", L" "}};
  Rule leftovers[4] = {{L" sil ", L" "}, {L"[", L" "}, {L"]", L" "}, {L"#", L" "}};
  Rule blanks[1] = {{L"  ", L" "}};
  SysString pad{L"  "};
  // A parenthesis becomes a blank.
  Rule open_paren{L"(", L" "};
  Rule close_paren{L")", L" "};
  SysString open_bracket{L" ["};
  SysString close_bracket{L"] "};

  DrelRules() {
    for (size_t i = 0; i < NUM_NOISE; i++) {
      if (NOISE_WORDS[i] == nullptr) {
        noise[i] = {L" si[mechnoise] ", L" [mechnoise] "};
        continue;
      }
      SysString from(L" ");
      from.concat(NOISE_WORDS[i]);
      from.concat(L" ");
      SysString to(L" [");
      to.concat(NOISE_WORDS[i]);
      to.concat(L"] ");
      noise[i] = {from, to};
    }
  }
};

const DrelRules& rules() {
  static const DrelRules table;
  return table;
}

// Replaces the first occurrence of the rule's pattern.
void replaceFirst(SysString& text, const Rule& rule, drel::CharPairs& held) {
  if (held.mayHold(rule.from, rule.keys) && text.replace(rule.from, rule.to)) held.changed();
}

// Keeps only the last occurrence of the rule's pattern: every earlier one is
// replaced, the first one each time.
void keepLast(SysString& text, const Rule& rule, drel::CharPairs& held) {
  if (!held.mayHold(rule.from, rule.keys)) return;
  bool changed = false;
  while (text.firstStr(rule.from) != text.lastStr(rule.from)) {
    text.replace(rule.from, rule.to);
    changed = true;
  }
  if (changed) held.changed();
}

}  // namespace

bool clean_drel(String& text) {
  const DrelRules& r = rules();
  text.toLower();
  text.insert(r.pad, 0);
  text.concat(r.pad);
  drel::CharPairs& held = drel::cleaningPairs();
  held.follow(text);
  drel::applyRules(text, r.unescape, held);
  drel::applyRules(text, r.noise, held);
  drel::applyRules(text, r.split, held);
  drel::applyRules(text, r.marks, held);

  if (text.countTokens() == 1) {
    replaceFirst(text, r.open_paren, held);
    replaceFirst(text, r.close_paren, held);
  } else {
    keepLast(text, r.open_paren, held);
    keepLast(text, r.close_paren, held);
  }
  drel::applyRules(text, r.symbols, held);

  // Bracketed stretches go from the "[" through the "]" and the blank after
  // it; an unclosed "[" goes alone. Each pass removes one "[".
  bool deleted = false;
  for (int32_t a = text.firstStr(r.open_bracket); a >= 0; a = text.firstStr(r.open_bracket)) {
    int32_t b = text.firstStr(r.close_bracket, a);
    text.deleteRange(a + 1, b >= 0 ? b - a + 1 : 1);
    deleted = true;
  }
  if (deleted) held.changed();

  drel::applyRules(text, r.leftovers, held);
  drel::applyRules(text, r.blanks, held);
  text.trim();
  return true;
}
