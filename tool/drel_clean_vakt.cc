// drel_util: clean_vakt, the cleaning rules of the VAKT words.
#include "drel_util.h"

#include "Console.h"

namespace {

// The texts of the rules, made on first use.
struct VaktTexts {
  const SysString noise = L" [noise] ";
  const SysString vocalized_noise = L" [vocalized-noise] ";
  const SysString open_brace = L"{";
  const SysString close_brace = L"}";
  const SysString mark_1 = L"_1";
  const SysString laughter = L"[laughter]";
  const SysString laughter_marker = L" [laughter-";
  const SysString close = L"]";
  const SysString error = L"** vakt [laughter-] transcription error **";
  const SysString uh_huh = L"uh-huh";
  const SysString uhhuh = L"uhhuh";
  const SysString um_hum = L"um-hum";
  const SysString umhum = L"umhum";
  const SysString hyphen = L"-";
  const SysString blank = L" ";
  const SysString two_blanks = L"  ";
};

const VaktTexts& texts() {
  static const VaktTexts made;
  return made;
}

// " [laughter-" less its blank: the "[", the word laughter and the hyphen.
constexpr int32_t MARKER_TAIL = 10;

// " [laughter-word]" becomes " word"; an unclosed marker is reported and
// removed with the blank before it.
void unwrapLaughter(SysString& text, const VaktTexts& t) {
  for (int32_t a = text.firstStr(t.laughter_marker); a >= 0; a = text.firstStr(t.laughter_marker)) {
    const int32_t b = text.firstStr(t.close, a + MARKER_TAIL);
    if (b >= 0) {
      text.deleteRange(b, 1);
      text.deleteRange(a + 1, MARKER_TAIL);
    } else {
      Console::put(text);
      Console::put(t.error);
      text.deleteRange(a, MARKER_TAIL + 1);
    }
  }
}

}  // namespace

bool clean_vakt(String& text) {
  const VaktTexts& t = texts();
  const SysString& none = SysString::getEmptyString();
  text.replaceAll(t.noise, t.blank);
  text.replaceAll(t.vocalized_noise, t.blank);
  text.replaceAll(t.open_brace, t.blank);
  text.replaceAll(t.close_brace, t.blank);
  text.replaceAll(t.mark_1, none);
  text.replaceAll(t.laughter, none);
  unwrapLaughter(text, t);
  text.replaceAll(t.uh_huh, t.uhhuh);
  text.replaceAll(t.um_hum, t.umhum);
  text.replaceAll(t.hyphen, t.blank);
  text.replaceAll(t.two_blanks, t.blank);
  return true;
}
