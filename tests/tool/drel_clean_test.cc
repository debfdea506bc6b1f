// drel_util: the cleaning rules of the DREL and VAKT words, case by case.
#include <gtest/gtest.h>

#include <string>

#include "ChildProcess.h"
#include "TestHelpers.h"
#include "drel_util.h"

namespace {

struct Case {
  const char* in;
  const char* out;
};

// Builds the String through wide(), cleans it in place and narrows the result, so each case
// compares plain narrow text. A false return from the cleaner fails the test, but the text is
// still returned so the comparison runs as well.
std::string cleaned(bool (*clean)(String&), const char* in) {
  String text(wide(in));
  EXPECT_TRUE(clean(text));
  return narrow(text);
}

// N is deduced from the array, so each test passes its built-in case array directly without a
// separate count.
template <size_t N>
void expectCleaned(bool (*clean)(String&), const Case (&cases)[N]) {
  for (const Case& c : cases) {
    // Labels any failure with the input text, so a mismatch names its case among the dozens
    // checked.
    SCOPED_TRACE(c.in);
    EXPECT_EQ(cleaned(clean, c.in), c.out);
  }
}

}  // namespace

TEST(CleanDrel, RulesInOrder) {
  const Case cases[] = {
      // noise words alone, in pairs, inside other words
      {"breath", ""},
      {"false start", ""},
      {"background noise here", "here"},
      {"breath breath", ""},
      {"breathless", "breathless"},
      {"clicks", ""},
      {"breathing", ""},
      {"ax ay", ""},
      {"start->elderly", ""},
      {"mech.humm ok", "ok"},
      {"si[mechnoise] ok", "ok"},
      {"Hello WORLD", "hello world"},
      // bracketed annotations, escaped brackets, unclosed brackets
      {"[noise] hello", "hello"},
      {"a [b] c", "a c"},
      {"hello [world", "hello world"},
      {"[x]y z", "x y z"},
      {"\\[noise\\] hello", "hello"},
      // parentheses
      {"(hello)", "hello"},
      {"((a))", "(a )"},
      {"hello (world)", "hello (world)"},
      {"(a) (b)", "a (b)"},
      {"a (b (c", "a b (c"},
      // run-together words and marks
      {"weare here", "we are here"},
      {"ihave vicepresidents", "i have vice presidents"},
      {"we_are", "we are"},
      {"h# hello h#", "hello"},
      {"a!b", "ab"},
      {"a@b", "a b"},
      {"what?", "what"},
      {"say \"hi\"", "say hi"},
      {"x_?y a_#b c_!d", "xy ab cd"},
      {"a#b", "a b"},
      {"uh-huh", "uh-huh"},
      // silence marks and blanks
      {"sil", ""},
      {"sil sil a", "a"},
      {"silly", "silly"},
      {"  a   b  ", "a b"},
      {"", ""},
  };
  // Each case is cleaned on its own, so every expected output is the result of all the rules
  // applied to that one input.
  expectCleaned(clean_drel, cases);
}

TEST(CleanVakt, RulesInOrder) {
  // Unlike clean_drel, the expected outputs keep upper case. A noise mark is dropped only between
  // words; at the start or end it stays, with its hyphen turned into a blank.
  const Case cases[] = {
      {"a [noise] b", "a b"},
      {"a [noise] [noise] b", "a b"},
      {"[noise] a", "[noise] a"},
      {"a [noise]", "a [noise]"},
      {"a [vocalized-noise] b", "a b"},
      {"[vocalized-noise] a", "[vocalized noise] a"},
      {"a [laughter-yes] b", "a yes b"},
      {"[laughter-yes] a", "[laughter yes] a"},
      {"a [laughter] b", "a b"},
      {"uh-huh um-hum", "uhhuh umhum"},
      {"mm-hmm", "mm hmm"},
      {"a-b-c", "a b c"},
      {"{a}", " a "},
      {"word_1", "word"},
      {"Keep Case", "Keep Case"},
      {"a   b", "a b"},
      {"", ""},
  };
  expectCleaned(clean_vakt, cases);
}

TEST(CleanVakt, UnclosedLaughterIsReportedAndRemovedWithItsBlank) {
  struct Reported {
    const char* in;
    const char* out;
    // Everything clean_vakt is expected to print, ahead of the line the child prints itself: the
    // input text, then the error report.
    const char* console;
  };
  const Reported cases[] = {
      {"a [laughter-yes b", "ayes b",
       "a [laughter-yes b\n** vakt [laughter-] transcription error **\n"},
      {"x [laughter-a] [laughter-b c", "x ab c",
       "x a [laughter-b c\n** vakt [laughter-] transcription error **\n"},
  };
  for (const Reported& c : cases) {
    SCOPED_TRACE(c.in);
    // The cleaner prints to the console, so it runs in a child whose output is captured. The
    // brackets around the result make leading or trailing blanks visible in the comparison.
    ChildResult r = runInChild([&] { printf("[%s]\n", cleaned(clean_vakt, c.in).c_str()); });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string(c.console) + "[" + c.out + "]\n");
  }
}
