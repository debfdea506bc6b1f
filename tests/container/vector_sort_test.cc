// Vector sorting: both algorithms in both orders, the comparison of texts,
// the draws from the global uniform generator, and the unknown algorithm.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Random.h"
#include "String.h"
#include "TestHelpers.h"
#include "TextVector.h"
#include "Vector.h"

namespace {

// The first subtractive draws from seed 27, in units of 1e-9.
constexpr int32_t kUniform27[] = {170118296, 909988658, 462866461, 667880018, 276239900};

// Checks that exactly `draws` numbers were taken from the global generator
// since `before` was copied from it.
void expectDraws(Random before, int draws) {
  for (int i = 0; i < draws; i++) before.compute();
  EXPECT_EQ(Random::GLOBAL_UNIFORM.compute(), before.compute()) << draws << " draws";
}

TEST(VectorSort, BothAlgorithmsBothOrders) {
  struct Case {
    DstrBase::SORT_ALGO algo;
    int order;
    std::vector<std::string> in;
    std::vector<std::string> out;
  };
  const Case cases[] = {
      {DstrBase::RAND_QUICK, Integral::ASCENDING, {"b", "a", "c"}, {"a", "b", "c"}},
      {DstrBase::INSERTION, Integral::ASCENDING, {"b", "a", "c"}, {"a", "b", "c"}},
      {DstrBase::RAND_QUICK, Integral::DESCENDING, {"b", "a", "c"}, {"c", "b", "a"}},
      {DstrBase::INSERTION, Integral::DESCENDING, {"b", "a", "c"}, {"c", "b", "a"}},
      // By character codes: capitals first, a proper beginning first.
      {DstrBase::RAND_QUICK, Integral::ASCENDING, {"b", "ab", "a", "B"}, {"B", "a", "ab", "b"}},
      {DstrBase::INSERTION, Integral::ASCENDING, {"b", "ab", "a", "B"}, {"B", "a", "ab", "b"}},
      {DstrBase::RAND_QUICK, Integral::DESCENDING, {"b", "ab", "a", "B"}, {"b", "ab", "a", "B"}},
      {DstrBase::INSERTION, Integral::DESCENDING, {"B", "a", "ab", "b"}, {"b", "ab", "a", "B"}},
      // Any other order: descending in the quicksort, ascending in the insertion sort.
      {DstrBase::RAND_QUICK, 2, {"b", "a", "c"}, {"c", "b", "a"}},
      {DstrBase::INSERTION, 2, {"b", "a", "c"}, {"a", "b", "c"}},
      {DstrBase::RAND_QUICK, Integral::ASCENDING, {"x", "x", "x"}, {"x", "x", "x"}},
      {DstrBase::INSERTION, Integral::DESCENDING, {"x", "x", "x"}, {"x", "x", "x"}},
      {DstrBase::RAND_QUICK, Integral::ASCENDING, {"", "b", "", "a"}, {"", "", "a", "b"}},
  };
  for (const Case& c : cases) {
    Vector<String> v = texts(c.in);
    EXPECT_TRUE(v.sort(static_cast<Integral::ORDER>(c.order), c.algo));
    EXPECT_EQ(items(v), c.out) << "algorithm " << c.algo << " order " << c.order;
    EXPECT_EQ(v.length(), static_cast<int32_t>(c.in.size()));
    EXPECT_EQ(v.getCapacity(), static_cast<int32_t>(c.in.size()));
  }
}

TEST(VectorSort, ShortVectorsDrawNothing) {
  for (DstrBase::SORT_ALGO algo : {DstrBase::RAND_QUICK, DstrBase::INSERTION}) {
    for (int n = 0; n < 2; n++) {
      Vector<String> v(n);
      Random before = Random::GLOBAL_UNIFORM;
      EXPECT_TRUE(v.sort(Integral::ASCENDING, algo));
      EXPECT_EQ(v.length(), n);
      expectDraws(before, 0);
    }
  }
}

TEST(VectorSort, InsertionSortDrawsNothing) {
  Vector<String> v = texts({"c", "b", "a"});
  Random before = Random::GLOBAL_UNIFORM;
  v.sort(Integral::ASCENDING, DstrBase::INSERTION);
  expectDraws(before, 0);
}

// Two elements: one draw, and the pivot is the first of them.
TEST(VectorSort, TwoElementsOneDraw) {
  Vector<String> v = texts({"b", "a"});
  Random before = Random::GLOBAL_UNIFORM;
  EXPECT_TRUE(v.sort(Integral::ASCENDING, DstrBase::RAND_QUICK));
  EXPECT_EQ(items(v), (std::vector<std::string>{"a", "b"}));
  expectDraws(before, 1);
}

// From seed 27 the ranges of "b", "a", "c" are (0, 2) with the pivot at 0,
// then (1, 2) with the pivot at 1: two draws. Sorting the sorted vector again
// takes the same two ranges and two more draws.
TEST(VectorSort, GeneratorStateAfterSorts) {
  Random::GLOBAL_UNIFORM.setSeed(Random::DEF_SEED);
  Vector<String> v = texts({"b", "a", "c"});
  EXPECT_TRUE(v.sort(Integral::ASCENDING, DstrBase::RAND_QUICK));
  EXPECT_EQ(items(v), (std::vector<std::string>{"a", "b", "c"}));
  Random after_first = Random::GLOBAL_UNIFORM;
  EXPECT_EQ(after_first.compute(), kUniform27[2] * 1e-9);
  EXPECT_TRUE(v.sort(Integral::ASCENDING, DstrBase::RAND_QUICK));
  EXPECT_EQ(items(v), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Random::GLOBAL_UNIFORM.compute(), kUniform27[4] * 1e-9);
}

TEST(VectorSort, SortedAndReversedThousands) {
  std::vector<std::string> sorted;
  for (int i = 0; i < 1000; i++) {
    char text[16];
    snprintf(text, sizeof(text), "t%04d", i);
    sorted.push_back(text);
  }
  std::vector<std::string> reversed(sorted.rbegin(), sorted.rend());
  for (DstrBase::SORT_ALGO algo : {DstrBase::RAND_QUICK, DstrBase::INSERTION}) {
    for (const auto* in : {&sorted, &reversed}) {
      Vector<String> up = texts(*in);
      EXPECT_TRUE(up.sort(Integral::ASCENDING, algo));
      EXPECT_EQ(items(up), sorted) << algo;
      Vector<String> down = texts(*in);
      EXPECT_TRUE(down.sort(Integral::DESCENDING, algo));
      EXPECT_EQ(items(down), reversed) << algo;
    }
  }
}

// Algorithms 1 and 2 carry no sort: warning 66, false, the vector unchanged,
// and the run goes on.
TEST(VectorSort, UnknownAlgorithmIsAWarning) {
  for (int algo : {1, 2}) {
    ChildResult r = runInChild([algo] {
      Vector<String> v = texts({"b", "a"});
      bool result = v.sort(Integral::ASCENDING, static_cast<DstrBase::SORT_ALGO>(algo));
      printf("%d %s%s\n", result, narrow(v(0)).c_str(), narrow(v(1)).c_str());
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(printsExactly(r.out, errorLine("include/Vector", "Vector<String>", "sort", 66,
                                               "Feature not implemented yet") +
                                         "0 ba\n"));
  }
}

}  // namespace

namespace {

// A text item that is not a SysString: its vector sorts by plain element
// copies, exactly as written for any item class. The String vector must end
// with the same texts and the same capacities.
class PlainText {
 public:
  static const SysString& name() {
    static const SysString text(L"PlainText");
    return text;
  }
  bool assign(const PlainText& other) { return text_.assign(other.text_); }
  bool clear(Integral::CMODE cmode) { return text_.clear(cmode); }
  bool eq(const PlainText& other) const { return text_.eq(other.text_); }
  Integral::COMPARE compare(const PlainText& other) const { return text_.compare(other.text_); }
  SysString& text() { return text_; }

 private:
  SysString text_;
};

TEST(VectorSort, TextsEndWithTheCapacitiesOfPlainCopies) {
  std::mt19937 gen(11);
  std::uniform_int_distribution<int> length(0, 12);
  std::uniform_int_distribution<int> letter(0, 3);
  std::uniform_int_distribution<int> room(0, 4);
  constexpr int32_t kCount = 400;
  Vector<String> texts_in(kCount);
  Vector<PlainText> plain_in(kCount);
  for (int32_t i = 0; i < kCount; i++) {
    std::string text(static_cast<size_t>(length(gen)), 'a');
    for (char& c : text) c = static_cast<char>('a' + letter(gen));
    // Some buffers start larger than their texts, some texts are emptied.
    int32_t capacity = static_cast<int32_t>(text.size()) + (room(gen) == 0 ? 5 : 0);
    texts_in(i).setCapacity(capacity);
    plain_in(i).text().setCapacity(capacity);
    texts_in(i).assign(wide(text));
    plain_in(i).text().assign(wide(text));
  }
  for (DstrBase::SORT_ALGO algo : {DstrBase::RAND_QUICK, DstrBase::INSERTION}) {
    for (int order : {0, 1, 2}) {
      Vector<String> texts = texts_in;
      Vector<PlainText> plain = plain_in;
      for (int32_t i = 0; i < kCount; i++) {
        texts(i).setCapacity(texts_in(i).getCapacity());
        plain(i).text().setCapacity(plain_in(i).text().getCapacity());
      }
      Random::GLOBAL_UNIFORM.setSeed(Random::DEF_SEED);
      texts.sort(static_cast<Integral::ORDER>(order), algo);
      Random::GLOBAL_UNIFORM.setSeed(Random::DEF_SEED);
      plain.sort(static_cast<Integral::ORDER>(order), algo);
      for (int32_t i = 0; i < kCount; i++) {
        ASSERT_EQ(narrow(texts(i)), narrow(plain(i).text())) << algo << " " << order << " " << i;
        ASSERT_EQ(texts(i).getCapacity(), plain(i).text().getCapacity())
            << algo << " " << order << " " << i;
      }
    }
  }
}

}  // namespace
