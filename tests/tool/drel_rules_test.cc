// drel_util: the patterns a text holds, found in one pass, and rules passed
// over by them give the same text as every rule applied in turn.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TestHelpers.h"
#include "drel_util.h"

namespace {

// Random texts over a few characters, 8-bit and wide ones among them, so
// that patterns occur often and overlap.
class Texts {
 public:
  // A fixed seed makes every run draw the same texts, so a failing case comes back the same way
  // each time.
  explicit Texts(uint32_t seed) : gen_(seed) {}
  SysString next(int32_t max_length) {
    // The space is listed twice, so it is drawn twice as often as any other character; the last
    // value lies above 0xFF, so some texts need wide characters.
    static constexpr wchar_t ALPHABET[] = {L' ', L' ', L'a', L'b', L'[', L']', 0x7F, 0xE9, 0x17F};
    // The range includes both ends, so an empty text is possible and comes back as a pattern that
    // the callers skip.
    std::uniform_int_distribution<int32_t> length(0, max_length);
    std::uniform_int_distribution<size_t> pick(0, std::size(ALPHABET) - 1);
    SysString text;
    for (int32_t n = length(gen_); n > 0; n--) text.concat(ALPHABET[pick(gen_)]);
    return text;
  }

 private:
  std::mt19937 gen_;
};

}  // namespace

// One automaton per set of patterns, checked against a search for each.
TEST(PatternSet, FindsExactlyThePatternsInTheText) {
  Texts texts(5);
  for (int set = 0; set < 300; set++) {
    std::vector<SysString> patterns;
    drel::PatternSet found_by;
    // Each set tries 1 to 12 patterns (set 13 tries 2). Empty draws are skipped, because adding an
    // empty pattern is fatal (see below).
    for (int i = 1 + set % 12; i > 0; i--) {
      SysString pattern = texts.next(5);
      if (pattern.length() == 0) continue;
      // add returns the index the pattern gets, which is the count added so far, even for a
      // duplicate; found[p] is read by that index.
      EXPECT_EQ(found_by.add(pattern), patterns.size());
      patterns.push_back(pattern);
    }
    found_by.build();
    for (int t = 0; t < 60; t++) {
      const SysString text = texts.next(16);
      const drel::PatternSet::Found found = found_by.find(text);
      for (size_t p = 0; p < patterns.size(); p++) {
        // The reference is a plain search for each pattern: firstStr is negative when the pattern
        // is absent.
        EXPECT_EQ(found[p], text.firstStr(patterns[p]) >= 0)
            << narrow(text) << " / " << narrow(patterns[p]);
      }
    }
  }
}

TEST(PatternSet, NothingIsFoundBeforeTheAutomatonIsBuilt) {
  drel::PatternSet set;
  set.add(wide("a"));
  EXPECT_TRUE(set.find(wide("aaa")).none());
  set.build();
  EXPECT_TRUE(set.find(wide("aaa")).test(0));
}

TEST(PatternSet, PatternsWithinPatternsAndAfterOtherCharacters) {
  drel::PatternSet set;
  // The patterns nest: "he" lies inside "she" and "hers", and "[" lies inside " [noise] ".
  for (const char* pattern : {"he", "she", "his", "hers", " [noise] ", "[", "  "}) {
    set.add(wide(pattern));
  }
  set.build();
  struct Case {
    const char* text;
    const char* found;  // a 1 for each pattern found, in the order added
  };
  // For "ushers" the set holds she, he and hers, but not his. For "shhers" it holds he and hers,
  // but not she, because "shh" breaks "she". In "h\xe9is" the 8-bit character breaks "his".
  const Case cases[] = {
      {"", "0000000"},
      {"ushers", "1101000"},
      {"hi s", "0000000"},
      {"h\xe9is", "0000000"},
      {"xhisx", "0010000"},
      {"a [noise]b", "0000010"},
      {"a [noise] b", "0000110"},
      {"a  [noise] b", "0000111"},
      {"shhers", "1001000"},
  };
  for (const Case& c : cases) {
    SysString text(wide(c.text));
    const drel::PatternSet::Found found = set.find(text);
    std::string bits;
    for (size_t p = 0; p < 7; p++) bits += found[p] ? '1' : '0';
    EXPECT_EQ(bits, c.found) << c.text;
  }
}

TEST(PatternSet, AnEmptyPatternOrOneTooManyIsFatal) {
  const auto addEmpty = [] { drel::PatternSet().add(SysString()); };
  const auto addTooMany = [] {
    drel::PatternSet set;
    // This adds MAX_PATTERNS + 1 copies of the same pattern; only the last one is past the bound.
    for (size_t i = 0; i <= drel::PatternSet::MAX_PATTERNS; i++) set.add(SysString(L"a"));
  };
  // The fatal end stops the process, so each case runs in a child and its output is compared.
  EXPECT_TRUE(isFatalEnd(
      runInChild(addEmpty),
      reportLine("drel_patterns", "PatternSet", "add", 52, "Invalid argument") + EXITING));
  EXPECT_TRUE(
      isFatalEnd(runInChild(addTooMany),
                 reportLine("drel_patterns", "PatternSet", "add", 65, "Out of bounds") + EXITING));
}

TEST(Cleaning, SameTextAsEveryRuleInTurn) {
  Texts texts(11);
  for (int i = 0; i < 3000; i++) {
    drel::Rule rules[6];
    drel::PatternSet patterns;
    for (drel::Rule& rule : rules) {
      SysString from = texts.next(3);
      while (from.length() == 0) from = texts.next(3);
      // The replacement is 0 to 2 characters long, so some rules delete what they match.
      rule = {from, texts.next(2)};
    }
    drel::addPatterns(patterns, rules);
    patterns.build();
    SysString text = texts.next(24);
    SysString expected(text);
    // The rules apply in order over the whole text, so a later rule also sees text that an earlier
    // one made.
    for (const drel::Rule& rule : rules) expected.replaceAll(rule.from, rule.to);
    drel::Cleaning cleaning(text, patterns);
    cleaning.apply(rules);
    // text itself is compared after apply, so the Cleaning must write its result into the text it
    // was given.
    EXPECT_TRUE(text.eq(expected)) << narrow(text) << " / " << narrow(expected);
  }
}
