// drel_util: clean_drel, the cleaning rules of the DREL words.
#include "drel_util.h"

namespace {

using drel::Cleaning;
using drel::PatternSet;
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
  PatternSet patterns;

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
    addPatterns(patterns, unescape);
    addPatterns(patterns, noise);
    addPatterns(patterns, split);
    addPatterns(patterns, marks);
    addPatterns(patterns, symbols);
    addPatterns(patterns, leftovers);
    addPatterns(patterns, blanks);
    addPatterns(patterns, std::span(&open_paren, 1));
    addPatterns(patterns, std::span(&close_paren, 1));
    patterns.build();
  }
};

const DrelRules& rules() {
  static const DrelRules table;
  return table;
}

// Replaces the first occurrence of the rule's pattern.
void replaceFirst(Cleaning& cleaning, const Rule& rule) {
  if (cleaning.holds(rule) && cleaning.text().replace(rule.from, rule.to)) cleaning.changed();
}

// Keeps only the last occurrence of the rule's pattern: every earlier one is
// replaced, the first one each time.
void keepLast(Cleaning& cleaning, const Rule& rule) {
  if (!cleaning.holds(rule)) return;
  SysString& text = cleaning.text();
  while (text.firstStr(rule.from) != text.lastStr(rule.from)) {
    text.replace(rule.from, rule.to);
    cleaning.changed();
  }
}

}  // namespace

bool clean_drel(String& text) {
  const DrelRules& r = rules();
  text.toLower();
  // Two blanks on each side; the padded text is made in a string kept from
  // call to call, whose buffer the text takes in exchange for its own.
  static String padded;
  padded.assign(r.pad);
  padded.concat(text);
  padded.concat(r.pad);
  text.swap(padded);
  Cleaning cleaning(text, r.patterns);
  cleaning.apply(r.unescape);
  cleaning.apply(r.noise);
  cleaning.apply(r.split);
  cleaning.apply(r.marks);

  if (text.countTokens() == 1) {
    replaceFirst(cleaning, r.open_paren);
    replaceFirst(cleaning, r.close_paren);
  } else {
    keepLast(cleaning, r.open_paren);
    keepLast(cleaning, r.close_paren);
  }
  cleaning.apply(r.symbols);

  // Bracketed stretches go from the "[" through the "]" and the blank after
  // it; an unclosed "[" goes alone. Each pass removes one "[".
  for (int32_t a = text.firstStr(r.open_bracket); a >= 0; a = text.firstStr(r.open_bracket)) {
    int32_t b = text.firstStr(r.close_bracket, a);
    text.deleteRange(a + 1, b >= 0 ? b - a + 1 : 1);
    cleaning.changed();
  }

  cleaning.apply(r.leftovers);
  cleaning.apply(r.blanks);
  text.trim();
  return true;
}
