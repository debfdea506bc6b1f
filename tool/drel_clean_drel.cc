// drel_util: clean_drel, the cleaning rules of the DREL words.
#include "drel_util.h"

#include <span>

namespace {

// One replacement: every occurrence of `from` becomes `to`, each search
// starting again at the beginning (SysString::replaceAll).
struct Replacement {
  SysString from;
  SysString to;
};

// Applies the replacements one after another, in their order.
void replaceInOrder(SysString& text, std::span<const Replacement> replacements) {
  for (const Replacement& r : replacements) text.replaceAll(r.from, r.to);
}

// Noise and event words, each bracketed where it stands alone: " w " becomes
// " [w] ". The one entry without a word renames a marker glued to "si".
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
constexpr size_t NUM_NOISE = std::size(NOISE_WORDS);

// The bracketing of one noise word.
Replacement bracketing(const wchar_t* word) {
  if (word == nullptr) return {L" si[mechnoise] ", L" [mechnoise] "};
  Replacement r{L" ", L" ["};
  r.from.concat(word);
  r.from.concat(L' ');
  r.to.concat(word);
  r.to.concat(L"] ");
  return r;
}

// The texts of the rules, made on first use.
struct DrelTexts {
  const SysString pad{L"  "};
  const Replacement unescape[3] = {{L"\\[", L"["}, {L"]\\", L"]"}, {L"\\]", L"]"}};
  Replacement noise[NUM_NOISE];
  const Replacement split[3] = {{L" weare ", L" we are "},
                                {L" ihave ", L" i have "},
                                {L" vicepresidents ", L" vice presidents "}};
  const Replacement marks[5] = {
      {L"\"", L""}, {L"_?", L""}, {L"?", L""}, {L"_#", L""}, {L"_!", L""}};
  const Replacement open_paren{L"(", L" "};
  const Replacement close_paren{L")", L" "};
  const Replacement symbols[4] = {{L"_", L" "}, {L"h#", L""}, {L"!", L""}, {L"@", L" "}};
  const SysString open_bracket{L" ["};
  const SysString close_bracket{L"] "};
  const Replacement leftovers[5] = {
      {L" sil ", L" "}, {L"[", L" "}, {L"]", L" "}, {L"#", L" "}, {L"  ", L" "}};

  DrelTexts() {
    for (size_t i = 0; i < NUM_NOISE; i++) noise[i] = bracketing(NOISE_WORDS[i]);
  }
};

const DrelTexts& texts() {
  static const DrelTexts made;
  return made;
}

// Two blanks before the text and two after it.
void pad(SysString& text, const SysString& blanks) {
  text.insert(blanks, 0);
  text.concat(blanks);
}

// Replaces the first occurrence only.
void replaceFirst(SysString& text, const Replacement& r) { text.replace(r.from, r.to); }

// Replaces every occurrence but the last, the first one each time.
void keepLast(SysString& text, const Replacement& r) {
  while (text.firstStr(r.from) != text.lastStr(r.from)) text.replace(r.from, r.to);
}

// A single token loses its first "(" and first ")"; a longer text keeps only
// the last of each.
void dropParentheses(SysString& text, const DrelTexts& t) {
  if (text.countTokens() == 1) {
    replaceFirst(text, t.open_paren);
    replaceFirst(text, t.close_paren);
  } else {
    keepLast(text, t.open_paren);
    keepLast(text, t.close_paren);
  }
}

// Bracketed stretches go from the "[" through the "]" and the blank after it;
// an unclosed "[" goes alone. Each pass removes one "[".
void deleteBracketed(SysString& text, const DrelTexts& t) {
  for (int32_t a = text.firstStr(t.open_bracket); a >= 0; a = text.firstStr(t.open_bracket)) {
    const int32_t b = text.firstStr(t.close_bracket, a);
    text.deleteRange(a + 1, b >= 0 ? b - a + 1 : 1);
  }
}

}  // namespace

bool clean_drel(String& text) {
  const DrelTexts& t = texts();
  text.toLower();
  pad(text, t.pad);
  replaceInOrder(text, t.unescape);
  replaceInOrder(text, t.noise);
  replaceInOrder(text, t.split);
  replaceInOrder(text, t.marks);
  dropParentheses(text, t);
  replaceInOrder(text, t.symbols);
  deleteBracketed(text, t);
  replaceInOrder(text, t.leftovers);
  text.trim();
  return true;
}
