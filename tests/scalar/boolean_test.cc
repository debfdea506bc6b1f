// Boolean: value, clearing, the pool and reading from hand-built text and
// binary object files.
#include "Boolean.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "ChildProcess.h"
#include "Sof.h"
#include "SofBytes.h"
#include "TestHelpers.h"
#include "object_file_read.h"

namespace {

// The statics are checked without building any Boolean.
TEST(BooleanObject, NameAndStatics) {
  EXPECT_EQ(narrow(Boolean::name()), "Boolean");
  EXPECT_EQ(narrow(Boolean::DEF_PARAM), "value");
  EXPECT_EQ(Boolean::debug_level_d, Integral::NONE);
}

// A default Boolean is false. Both assign and the copy constructor carry true across, and assign
// reports success by returning true.
TEST(BooleanObject, ValueAssignAndClear) {
  Boolean b;
  EXPECT_FALSE(b);
  Boolean t(true);
  EXPECT_TRUE(b.assign(t));
  EXPECT_TRUE(b);
  Boolean copy(b);
  EXPECT_TRUE(copy);
  // Every mode, also one outside the four, leaves false.
  const int32_t modes[] = {Integral::RETAIN, Integral::RESET, Integral::RELEASE, Integral::FREE, 9};
  for (int32_t mode : modes) {
    Boolean v(true);
    // The cast lets 9, which is outside the four named modes, reach clear, and clear still returns
    // true for it.
    EXPECT_TRUE(v.clear(static_cast<Integral::CMODE>(mode)));
    EXPECT_FALSE(v) << mode;
  }
}

// The freed slot must come back to the very next single allocation, so no other Boolean may be
// created between the delete and the new. The reused memory starts false, not with the true that a
// left behind.
TEST(BooleanObject, PoolReusesTheFreedSlot) {
  Boolean* a = new Boolean(true);
  void* slot = a;
  delete a;
  Boolean* b = new Boolean;
  EXPECT_EQ(static_cast<void*>(b), slot);
  EXPECT_FALSE(*b);
  delete b;
  // Array new and delete[] are exercised too, and an element takes a value the same way a single
  // object does.
  Boolean* items = new Boolean[4];
  items[3].assign(true);
  EXPECT_TRUE(items[3]);
  delete[] items;
}

// ---- object files ----

class BooleanRead : public ObjectFileRead {};

// Console output, then the result and the value ("1[0]"), from a child.
std::string inChild(const std::function<bool(Boolean&)>& body, bool start) {
  // The body runs in a child process, so a fatal end cannot stop the test. The child prints the
  // body's result, then the value after it, so the caller compares a single string. A nonzero exit
  // status is appended to the output, which makes an unexpected end fail the comparison and shows
  // the status.
  ChildResult r = runInChild([&] {
    Boolean b(start);
    bool ok = body(b);
    std::printf("%d[%d]\n", ok, static_cast<bool>(b));
  });
  return r.status == 0 ? r.out : r.out + "status " + std::to_string(r.status);
}

TEST_F(BooleanRead, TextObjectsByName) {
  struct Case {
    const char* value;
    const char* from_false;
    const char* from_true;
  };
  // Only the word true, after outer spaces or quotes are dropped, sets true, and false sets false.
  // Any other text, even TRUE or 1, still returns success but keeps the start value. So "TRUE"
  // gives 1[0] from false and 1[1] from true.
  const Case cases[] = {
      {"true", "1[1]", "1[1]"},      {"false", "1[0]", "1[0]"}, {"  true  ", "1[1]", "1[1]"},
      {"\"true \"", "1[1]", "1[1]"}, {"TRUE", "1[0]", "1[1]"},  {"True", "1[0]", "1[1]"},
      {"yes", "1[0]", "1[1]"},       {"1", "1[0]", "1[1]"},     {"0", "1[0]", "1[1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Each case writes and opens a fresh file whose only object is flag with tag 5. The file is
    // closed at the end of the case, so the next open starts clean.
    open(textSof({{"flag", 5, std::string("value = ") + c.value + ";\n"}}));
    for (bool start : {false, true}) {
      std::string o = inChild([&](Boolean& b) { return b.read(sof_, 5, String(L"flag")); }, start);
      EXPECT_EQ(o, std::string(start ? c.from_true : c.from_false) + "\n");
    }
    sof_.close();
  }
}

TEST_F(BooleanRead, AbsentObjectIsASilentFalse) {
  open(textSof({{"flag", 5, "value = true;\n"}}));
  const std::pair<const wchar_t*, int32_t> absent[] = {{L"other", 5}, {L"flag", 6}};
  for (const auto& [name, tag] : absent) {
    // A wrong name and a wrong tag both miss the object. In either case read returns false and
    // leaves the value untouched.
    std::string o = inChild([&](Boolean& b) { return b.read(sof_, tag, String(name)); }, false);
    EXPECT_EQ(o, "0[0]\n");
  }
}

// Object a holds a bare value read under an empty name, and b holds a nested block read under on.
// Object c starts from true, so a printed 0 proves that the positioned read replaced the value.
TEST_F(BooleanRead, ImplicitNestedAndPositionedReads) {
  open(textSof({{"a", 1, "true;\n"}, {"b", 1, "{ on = true; }\n"}, {"c", 1, "x = false;\n"}}));
  select("a", 1);
  EXPECT_EQ(
      inChild([&](Boolean& b) { return b.readData(sof_, String(L""), -1, false, false); }, false),
      "1[1]\n");
  select("b", 1);
  EXPECT_EQ(
      inChild([&](Boolean& b) { return b.readData(sof_, String(L"on"), -1, true, true); }, false),
      "1[1]\n");
  select("c", 1);
  ASSERT_TRUE(sof_.seek(4, File::SET));
  EXPECT_EQ(
      inChild([&](Boolean& b) { return b.readData(sof_, String(L"x"), 6, true, false); }, true),
      "1[0]\n");
}

TEST_F(BooleanRead, MissingParameterEndsTheRun) {
  // The object exists but lacks the value parameter, so the run ends with the look-up's output
  // followed by the refused read.
  open(textSof({{"flag", 1, "other = true;\n"}}));
  ChildResult r = runInChild([&] {
    Boolean b;
    b.read(sof_, 1, String(L"flag"));
  });
  EXPECT_TRUE(endsFatally(r, missingValueEnd(path_)));
}

TEST_F(BooleanRead, BinaryObjectsInBothByteOrders) {
  struct Case {
    std::string data;
    bool start;
    const char* printed;
  };
  // Any nonzero first byte reads true and a zero byte reads false, even when a nonzero byte
  // follows it. Each start value is the opposite of the expected result, so a read that changed
  // nothing would show. A single byte is the same in either byte order.
  const Case cases[] = {
      {"\x02", false, "1[1]"},
      {"\x01", false, "1[1]"},
      {"\xff", false, "1[1]"},
      {std::string(1, '\0'), true, "1[0]"},
      {std::string("\0\x01", 2), true, "1[0]"},
  };
  for (bool big : {false, true}) {
    for (const Case& c : cases) {
      open(binarySof({{"flag", 3, c.data}}, big));
      ASSERT_TRUE(sof_.isBinary());
      std::string o =
          inChild([&](Boolean& b) { return b.read(sof_, 3, String(L"flag")); }, c.start);
      EXPECT_EQ(o, std::string(c.printed) + "\n");
      sof_.close();
    }
  }
}

TEST_F(BooleanRead, BinaryObjectWithoutAByteIsRefused) {
  // The flag object holds no byte at all, so the object file's own read refuses and the run ends.
  open(binarySof({{"a", 1, "\x01"}, {"flag", 1, ""}}));
  ChildResult r = runInChild([&] {
    Boolean b;
    b.read(sof_, 1, String(L"flag"));
  });
  EXPECT_TRUE(endsFatally(r, refusedReadEnd(path_)));
}

// The file ends before the byte (cut after the object was found).
TEST_F(BooleanRead, BinaryReadCutShortByTheEndOfTheFile) {
  open(binarySof({{"flag", 1, "\x01"}}));
  select("flag", 1);
  // The file is cut only after select has found the object, so the failure comes from the data
  // read. readData returns false and the value stays false.
  ASSERT_EQ(truncate(path_.c_str(), 24), 0);
  std::string o = inChild(
      [&](Boolean& b) { return b.readData(sof_, String(L"value"), -1, true, false); }, false);
  EXPECT_EQ(o, "0[0]\n");
}

}  // namespace
