// drel_util: compares the VAKT and DREL transcriptions of a corpus.
//
// The tool reads paired segment records (a VAKT line, then the DREL line of
// the same stretch of speech), clamps the DREL times to the VAKT segment,
// writes both sides' cleaned words to the two scoring files, looks up the
// first overlapping line of the conversation's phone file under $SWB and
// writes every record, sorted, to the output file. The cleaning functions and
// three helpers that the driver does not use are declared here.
#pragma once

#include <cstdint>

#include "SysString.h"

// Rewrites DREL words into the scored form: lower case, noise, event and
// bracketed annotations removed, punctuation and parentheses dropped, blanks
// collapsed. Always true.
bool clean_drel(SysString& text);

// Rewrites VAKT words into the scored form: noise markers and braces removed,
// laughter-marked words unwrapped, hyphens resolved, blanks collapsed (the
// text is not trimmed). Reports an unclosed laughter marker on the console.
// Always true.
bool clean_vakt(SysString& text);

namespace drel {

// One replacement of the cleaning rules: every occurrence of `from` becomes
// `to`, each search starting again at the beginning (SysString::replaceAll).
struct Rule {
  SysString from;
  SysString to;
};

// Applies the rules in order.
template <size_t N>
void applyRules(SysString& text, const Rule (&rules)[N]) {
  for (const Rule& rule : rules) text.replaceAll(rule.from, rule.to);
}

}  // namespace drel
