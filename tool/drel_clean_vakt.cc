// drel_util: clean_vakt, the cleaning rules of the VAKT words.
#include "Console.h"
#include "drel_util.h"

namespace {

using drel::Cleaning;
using drel::PatternSet;
using drel::Rule;

struct VaktRules {
  Rule noise[6] = {{L" [noise] ", L" "}, {L" [vocalized-noise] ", L" "},
                   {L"{", L" "},         {L"}", L" "},
                   {L"_1", L""},         {L"[laughter]", L""}};
  Rule words[4] = {{L"uh-huh", L"uhhuh"}, {L"um-hum", L"umhum"}, {L"-", L" "}, {L"  ", L" "}};
  SysString laughter{L" [laughter-"};
  SysString close{L"]"};
  SysString error{L"** vakt [laughter-] transcription error **"};
  PatternSet patterns;

  VaktRules() {
    addPatterns(patterns, noise);
    addPatterns(patterns, words);
    patterns.build();
  }
};

const VaktRules& rules() {
  static const VaktRules table;
  return table;
}

// " [laughter-" less its blank: the "[", the word laughter and the hyphen.
constexpr int32_t MARKER_TAIL = 10;

}  // namespace

bool clean_vakt(String& text) {
  const VaktRules& r = rules();
  Cleaning cleaning(text, r.patterns);
  cleaning.apply(r.noise);

  // " [laughter-word]" becomes " word"; an unclosed marker is reported and
  // removed with the blank before it.
  for (int32_t a = text.firstStr(r.laughter); a >= 0; a = text.firstStr(r.laughter)) {
    int32_t b = text.firstStr(r.close, a + MARKER_TAIL);
    if (b >= 0) {
      text.deleteRange(b, 1);
      text.deleteRange(a + 1, MARKER_TAIL);
    } else {
      Console::put(text);
      Console::put(r.error);
      text.deleteRange(a, MARKER_TAIL + 1);
    }
    cleaning.changed();
  }

  cleaning.apply(r.words);
  return true;
}
