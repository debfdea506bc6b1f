// drel_util: display_statistics, the report of a comparison run's counts.
#include "drel_util.h"

#include <initializer_list>

#include "Console.h"

namespace {

// One report line: the label, the count and, when given, the text in
// parentheses.
void putCount(const wchar_t* label, int32_t count, const String* text = nullptr,
              const wchar_t* tail = nullptr) {
  String line(label);
  line.concat(count);
  if (text != nullptr) {
    line.concat(L" (");
    line.concat(*text);
    line.concat(L")");
  }
  if (tail != nullptr) line.concat(tail);
  Console::put(line);
}

}  // namespace

bool display_statistics(int32_t total, int32_t matches, const String& text_a, int32_t ends_after,
                        const String& text_b, int32_t run_on, int32_t end_past, int32_t not_matched,
                        const String& text_c, int32_t a_or_uh, const String& text_d,
                        int32_t uh_or_um, const String& text_e, int32_t contractions,
                        const String& text_f) {
  putCount(L"Total DREL records = ", total);
  putCount(L"DREL in VAKT matches = ", matches, &text_a);
  putCount(L"including ", ends_after, nullptr, L" where DREL ends after VAKT ");
  putCount(L"and ", run_on, nullptr, L" which include run-on words.");
  putCount(L"DREL non-match with end past VAKT end = ", end_past, &text_b);
  putCount(L"DREL utterance not matched = ", not_matched, &text_c);
  putCount(L"DREL not matched due to a or uh = ", a_or_uh, &text_d);
  putCount(L"DREL not matched due to uh or um = ", uh_or_um, &text_e);
  putCount(L"DREL not matched due to contractions ", contractions, &text_f);

  // The counts of lines 3 and 4 are parts of the matches. Sums wrap at 32
  // bits, as the counts' type does.
  uint32_t sum = 0;
  for (int32_t part : {matches, end_past, not_matched, a_or_uh, uh_or_um, contractions}) {
    sum += static_cast<uint32_t>(part);
  }
  if (static_cast<uint32_t>(total) != sum) {
    Console::put(L"Error in counts!");
    putCount(L"Difference = ", static_cast<int32_t>(static_cast<uint32_t>(total) - sum));
  }
  return true;
}
