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
  SysString open_paren{L"("};
  SysString close_paren{L")"};
  SysString blank{L" "};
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

// Keeps only the last occurrence of the mark: every earlier one becomes a
// blank, the first one each time.
void keepLast(SysString& text, const SysString& mark, const SysString& blank) {
  while (text.firstStr(mark) != text.lastStr(mark)) text.replace(mark, blank);
}

}  // namespace

bool clean_drel(String& text) {
  const DrelRules& r = rules();
  text.toLower();
  text.insert(r.pad, 0);
  text.concat(r.pad);
  drel::applyRules(text, r.unescape);
  drel::applyRules(text, r.noise);
  drel::applyRules(text, r.split);
  drel::applyRules(text, r.marks);

  if (text.countTokens() == 1) {
    text.replace(r.open_paren, r.blank);
    text.replace(r.close_paren, r.blank);
  } else {
    keepLast(text, r.open_paren, r.blank);
    keepLast(text, r.close_paren, r.blank);
  }
  drel::applyRules(text, r.symbols);

  // Bracketed stretches go from the "[" through the "]" and the blank after
  // it; an unclosed "[" goes alone. Each pass removes one "[".
  for (int32_t a = text.firstStr(r.open_bracket); a >= 0; a = text.firstStr(r.open_bracket)) {
    int32_t b = text.firstStr(r.close_bracket, a);
    text.deleteRange(a + 1, b >= 0 ? b - a + 1 : 1);
  }

  drel::applyRules(text, r.leftovers);
  drel::applyRules(text, r.blanks);
  text.trim();
  return true;
}
