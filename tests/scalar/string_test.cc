// String: construction, the shared empty text, the debug line, the pool and
// reading from hand-built text and binary object files.
#include "String.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Console.h"
#include "Sof.h"
#include "SofBytes.h"
#include "SofParser.h"
#include "TempDir.h"
#include "TestHelpers.h"
#include "object_file_read.h"

namespace {

// Statics of this unit built at start-up from the class's statics, which its
// header defines ahead of them.
const String name_at_startup(String::CLASS_NAME);
String* pooled_at_startup = new String(String::DEF_PARAM);

TEST(StringObject, StaticsAreBuiltBeforeTheirUsers) {
  EXPECT_EQ(narrow(name_at_startup), "String");
  EXPECT_EQ(narrow(*pooled_at_startup), "value");
}

TEST(StringObject, NameAndStatics) {
  EXPECT_EQ(narrow(String::name()), "String");
  EXPECT_EQ(&String::name(), &String::CLASS_NAME);
  EXPECT_EQ(narrow(String::DEF_PARAM), "value");
  EXPECT_EQ(String::EMPTY.length(), 0);
}

TEST(StringObject, CapacityConstructorAndCopy) {
  String s(10);
  EXPECT_EQ(s.length(), 0);
  EXPECT_EQ(s.getCapacity(), 10);
  String copy(s);
  EXPECT_EQ(copy.length(), 0);
  EXPECT_EQ(copy.getCapacity(), 0);
  String text(L"abc");
  String exact(text);
  EXPECT_EQ(narrow(exact), "abc");
  EXPECT_EQ(exact.getCapacity(), 3);
  EXPECT_EQ(String(static_cast<const wchar_t*>(nullptr)).length(), 0);
}

TEST(StringObject, EmptyStringIsOneSharedObject) {
  String& a = String::getEmptyString();
  String& b = String::getEmptyString();
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(a.length(), 0);
}

TEST(StringObject, DebugLine) {
  struct Case {
    const wchar_t* text;
    int32_t capacity;
    const char* line;
  };
  const Case cases[] = {
      {L"abc", 0, "<String::after> value_d = (3 >= 3) \"abc\"\n"},
      {L"", 0, "<String::after> value_d = (0 >= 0) \"\"\n"},
      {L"ab", 10, "<String::after> value_d = (10 >= 2) \"ab\"\n"},
  };
  for (const Case& c : cases) {
    ChildResult r = runInChild([&] {
      String s(c.capacity);
      s.concat(c.text);
      if (!s.debug(L"after")) std::printf("false\n");
    });
    EXPECT_EQ(r.out, c.line);
    EXPECT_EQ(r.status, 0);
  }
}

TEST(StringObject, PoolReusesTheFreedSlot) {
  String* a = new String(L"first");
  void* slot = a;
  delete a;
  String* b = new String(L"second");
  EXPECT_EQ(static_cast<void*>(b), slot);
  EXPECT_EQ(narrow(*b), "second");
  delete b;
}

// The pool grows 1024 slots at a time: the slots of 3072 new objects form
// runs of adjacent slots, one per block, none longer than 1024 and the
// blocks taken whole during the test exactly 1024 long.
TEST(StringObject, PoolGrowsBy1024Slots) {
  ChildResult r = runInChild([] {
    std::vector<String*> objects(3072);
    for (String*& p : objects) p = new String;
    std::vector<uintptr_t> at;
    for (String* p : objects) at.push_back(reinterpret_cast<uintptr_t>(p));
    std::sort(at.begin(), at.end());
    std::vector<size_t> runs{1};
    for (size_t i = 1; i < at.size(); i++) {
      if (at[i] - at[i - 1] == sizeof(String)) {
        runs.back()++;
      } else {
        runs.push_back(1);
      }
    }
    int longest = static_cast<int>(*std::max_element(runs.begin(), runs.end()));
    int whole = static_cast<int>(std::count(runs.begin(), runs.end(), 1024));
    std::printf("%d %d\n", longest, whole >= 2);
    for (String* p : objects) delete p;
  });
  EXPECT_EQ(r.out, "1024 1\n");
}

TEST(StringObject, ArraysComeFromTheBlockCalls) {
  String* items = new String[3];
  items[0].assign(L"a");
  items[2].assign(L"cc");
  EXPECT_EQ(narrow(items[2]), "cc");
  EXPECT_EQ(items[1].length(), 0);
  delete[] items;
}

// ---- object files ----

class StringRead : public ObjectFileRead {};

// What a read printed and gave: its console output, then the result and the
// text in brackets; run in a child so that silence is checked too.
std::string inChild(const std::function<bool(String&)>& body) {
  ChildResult r = runInChild([&] {
    String s(L"old");
    bool ok = body(s);
    std::printf("%d[%s]\n", ok, narrow(s).c_str());
  });
  return r.status == 0 ? r.out : r.out + "status " + std::to_string(r.status);
}

TEST_F(StringRead, TextObjectsByName) {
  struct Case {
    const char* data;
    const char* printed;  // result and text
  };
  const Case cases[] = {
      {"value = hello;\n", "1[hello]"},
      {"  value   =   hello   world ;\n", "1[hello world]"},
      {"other = 1;\nvalue = \"  two  blanks  \";\n", "1[  two  blanks  ]"},
      {"value = \";\";\n", "1[]"},
      {"value = \\;;\n", "1[]"},
      {"value = \";;\";\n", "1[;;]"},
      {"value = a,b;\n", "1[a,b]"},
      {"# comment\nvalue = x; # trailing\n", "1[x]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    open(textSof({{"obj", 3, c.data}}));
    std::string o = inChild([&](String& s) { return s.read(sof_, 3, String(L"obj")); });
    EXPECT_EQ(o, std::string(c.printed) + "\n");
    sof_.close();
  }
}

// An empty value is refused by the parser, which reports it; the text stays.
TEST_F(StringRead, EmptyValueIsRefusedByTheParser) {
  open(textSof({{"obj", 3, "value = ;\n"}}));
  std::string o = inChild([&](String& s) { return s.read(sof_, 3, String(L"obj")); });
  EXPECT_EQ(noLines(o),
            "sofp_04:N: Error in SofParser::read [10305] Error parsing rvalue\n0[old]\n");
}

TEST_F(StringRead, AbsentObjectIsASilentFalse) {
  open(textSof({{"obj", 3, "value = hello;\n"}}));
  const std::pair<const wchar_t*, int32_t> absent[] = {{L"nothing", 3}, {L"obj", 4}};
  for (const auto& [name, tag] : absent) {
    std::string o = inChild([&](String& s) { return s.read(sof_, tag, String(name)); });
    EXPECT_EQ(o, "0[old]\n");
  }
}

TEST_F(StringRead, ImplicitParameterTakesTheWholeText) {
  open(textSof({{"obj", 1, "hello there;\n"}}));
  select("obj", 1);
  std::string o =
      inChild([&](String& s) { return s.readData(sof_, String(L""), -1, false, false); });
  EXPECT_EQ(o, "1[hello there]\n");
}

TEST_F(StringRead, NestedObject) {
  open(textSof({{"obj", 1, "{\n  value = inner;\n}\n"}}));
  select("obj", 1);
  std::string o =
      inChild([&](String& s) { return s.readData(sof_, String(L"value"), -1, true, true); });
  EXPECT_EQ(o, "1[inner]\n");
}

// A caller that knows the extent reads from where the object file stands.
TEST_F(StringRead, PositionedReadOfAGivenSize) {
  open(textSof({{"obj", 1, "name = abc;\n"}}));
  select("obj", 1);
  ASSERT_TRUE(sof_.seek(7, File::SET));
  std::string o =
      inChild([&](String& s) { return s.readData(sof_, String(L"name"), 4, true, false); });
  EXPECT_EQ(o, "1[abc]\n");
}

// The look-up of a missing parameter gives -1, and the read of the whole
// loaded size from the end of the object is refused: the run ends.
TEST_F(StringRead, MissingParameterEndsTheRun) {
  open(textSof({{"obj", 1, "other = 1;\n"}}));
  ChildResult r = runInChild([&] {
    String s;
    s.read(sof_, 1, String(L"obj"));
  });
  EXPECT_TRUE(endsFatally(r, missingValueEnd(path_)));
}

// ---- binary objects ----

struct BinaryCase {
  const char* what;
  int32_t length;       // the stored length field
  const char* bytes;    // what follows it
  const char* printed;  // result and text
};

TEST_F(StringRead, BinaryObjectsInBothByteOrders) {
  const BinaryCase cases[] = {
      {"whole text", 5, "hello", "1[hello]"},       {"newline ends it", 5, "ab\n", "1[ab]"},
      {"newline inside", 5, "ab\ncd", "1[ab]"},     {"longer object", 2, "abcd", "1[ab]"},
      {"zero length empties", 0, "", "1[]"},        {"negative length empties", -4, "xyz", "1[]"},
      {"largest length", INT32_MAX, "hi", "1[hi]"}, {"nothing after the length", 3, "", "0[old]"},
  };
  for (bool big : {false, true}) {
    for (const BinaryCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (big ? " big" : " little"));
      open(binarySof({{"s", 2, u32(static_cast<uint32_t>(c.length), big) + c.bytes}}, big));
      ASSERT_TRUE(sof_.isBinary());
      std::string o = inChild([&](String& s) { return s.read(sof_, 2, String(L"s")); });
      EXPECT_EQ(o, std::string(c.printed) + "\n");
      sof_.close();
    }
  }
}

// Each of two objects read in turn through readData at its position.
TEST_F(StringRead, BinaryReadDataAtThePosition) {
  open(binarySof({{"a", 1, le32(2) + "xy"}, {"b", 1, le32(3) + "pqr"}}));
  select("b", 1);
  std::string o =
      inChild([&](String& s) { return s.readData(sof_, String(L""), -1, false, false); });
  EXPECT_EQ(o, "1[pqr]\n");
}

// Fewer than four bytes in the object: the object file refuses the read.
TEST_F(StringRead, BinaryObjectTooShortForTheLength) {
  open(binarySof({{"s", 1, "ab"}}));
  ChildResult r = runInChild([&] {
    String s;
    s.read(sof_, 1, String(L"s"));
  });
  EXPECT_TRUE(endsFatally(r, refusedReadEnd(path_)));
}

// The file ends inside the length field (cut after the object was found).
TEST_F(StringRead, BinaryLengthCutShortByTheEndOfTheFile) {
  open(binarySof({{"s", 1, le32(5) + "hello"}}));
  select("s", 1);
  ASSERT_EQ(truncate(path_.c_str(), 26), 0);
  std::string o =
      inChild([&](String& s) { return s.readData(sof_, String(L"value"), -1, true, false); });
  EXPECT_EQ(o, "0[old]\n");
}

}  // namespace
