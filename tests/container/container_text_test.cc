// The containers over the system's own item classes: vectors of texts and
// flags, and lists of texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Boolean.h"
#include "SingleLinkedList.h"
#include "String.h"
#include "TestHelpers.h"
#include "TextVector.h"
#include "Vector.h"

namespace {

// The test expects each element that setLength adds past the old length to be an empty text that
// has not allocated yet, so its capacity reads zero even though the vector reserved room for five.
TEST(VectorOfString, NewElementsAreEmptyTexts) {
  Vector<String> v;
  v.setCapacity(5, true);
  v.setLength(3, true);
  EXPECT_EQ(items(v), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(v(0).getCapacity(), 0);
}

TEST(VectorOfString, ClearModesOnTexts) {
  // RESET keeps the texts for a later regrowth.
  Vector<String> reset = texts({"a", "b"});
  reset.clear(Integral::RESET);
  EXPECT_EQ(reset.length(), 0);
  // Growing back within the kept array brings "a" and "b" back rather than empty texts, which is
  // what separates RESET from RETAIN below.
  reset.setLength(2, true);
  EXPECT_EQ(items(reset), (std::vector<std::string>{"a", "b"}));
  // RETAIN empties each text in use and keeps its buffer.
  Vector<String> retain = texts({"a", "bc"});
  retain.clear(Integral::RETAIN);
  EXPECT_EQ(items(retain), (std::vector<std::string>{"", ""}));
  // "bc" had two characters, so a capacity of 2 shows the buffer outlived the RETAIN clear.
  EXPECT_EQ(retain(1).getCapacity(), 2);
  // FREE frees each text's buffer, then the array.
  Vector<String> freed = texts({"a", "bc"});
  freed.clear(Integral::FREE);
  EXPECT_EQ(freed.length(), 0);
  EXPECT_EQ(freed.getCapacity(), 0);
  // A value outside the four changes nothing.
  Vector<String> other = texts({"a"});
  // The out-of-range mode still returns true, and the element is left as it was.
  EXPECT_TRUE(other.clear(static_cast<Integral::CMODE>(4)));
  EXPECT_EQ(items(other), (std::vector<std::string>{"a"}));
}

TEST(VectorOfString, FirstIsCaseSensitive) {
  Vector<String> v = texts({"a", "b", "b"});
  struct Case {
    const char* item;
    int32_t start;
    int32_t found;
  };
  // Each case is item, start index and expected index. "b" from -1 finds 1 and from 2 finds 2. A
  // start of 3, past the last index, still finds 1. "a" from 1 gives -1, so the search does not go
  // back before its start. "B" is never found because matching keeps case.
  const Case cases[] = {{"b", -1, 1}, {"b", 2, 2}, {"b", 3, 1}, {"a", 1, -1}, {"B", -1, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(v.first(String(wide(c.item)), c.start), c.found) << c.item << " " << c.start;
  }
}

TEST(VectorOfString, Eq) {
  EXPECT_TRUE(Vector<String>().eq(Vector<String>()));
  EXPECT_FALSE(texts({"a"}).eq(texts({"A"})));
  // A shared first text does not make vectors of different lengths equal.
  EXPECT_FALSE(texts({"a"}).eq(texts({"a", "b"})));
  EXPECT_TRUE(texts({"a", "b"}).eq(texts({"a", "b"})));
}

TEST(VectorOfString, AssignAndConcatCopyTexts) {
  Vector<String> source = texts({"one", "two"});
  Vector<String> copy;
  copy.assign(source);
  // Changing the source after assign leaves the copy alone, so assign copied each text rather than
  // sharing it.
  source(0).assign(L"changed");
  EXPECT_EQ(items(copy), (std::vector<std::string>{"one", "two"}));
  // The argument is an element of the vector being grown, and it is still appended correctly.
  copy.concat(copy(1));
  EXPECT_EQ(items(copy), (std::vector<std::string>{"one", "two", "two"}));
}

TEST(VectorOfBoolean, RetainLeavesFlagsFalse) {
  Vector<Boolean> v(3);
  v(0).assign(true);
  v(2).assign(true);
  // On a Boolean vector RETAIN keeps the length of 3 and sets every flag false.
  EXPECT_TRUE(v.clear(Integral::RETAIN));
  EXPECT_EQ(v.length(), 3);
  for (int32_t i = 0; i < 3; i++) EXPECT_FALSE(v(i));
  Vector<Boolean> grown;
  grown.concat(Boolean(true));
  // The flag added by growing reads false, while the concatenated one stays true.
  grown.setLength(2, true);
  EXPECT_TRUE(grown(0));
  EXPECT_FALSE(grown(1));
  Vector<Boolean> copy;
  copy.assign(grown);
  EXPECT_EQ(copy.length(), 2);
  EXPECT_TRUE(copy(0));
}

// In SYSTEM mode the list stores its own copy, so the first node keeps "abc" after the caller's
// text changes.
TEST(ListOfString, SystemCopiesAndRetain) {
  SingleLinkedList<String> list(DstrBase::SYSTEM);
  String text(L"abc");
  list.insert(&text);
  text.assign(L"changed");
  list.insert(&text);
  EXPECT_EQ(narrow(*list.getFirst()), "abc");
  EXPECT_EQ(narrow(*list.getLast()), "changed");
  // RETAIN keeps both nodes, empties their texts and leaves the cursor on the last node.
  list.clear(Integral::RETAIN);
  EXPECT_EQ(list.length(), 2);
  EXPECT_EQ(narrow(*list.getFirst()), "");
  EXPECT_EQ(list.getCurr(), list.getLast());
  String out;
  // removeFirst takes the pointer by reference; in SYSTEM mode the stored text is assigned into
  // the object it points at.
  String* received = &out;
  list.getFirst()->assign(L"first");
  EXPECT_TRUE(list.removeFirst(received));
  EXPECT_EQ(narrow(out), "first");
}

}  // namespace
