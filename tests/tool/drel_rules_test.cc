// drel_util: rules passed over by the character pairs of the text give the
// same text as every rule applied in turn.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "TestHelpers.h"
#include "drel_util.h"

namespace {

// Random texts over a few characters, 8-bit and wide ones among them, so
// that patterns occur often and overlap.
class Texts {
 public:
  explicit Texts(uint32_t seed) : gen_(seed) {}
  SysString next(int32_t max_length) {
    static constexpr wchar_t ALPHABET[] = {L' ', L' ', L'a', L'b', L'[', L']', 0x7F, 0xE9, 0x17F};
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

TEST(CharPairs, APatternInTheTextIsNeverRuledOut) {
  // One follower across texts and changes: the pairs are read again after
  // each change.
  Texts texts(5);
  drel::CharPairs pairs;
  SysString text;
  pairs.follow(text);
  for (int i = 0; i < 20000; i++) {
    text.assign(texts.next(12));
    pairs.changed();
    SysString pattern = texts.next(4);
    if (pattern.length() == 0) continue;
    if (text.firstStr(pattern) >= 0) {
      EXPECT_TRUE(pairs.mayHold(pattern, drel::CharPairs::keysOf(pattern)))
          << narrow(text) << " / " << narrow(pattern);
    }
  }
}

TEST(CharPairs, ATextWithoutThePairOrCharacterRulesItOut) {
  drel::CharPairs pairs;
  SysString text(L" breathless ");
  auto mayHold = [&pairs](const char* pattern) {
    return pairs.mayHold(wide(pattern), drel::CharPairs::keysOf(wide(pattern)));
  };
  pairs.follow(text);
  EXPECT_TRUE(mayHold("breath"));
  EXPECT_FALSE(mayHold(" breath "));
  EXPECT_FALSE(mayHold("?"));
  text.assign(L"a?");
  pairs.changed();
  EXPECT_TRUE(mayHold("?"));
  EXPECT_TRUE(mayHold("a?"));
  EXPECT_FALSE(mayHold("breath"));
}

TEST(ApplyRules, SameTextAsEveryRuleInTurn) {
  Texts texts(11);
  for (int i = 0; i < 3000; i++) {
    drel::Rule rules[6];
    for (drel::Rule& rule : rules) {
      SysString from = texts.next(3);
      while (from.length() == 0) from = texts.next(3);
      rule = {from, texts.next(2)};
    }
    SysString text = texts.next(24);
    SysString expected(text);
    for (const drel::Rule& rule : rules) expected.replaceAll(rule.from, rule.to);
    drel::CharPairs held;
    held.follow(text);
    drel::applyRules(text, rules, held);
    EXPECT_TRUE(text.eq(expected)) << narrow(text) << " / " << narrow(expected);
  }
}
