// MVector assignment from text (delimited lists and arrays of texts) and swap.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "ChildProcess.h"
#include "MVector.h"
#include "TestHelpers.h"
#include "mvector_support.h"

namespace {

template <typename I>
class MVectorText : public ::testing::Test {};
// The readers of the 8- and 16-bit types keep the element on a failed read.
template <typename T>
constexpr bool kKeepsOnFailure = sizeof(T) <= 2;
TYPED_TEST_SUITE(MVectorText, Instances);

// Delimited lists that read without a report: the text, the delimiter and the
// elements (the same in every element type).
struct ListCase {
  const wchar_t* text;
  wchar_t delimiter;
  std::initializer_list<long double> expected;
};

const ListCase kLists[] = {
    {L"1, 3, 5, 7, 9", L',', {1, 3, 5, 7, 9}},
    {L" 1  2 ", L' ', {1, 2}},
    {L"\t\t4\t5\t", L'\t', {4, 5}},
    {L"1, ,2", L',', {1, 0, 2}},
    {L"   ", L' ', {}},
    {L"", L',', {}},
    {L"", L' ', {}},
    {L"42", L';', {42}},
    {L"10 ;20;  30", L';', {10, 20, 30}},
};

TYPED_TEST(MVectorText, DelimitedLists) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  for (const auto& c : kLists) {
    SCOPED_TRACE(narrow(SysString(c.text)));
    Vec v;
    EXPECT_TRUE(v.assign(c.text, c.delimiter));
    EXPECT_EQ(elements(v), values<T>(c.expected));
    Vec w;
    fill(w, {8, 8, 8, 8, 8, 8, 8, 8, 8, 8});
    EXPECT_TRUE(MVectorMethods::assign(w, SysString(c.text), c.delimiter));
    EXPECT_EQ(elements(w), values<T>(c.expected));
  }
}

TYPED_TEST(MVectorText, NullTextIsEmpty) {
  using Vec = typename TypeParam::Vec;
  Vec v;
  fill(v, {1, 2}, 3);
  EXPECT_TRUE(v.assign(static_cast<const wchar_t*>(nullptr), L','));
  EXPECT_EQ(v.length(), 0);
  EXPECT_EQ(v.getCapacity(), 3);
}

TYPED_TEST(MVectorText, FractionsReadAsTheElementType) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  Vec v;
  v.assign(L"1.5,2.5", L',');
  if constexpr (std::is_floating_point_v<T>) {
    EXPECT_EQ(elements(v), values<T>({1.5, 2.5}));
  } else {
    EXPECT_EQ(elements(v), values<T>({1, 2}));
  }
}

TYPED_TEST(MVectorText, CapacityStaysOrGrowsToTheCount) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  Vec v;
  fill(v, {1, 2, 3, 4, 5});
  EXPECT_TRUE(v.assign(L"7", L','));
  EXPECT_EQ(elements(v), values<T>({7}));
  EXPECT_EQ(v.getCapacity(), 5);
  EXPECT_TRUE(v.assign(L"1,2,3,4,5,6,7", L','));
  EXPECT_EQ(v.getCapacity(), 7);
  EXPECT_EQ(elements(v), values<T>({1, 2, 3, 4, 5, 6, 7}));
}

TYPED_TEST(MVectorText, TextThatIsNoNumber) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  // The first element was there before the call: the narrow readers keep it.
  Vec v;
  fill(v, {9, 8});
  EXPECT_TRUE(v.assign(L"x", L','));
  EXPECT_EQ(elements(v), values<T>({kKeepsOnFailure<T> ? 9.0L : 0.0L}));
  // Elements that the call added read 0 either way.
  fill(v, {9});
  EXPECT_TRUE(v.assign(L"1,x", L','));
  EXPECT_EQ(elements(v), values<T>({1, 0}));
}

TYPED_TEST(MVectorText, ArrayOfTexts) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  const SysString texts[] = {SysString(L"4"), SysString(L""), SysString(L"6")};
  Vec v;
  EXPECT_TRUE(MVectorMethods::assign(v, 3, texts));
  EXPECT_EQ(elements(v), values<T>({4}));
  EXPECT_EQ(v.getCapacity(), 3);

  const SysString empty_first[] = {SysString(L""), SysString(L"5")};
  ChildResult r = runInChild([&empty_first] {
    Vec w;
    printf("%d %d\n", MVectorMethods::assign(w, 2, empty_first), w.length());
  });
  EXPECT_EQ(r.out, "0 0\n");

  // Elements below the old length keep their value when a text is no number
  // for the narrow readers.
  fill(v, {3, 3, 3});
  const SysString mixed[] = {SysString(L"x"), SysString(L"-0"), SysString(L" 12 ")};
  EXPECT_TRUE(MVectorMethods::assign(v, 3, mixed));
  EXPECT_EQ(elements(v), values<T>({kKeepsOnFailure<T> ? 3.0L : 0.0L, 0, 12}));
}

TYPED_TEST(MVectorText, Swap) {
  using Vec = typename TypeParam::Vec;
  using T = typename TypeParam::Integral;
  Vec a;
  fill(a, {1, 2, 3}, 8);
  Vec b;
  EXPECT_TRUE(a.swap(b));
  EXPECT_EQ(a.length(), 0);
  EXPECT_EQ(a.getCapacity(), 0);
  EXPECT_EQ(elements(b), values<T>({1, 2, 3}));
  EXPECT_EQ(b.getCapacity(), 8);
  EXPECT_TRUE(MVectorMethods::swap(b, b));
  EXPECT_EQ(elements(b), values<T>({1, 2, 3}));
  EXPECT_EQ(b.getCapacity(), 8);
}

// Texts that end the process with error 52 from the delimited form.
struct BadList {
  const wchar_t* text;
  wchar_t delimiter;
};

const BadList kBadLists[] = {
    {L"1,,2", L','}, {L",1", L','}, {L"1,", L','},  {L",", L','},
    {L"", L'\0'},    {L"1", L'\0'}, {L"1;;", L';'},
};

TEST(MVectorTextReports, MisplacedDelimitersEndTheProcess) {
  for (const auto& c : kBadLists) {
    SCOPED_TRACE(narrow(SysString(c.text)));
    ChildResult r = runInChild([&c] {
      MVector<Long, int32_t> v;
      v.assign(c.text, c.delimiter);
      printf("returned\n");
    });
    EXPECT_TRUE(
        endsFatally(r, fatalReport("mvec_05", "MVector", "assign", 52, "Invalid argument")));
  }
}

TEST(MVectorTextReports, ArrayCountBelowOneEndsTheProcess) {
  ChildResult r = runInChild([] {
    MVector<Float, float> v;
    const SysString texts[] = {SysString(L"1")};
    MVectorMethods::assign(v, 0, texts);
  });
  EXPECT_TRUE(endsFatally(r, fatalReport("mvec_05", "MVector", "assign", 52, "Invalid argument")));
}

}  // namespace
