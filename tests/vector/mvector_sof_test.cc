// MVector in object files: the text and binary images of whole and piecewise
// writes byte for byte, reading back whole and in parts over the nine
// instances, hand-built fixtures in both byte orders, and the reports.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../scalar/object_file_read.h"
#include "ChildProcess.h"
#include "Console.h"
#include "MVector.h"
#include "Sof.h"
#include "SofBytes.h"
#include "SofParser.h"
#include "TempDir.h"
#include "TestHelpers.h"
#include "mvector_support.h"

namespace {

// Raw bytes of `width` bytes of v, little- or big-endian.
std::string raw(uint64_t v, int width, bool big = false) {
  std::string s(static_cast<size_t>(width), '\0');
  for (int i = 0; i < width; i++) {
    s[static_cast<size_t>(big ? width - 1 - i : i)] = static_cast<char>(v >> (8 * i));
  }
  return s;
}

// Three values of each type, their texts as written and their bit patterns.
template <typename S>
struct Sample;
#define SAMPLE(S, T, A, B, C, TEXT, BA, BB, BC)                  \
  template <>                                                    \
  struct Sample<S> {                                             \
    static std::vector<T> values() { return {A, B, C}; }         \
    static constexpr const char* text = TEXT;                    \
    static std::vector<uint64_t> bits() { return {BA, BB, BC}; } \
  }
SAMPLE(Byte, uint8_t, 0, 255, 7, "0,255,7", 0, 0xFF, 7);
SAMPLE(Ushort, uint16_t, 0, 65535, 258, "0,65535,258", 0, 0xFFFF, 0x0102);
SAMPLE(Ulong, uint32_t, 0, 4294967295u, 16909060, "0,4294967295,16909060", 0, 0xFFFFFFFF,
       0x01020304);
SAMPLE(Ullong, uint64_t, 0, 18446744073709551615ull, 1, "0,18446744073709551615,1", 0,
       0xFFFFFFFFFFFFFFFFull, 1);
SAMPLE(Short, int16_t, -32768, 32767, -1, "-32768,32767,-1", 0x8000, 0x7FFF, 0xFFFF);
SAMPLE(Long, int32_t, INT32_MIN, INT32_MAX, -1, "-2147483648,2147483647,-1", 0x80000000u,
       0x7FFFFFFF, 0xFFFFFFFFu);
SAMPLE(Llong, int64_t, INT64_MIN, INT64_MAX, -1, "-9223372036854775808,9223372036854775807,-1",
       0x8000000000000000ull, 0x7FFFFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull);
SAMPLE(Float, float, 0.5f, -1.25f, 1e10f, "0.5,-1.25,1e+10", 0x3F000000, 0xBFA00000, 0x501502F9);
SAMPLE(Double, double, 0.1, -2.5, 1e22, "0.10000000000000001,-2.5,1e+22", 0x3FB999999999999Aull,
       0xC004000000000000ull, 0x4480F0CF064DD592ull);
#undef SAMPLE

// The binary data of a vector: the length, then the raw elements.
template <typename T>
std::string binaryData(int32_t length, const std::vector<uint64_t>& bits, bool big = false) {
  std::string data = raw(static_cast<uint32_t>(length), 4, big);
  for (uint64_t b : bits) data += raw(b, sizeof(T), big);
  return data;
}

template <typename S, typename T>
void set(MVector<S, T>& v, const std::vector<T>& values) {
  v.setLength(0, false);
  if (!values.empty()) {
    MVectorMethods::assign(v, static_cast<int32_t>(values.size()), values.data());
  }
}

// Every vector object file test works in its own directory.
class VectorFile {
 protected:
  TempDir dir_;
  std::string path_ = dir_.file("v.sof");

  bool openWrite(Sof& sof, File::TYPE type) {
    return sof.open(wide(path_), File::WRITE_ONLY, type);
  }
  bool openRead(Sof& sof) { return sof.open(wide(path_), File::READ_ONLY); }
  static bool find(Sof& sof, const char* name, int32_t tag) {
    return sof.find(sof.getSymbolTable().getIndex(SysString(wide(name))), tag);
  }
  // Writes the file's bytes and opens it for reading.
  void openFixture(Sof& sof, const std::string& bytes) {
    writeBytes(path_, bytes);
    ASSERT_TRUE(openRead(sof));
  }
};

template <typename I>
class MVectorSof : public ::testing::Test, public VectorFile {};
class MVectorSofFile : public ::testing::Test, public VectorFile {
 protected:
  // The text file written by writeData of a one-element vector.
  template <typename S, typename T>
  std::string image(T value, const SysString& pname) {
    MVector<S, T> v;
    MVectorMethods::assign(v, 1, &value);
    Sof sof;
    EXPECT_TRUE(openWrite(sof, File::TEXT));
    EXPECT_TRUE(sof.put(SysString(L"MVector"), 0, -1));
    EXPECT_TRUE(v.writeData(sof, pname));
    sof.close();
    return readBytes(path_);
  }
};
TYPED_TEST_SUITE(MVectorSof, Instances);

const SysString kName(L"MVector");
const SysString kValue(L"value");

// What a read at debug level ALL shows of its own: whether the count line
// came, and the chunk buffer lines in order.
struct ReadTrace {
  bool counted = false;
  std::vector<std::string> chunks;
};
ReadTrace readTrace(const std::string& out, const std::string& count_line) {
  ReadTrace trace;
  std::istringstream lines(unwrapped(out));
  std::string line;
  while (std::getline(lines, line)) {
    if (line == count_line) trace.counted = true;
    if (line.starts_with("<String::vector data> ")) trace.chunks.push_back(line);
  }
  return trace;
}

// ---- whole vectors ----

TYPED_TEST(MVectorSof, TextImageAndReadBack) {
  using S = typename TypeParam::Scalar;
  using T = typename TypeParam::Integral;
  typename TypeParam::Vec v, empty, back;
  set(v, Sample<S>::values());
  {
    Sof sof;
    ASSERT_TRUE(this->openWrite(sof, File::TEXT));
    EXPECT_TRUE(v.write(sof, 3, kName));
    EXPECT_TRUE(empty.write(sof, 4, kName));
    ASSERT_TRUE(sof.close());
  }
  EXPECT_EQ(readBytes(this->path_),
            textSof({{"MVector", 3, std::string("value = ") + Sample<S>::text + ";\n"},
                     {"MVector", 4, "value = ;\n"}}));
  Sof sof;
  ASSERT_TRUE(this->openRead(sof));
  EXPECT_TRUE(back.read(sof, 3, kName));
  EXPECT_EQ(elements(back), Sample<S>::values());
  // The empty value empties the vector.
  EXPECT_TRUE(back.read(sof, 4, kName));
  EXPECT_EQ(back.length(), 0);
  // No such object: false, nothing printed, the vector kept.
  set(back, std::vector<T>{5});
  Console::cons_d.flush();
  ChildResult r = runInChild(
      [&] { Console::put(SysString(back.read(sof, 9, kName) ? L"found" : L"missing")); });
  EXPECT_EQ(r.out, "missing\n");
  EXPECT_FALSE(back.read(sof, 3, SysString(L"other")));
  EXPECT_EQ(elements(back), std::vector<T>{5});
  sof.close();
}

TYPED_TEST(MVectorSof, BinaryImageAndReadBack) {
  using S = typename TypeParam::Scalar;
  using T = typename TypeParam::Integral;
  typename TypeParam::Vec v, empty, back;
  set(v, Sample<S>::values());
  EXPECT_EQ(v.sofSize(), 4 + 3 * static_cast<int32_t>(sizeof(T)));
  EXPECT_EQ(empty.sofSize(), 4);
  {
    Sof sof;
    ASSERT_TRUE(this->openWrite(sof, File::BINARY));
    EXPECT_TRUE(v.write(sof, 3, kName));
    EXPECT_TRUE(empty.write(sof, 4, SysString(L"Empty")));
    ASSERT_TRUE(sof.close());
  }
  EXPECT_EQ(readBytes(this->path_), binarySof({{"MVector", 3, binaryData<T>(3, Sample<S>::bits())},
                                               {"Empty", 4, binaryData<T>(0, {})}}));
  Sof sof;
  ASSERT_TRUE(this->openRead(sof));
  EXPECT_TRUE(back.read(sof, 3, kName));
  EXPECT_EQ(elements(back), Sample<S>::values());
  EXPECT_TRUE(back.read(sof, 4, SysString(L"Empty")));
  EXPECT_EQ(back.length(), 0);
  sof.close();
}

// A fixture in the other byte order reads as the same values.
TYPED_TEST(MVectorSof, BigEndianFixture) {
  using S = typename TypeParam::Scalar;
  using T = typename TypeParam::Integral;
  for (bool big : {true, false}) {
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    Sof sof;
    this->openFixture(sof,
                      binarySof({{"MVector", 0, binaryData<T>(3, Sample<S>::bits(), big)}}, big));
    typename TypeParam::Vec back;
    EXPECT_TRUE(back.read(sof, 0, kName));
    EXPECT_EQ(elements(back), Sample<S>::values());
    // Partial reading converts each element as well.
    SofParser parser;
    ASSERT_TRUE(VectorFile::find(sof, "MVector", 0));
    EXPECT_TRUE(back.readStart(sof, parser, kValue, -1, true, false));
    EXPECT_EQ(back.readPartialData(sof, parser, 1, 5, kValue, -1, true, false), 2);
    const std::vector<T> all = Sample<S>::values();
    EXPECT_EQ(elements(back), std::vector<T>(all.begin() + 1, all.end()));
    sof.close();
  }
}

// Binary data after the stored elements are not part of the vector.
TEST_F(MVectorSofFile, TrailingBytesIgnored) {
  Sof sof;
  openFixture(sof, binarySof({{"MVector", 1, le32(2) + le16(7) + le16(9) + "\x01\x02\x03"}}));
  MVector<Short, int16_t> v;
  EXPECT_TRUE(v.read(sof, 1, kName));
  EXPECT_EQ(elements(v), (std::vector<int16_t>{7, 9}));
  sof.close();
}

// The one-line form: element texts per type, the bare form without a name.
TEST_F(MVectorSofFile, ElementTextsAndBareForm) {
  EXPECT_EQ(image<Float>(1.0f / 3, kValue), textSof({{"MVector", 0, "value = 0.333333;\n"}}));
  EXPECT_EQ(image<Double>(0.1, kValue),
            textSof({{"MVector", 0, "value = 0.10000000000000001;\n"}}));
  EXPECT_EQ(image<Byte>(uint8_t{255}, kValue), textSof({{"MVector", 0, "value = 255;\n"}}));
  EXPECT_EQ(image<Short>(int16_t{-1}, SysString(L"x")), textSof({{"MVector", 0, "x = -1;\n"}}));
  // Without a name: the values alone, no line break.
  MVector<Long, int32_t> v;
  set(v, std::vector<int32_t>{1, 2, 3});
  Sof sof;
  openWrite(sof, File::TEXT);
  EXPECT_TRUE(sof.put(kName, 0, -1));
  EXPECT_TRUE(v.writeData(sof, SysString()));
  sof.close();
  EXPECT_EQ(readBytes(path_), textSof({{"MVector", 0, "1,2,3"}}));
}

// A long vector is one line, however the buffer is written out.
TEST_F(MVectorSofFile, LongVectorIsOneLine) {
  MVector<Long, int32_t> v(1000);
  std::string expected = "value = ";
  for (int32_t i = 0; i < 1000; i++) {
    v(i) = 10000 + i;
    expected += std::to_string(10000 + i) + (i < 999 ? "," : ";\n");
  }
  Sof sof;
  openWrite(sof, File::TEXT);
  EXPECT_TRUE(v.write(sof, 1, kName));
  sof.close();
  EXPECT_EQ(readBytes(path_), textSof({{"MVector", 1, expected}}));
  MVector<Long, int32_t> back;
  openRead(sof);
  EXPECT_TRUE(back.read(sof, 1, kName));
  EXPECT_TRUE(back.eq(v));
  sof.close();
}

// ---- reading text ----

struct TextReadCase {
  const char* name;
  const char* data;
  std::vector<int32_t> before;
  bool result;
  std::vector<int32_t> after;
};

const TextReadCase kTextReads[] = {
    {"one line", "value = 1,2,3;\n", {}, true, {1, 2, 3}},
    {"blanks, comments and line breaks",
     "# vector\nvalue =\n 1 , # one\n  2,\n3\n ;\n",
     {},
     true,
     {1, 2, 3}},
    {"among other statements", "a = 5;\nvalue = 4, 5;\nb = 7, 8, 9;\n", {}, true, {4, 5}},
    {"empty value empties", "value = ;\n", {9, 9, 9, 9, 9}, true, {}},
    {"empty entries give 0 in place", "value = 1,,3;\n", {9, 9, 9, 9}, true, {1, 0, 3}},
    {"trailing empty entry", "value = 1,2,;\n", {}, true, {1, 2, 0}},
    {"no number gives 0", "value = 1,x,3;\n", {9, 9, 9}, true, {1, 0, 3}},
    {"absent parameter: false, kept", "other = 1,2;\n", {9, 8}, false, {9, 8}},
};

TEST_F(MVectorSofFile, ReadingEntries) {
  for (const auto& c : kTextReads) {
    SCOPED_TRACE(c.name);
    Sof sof;
    openFixture(sof, textSof({{"MVector", 2, c.data}}));
    MVector<Long, int32_t> v;
    set(v, c.before);
    EXPECT_EQ(v.read(sof, 2, kName), c.result);
    EXPECT_EQ(elements(v), c.after);
    sof.close();
  }
}

// At DETAILED a whole read shows the entry count, -1 for an absent parameter.
TEST_F(MVectorSofFile, AbsentParameterCountShown) {
  writeBytes(path_, textSof({{"MVector", 2, "other = 1,2;\n"}}));
  ChildResult r = runInChild([&] {
    Sof sof;
    openRead(sof);
    MVector<Long, int32_t> v;
    MVector<Long, int32_t>::setDebug(Integral::DETAILED);
    const bool read = v.read(sof, 2, kName);
    MVector<Long, int32_t>::setDebug(Integral::NONE);
    Console::put(SysString(read ? L"read" : L"not read"));
    sof.close();
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("setting MVector::length_d = -1: value\nnot read\n"), std::string::npos)
      << r.out;
}

// Narrow types keep the low bits of what they read; a text that is no number
// gives 0 for every type.
TYPED_TEST(MVectorSof, TextEntriesConverted) {
  using T = typename TypeParam::Integral;
  Sof sof;
  this->openFixture(sof, textSof({{"MVector", 0, "value = 300, -1, junk, 12;\n"}}));
  typename TypeParam::Vec v;
  set(v, std::vector<T>{1, 1, 1, 1, 1});
  EXPECT_TRUE(v.read(sof, 0, kName));
  // Integers keep the low bits of the text's value ("-1" is the largest
  // unsigned value), reals take it as it stands.
  const std::vector<T> expected = {MVectorMethods::convert<T, int32_t>(300),
                                   MVectorMethods::convert<T, int32_t>(-1), 0, 12};
  EXPECT_EQ(elements(v), expected);
  sof.close();
}

// The debug lines of whole reads: the count, and one chunk per 128 entries.
TEST_F(MVectorSofFile, ReadsInChunksOf128) {
  std::string data = "value = ";
  for (int i = 0; i < 300; i++) data += std::to_string(i * 7) + (i < 299 ? "," : ";\n");
  writeBytes(path_, textSof({{"MVector", 5, data}}));
  ChildResult r = runInChild([&] {
    Sof sof;
    openRead(sof);
    MVector<Long, int32_t> v;
    MVector<Long, int32_t>::setDebug(Integral::ALL);
    const bool ok = v.read(sof, 5, kName);
    MVector<Long, int32_t>::setDebug(Integral::NONE);
    bool all = ok && v.length() == 300;
    for (int32_t i = 0; all && i < 300; i++) all = v(i) == i * 7;
    Console::put(SysString(all ? L"read 300" : L"wrong"));
    sof.close();
  });
  EXPECT_EQ(r.status, 0);
  // The count at DETAILED; at ALL the chunk buffer before each of the
  // three fetches: empty before the first.
  const ReadTrace trace = readTrace(r.out, "setting MVector::length_d = 300: value");
  const std::vector<std::string>& chunks = trace.chunks;
  EXPECT_TRUE(trace.counted) << r.out;
  ASSERT_EQ(chunks.size(), 3u) << r.out;
  EXPECT_TRUE(chunks[0].ends_with(" 0) \"\"")) << chunks[0];
  EXPECT_TRUE(chunks[1].ends_with(",889\"")) << chunks[1];   // entry 127
  EXPECT_TRUE(chunks[2].ends_with(",1785\"")) << chunks[2];  // entry 255
  EXPECT_NE(r.out.find("read 300\n"), std::string::npos) << r.out;
}

// ---- reading in parts ----

// One object of 1024 Long elements 3 * i, in both forms.
class PartialRead : public ::testing::Test, public VectorFile {
 protected:
  void write(File::TYPE type) {
    MVector<Long, int32_t> v(1024);
    for (int32_t i = 0; i < 1024; i++) v(i) = 3 * i;
    Sof sof;
    ASSERT_TRUE(openWrite(sof, type));
    ASSERT_TRUE(v.write(sof, 7, kName));
    ASSERT_TRUE(sof.close());
  }
  // Opens the file, positions it on the object and starts the read.
  void start(Sof& sof, SofParser& parser, MVector<Long, int32_t>& v) {
    ASSERT_TRUE(openRead(sof));
    ASSERT_TRUE(find(sof, "MVector", 7));
    set(v, std::vector<int32_t>{5, 5});
    EXPECT_TRUE(v.readStart(sof, parser, kValue, -1, true, true));
    EXPECT_EQ(v.length(), 0);
    ASSERT_TRUE(find(sof, "MVector", 7));
  }
  // Runs the body on a started read of the object, in a child process.
  ChildResult inChild(File::TYPE type,
                      const std::function<void(Sof&, SofParser&, MVector<Long, int32_t>&)>& body) {
    write(type);
    return runInChild([&] {
      Sof sof;
      SofParser parser;
      MVector<Long, int32_t> v;
      start(sof, parser, v);
      body(sof, parser, v);
    });
  }
};

struct PartialCase {
  int32_t start;
  int32_t count;
  int32_t result;
  int32_t length;  // the vector's length afterwards
  int32_t first;   // its first element, when it has one
};

const PartialCase kPartial[] = {
    {896, 256, 128, 128, 3 * 896},  // clamped at the end
    {896, 64, 64, 64, 3 * 896},
    {0, 1024, 1024, 1024, 0},
    {0, 1, 1, 1, 0},
    {1023, 5, 1, 1, 3 * 1023},
    {1000, 100, 24, 24, 3000},
    {0, 0, 0, 0, 0},   // a count of 0 empties the vector
    {-5, 0, 0, 0, 0},  // whatever the start
    {10, -3, 0, 0, 0},
    {1024, 10, 0, 0, 0},   // at the end: empty
    {1025, 10, 0, 10, 0},  // past it: ten zeros
    {5000, 3, 0, 3, 0},
};

TEST_F(PartialRead, TableInBothForms) {
  for (File::TYPE type : {File::TEXT, File::BINARY}) {
    SCOPED_TRACE(type == File::TEXT ? "text" : "binary");
    write(type);
    Sof sof;
    SofParser parser;
    MVector<Long, int32_t> v;
    start(sof, parser, v);
    for (const PartialCase& c : kPartial) {
      SCOPED_TRACE(testing::Message() << "start " << c.start << " count " << c.count);
      ASSERT_TRUE(find(sof, "MVector", 7));
      EXPECT_EQ(v.readPartialData(sof, parser, c.start, c.count, kValue, -1, true, false),
                c.result);
      ASSERT_EQ(v.length(), c.length);
      for (int32_t i = 0; i < c.length; i++) {
        ASSERT_EQ(v(i), c.result > 0 ? c.first + 3 * i : 0) << i;
      }
    }
    EXPECT_TRUE(v.readTerminate());
    sof.close();
  }
}

// Without a find in between, a binary read takes its length field from where
// the last one stopped: here element 2 (6), with elements 3 to 5 after it.
TEST_F(PartialRead, BinaryReadsFromWhereItStands) {
  write(File::BINARY);
  Sof sof;
  SofParser parser;
  MVector<Long, int32_t> v;
  start(sof, parser, v);
  EXPECT_EQ(v.readPartialData(sof, parser, 0, 2, kValue, -1, true, false), 2);
  EXPECT_EQ(elements(v), (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(v.readPartialData(sof, parser, 0, 3, kValue, -1, true, false), 3);
  EXPECT_EQ(elements(v), (std::vector<int32_t>{9, 12, 15}));
  sof.close();
}

// Text partial reads fetch 33 entries at a time; the count at DETAILED.
TEST_F(PartialRead, TextChunksAndCount) {
  ChildResult r = inChild(File::TEXT, [](Sof& sof, SofParser& parser, MVector<Long, int32_t>& v) {
    MVector<Long, int32_t>::setDebug(Integral::ALL);
    const int32_t n = v.readPartialData(sof, parser, 100, 70, kValue, -1, true, false);
    MVector<Long, int32_t>::setDebug(Integral::NONE);
    bool right = n == 70;
    for (int32_t i = 0; right && i < 70; i++) right = v(i) == 3 * (100 + i);
    Console::put(SysString(right ? L"right" : L"wrong"));
  });
  EXPECT_EQ(r.status, 0);
  const ReadTrace trace = readTrace(r.out, "full MVector::length_d = 1024: value");
  const std::vector<std::string>& chunks = trace.chunks;
  EXPECT_TRUE(trace.counted) << r.out;
  // Shown after each fetch: entries 100-132, 133-165, 166-169.
  ASSERT_EQ(chunks.size(), 3u) << r.out;
  EXPECT_TRUE(
      chunks[0].ends_with("\"300,303,306,309,312,315,318,321,324,327,330,333,336,339,342,"
                          "345,348,351,354,357,360,363,366,369,372,375,378,381,384,387,"
                          "390,393,396\""))
      << chunks[0];
  EXPECT_TRUE(chunks[2].ends_with("\"498,501,504,507\"")) << chunks[2];
  EXPECT_NE(r.out.find("right\n"), std::string::npos) << r.out;
}

TEST_F(PartialRead, AbsentParameterGivesNothing) {
  Sof sof;
  openFixture(sof, textSof({{"MVector", 7, "other = 1,2,3;\n"}}));
  SofParser parser;
  MVector<Long, int32_t> v;
  ASSERT_TRUE(find(sof, "MVector", 7));
  EXPECT_TRUE(v.readStart(sof, parser, kValue, -1, true, false));
  EXPECT_EQ(v.readPartialData(sof, parser, 0, 2, kValue, -1, true, false), 0);
  EXPECT_EQ(elements(v), (std::vector<int32_t>{0, 0}));
  sof.close();
}

TEST_F(PartialRead, NegativeStartIsFatal) {
  ChildResult r = inChild(File::TEXT, [](Sof& sof, SofParser& parser, MVector<Long, int32_t>& v) {
    v.readPartialData(sof, parser, -1, 10, kValue, -1, true, false);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(
      endsFatally(r, errorLine("mvec_03", "MVector", "readPartialData", 52, "Invalid argument") +
                         fatalEnd(path_)));
}

// A stored length that promises more than the object holds: a whole read
// refuses it before anything is allocated; a partial read takes what the
// object holds, and the element read past its end is refused by the object
// file itself.
TEST_F(MVectorSofFile, CorruptLengthIsFatal) {
  writeBytes(path_, binarySof({{"MVector", 1, le32(0x7FFFFFFF) + le32(1) + le32(2)}}));
  const auto partial = [this](std::function<void(Sof&, SofParser&)> read) {
    return [this, read] {
      Sof sof;
      openRead(sof);
      SofParser parser;
      find(sof, "MVector", 1);
      read(sof, parser);
      printf("not refused\n");
    };
  };
  const std::string refused = refusedReadEnd(path_);
  struct Case {
    const char* what;
    std::function<void()> body;
    std::string expected;
  };
  const Case cases[] = {
      {"whole",
       [this] {
         Sof sof;
         openRead(sof);
         MVector<Long, int32_t> v;
         v.read(sof, 1, kName);
       },
       errorLine("mvec_03", "MVector", "readData", 52, "Invalid argument") + fatalEnd(path_)},
      // Element 1 (2) is read, element 2 is past the end.
      {"partial, one element held", partial([](Sof& sof, SofParser& parser) {
         MVector<Long, int32_t> v;
         v.readPartialData(sof, parser, 1, 5, kValue, -1, true, false);
       }),
       refused},
      {"partial, start past the end", partial([](Sof& sof, SofParser& parser) {
         MVector<Long, int32_t> v;
         v.readPartialData(sof, parser, 10, 1, kValue, -1, true, false);
       }),
       refused},
      // start times the width is beyond 32 bits: the seek stops at the end.
      {"partial, start far past the end", partial([](Sof& sof, SofParser& parser) {
         MVector<Llong, int64_t> v;
         v.readPartialData(sof, parser, 0x40000000, 1, kValue, -1, true, false);
       }),
       refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(endsFatally(runInChild(c.body), c.expected));
  }
  // Elements the object does hold read as usual.
  Sof sof;
  openRead(sof);
  SofParser parser;
  MVector<Long, int32_t> v;
  ASSERT_TRUE(find(sof, "MVector", 1));
  EXPECT_EQ(v.readPartialData(sof, parser, 0, 2, kValue, -1, true, false), 2);
  EXPECT_EQ(elements(v), (std::vector<int32_t>{1, 2}));
  sof.close();
}

// ---- writing in parts ----

class PartialWrite : public ::testing::Test, public VectorFile {
 protected:
  // Writes the chunks as one object of the given starting size; the count.
  template <typename S, typename T>
  int32_t write(File::TYPE type, const std::vector<std::vector<T>>& chunks, int32_t size = 0) {
    Sof sof;
    EXPECT_TRUE(openWrite(sof, type));
    EXPECT_TRUE(sof.put(kName, 0, type == File::TEXT ? -1 : size));
    MVector<S, T> v;
    int32_t count = 0;
    const int32_t start = v.writeStart(sof, kValue);
    EXPECT_EQ(start, 0);
    EXPECT_TRUE(sof.getPartialWrite());
    for (const auto& chunk : chunks) {
      set(v, chunk);
      EXPECT_EQ(v.writePartialData(sof, count), 1);
    }
    const int32_t before = sof.tell();
    EXPECT_TRUE(v.writeTerminate(sof, start, count, kValue));
    if (type == File::BINARY) {
      EXPECT_EQ(sof.tell(), before);
    }
    EXPECT_FALSE(sof.getPartialWrite());
    EXPECT_TRUE(sof.close());
    return count;
  }
};

TEST_F(PartialWrite, TextImage) {
  // An empty chunk first writes nothing and leaves no ", " for the next.
  EXPECT_EQ((write<Long, int32_t>(File::TEXT, {{}, {1, 2}, {}, {3, 4}})), 4);
  EXPECT_EQ(readBytes(path_), textSof({{"MVector", 0, "value = 1,2\n, 3,4\n;\n"}}));
  Sof sof;
  ASSERT_TRUE(openRead(sof));
  MVector<Long, int32_t> back;
  EXPECT_TRUE(back.read(sof, 0, kName));
  EXPECT_EQ(elements(back), (std::vector<int32_t>{1, 2, 3, 4}));
  sof.close();
}

TEST_F(PartialWrite, BinaryImage) {
  EXPECT_EQ((write<Short, int16_t>(File::BINARY, {{1, -2}, {}, {3}})), 3);
  EXPECT_EQ(readBytes(path_),
            binarySof({{"MVector", 0, le32(3) + le16(1) + le16(0xFFFE) + le16(3)}}));
  // An object made larger keeps its extra bytes at the end, unread.
  EXPECT_EQ((write<Short, int16_t>(File::BINARY, {{1, -2}, {3}}, 4)), 3);
  EXPECT_EQ(readBytes(path_),
            binarySof({{"MVector", 0,
                        le32(3) + le16(1) + le16(0xFFFE) + le16(3) + std::string(4, '\0')}}));
  Sof sof;
  ASSERT_TRUE(openRead(sof));
  MVector<Short, int16_t> back;
  EXPECT_TRUE(back.read(sof, 0, kName));
  EXPECT_EQ(elements(back), (std::vector<int16_t>{1, -2, 3}));
  sof.close();
}

TEST_F(PartialWrite, BareTextWithoutName) {
  Sof sof;
  ASSERT_TRUE(openWrite(sof, File::TEXT));
  ASSERT_TRUE(sof.put(kName, 0, -1));
  MVector<Long, int32_t> v;
  int32_t count = 0;
  const int32_t start = v.writeStart(sof, SysString());
  set(v, std::vector<int32_t>{1, 2});
  EXPECT_EQ(v.writePartialData(sof, count), 1);
  EXPECT_EQ(v.writePartialData(sof, count), 1);
  EXPECT_TRUE(v.writeTerminate(sof, start, count, SysString()));
  sof.close();
  EXPECT_EQ(readBytes(path_), textSof({{"MVector", 0, "1,2\n, 1,2\n"}}));
}

TEST_F(PartialWrite, WithoutStartIsFatal) {
  ChildResult r = runInChild([&] {
    Sof sof;
    openWrite(sof, File::BINARY);
    sof.put(kName, 0, 0);
    MVector<Long, int32_t> v(2);
    int32_t count = 0;
    v.writePartialData(sof, count);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(endsFatally(r, errorLine("mvec_04", "MVector", "writePartialData", 22000,
                                       "MVector<> class general error") +
                                 fatalEnd(path_)));
}

// Regular object operations are refused between writeStart and writeTerminate.
TEST_F(PartialWrite, RegularOperationsRefusedMeanwhile) {
  ChildResult r = runInChild([&] {
    Sof sof;
    openWrite(sof, File::TEXT);
    sof.put(kName, 0, -1);
    MVector<Long, int32_t> v;
    v.writeStart(sof, kValue);
    sof.put(kName, 1, -1);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(unwrapped(r.out).find("[10070] Attempting regular i/o in partial mode\n"),
            std::string::npos)
      << r.out;
}

// ---- round trips of every type ----

// Values 0, 1, ... in the element type, 200 of them.
template <typename T>
std::vector<T> ramp(int32_t n, int32_t from = 0) {
  std::vector<T> v;
  for (int32_t i = 0; i < n; i++) v.push_back(static_cast<T>(from + i));
  return v;
}

TYPED_TEST(MVectorSof, PiecewiseRoundTrips) {
  using T = typename TypeParam::Integral;
  using Vec = typename TypeParam::Vec;
  for (File::TYPE type : {File::TEXT, File::BINARY}) {
    SCOPED_TRACE(type == File::TEXT ? "text" : "binary");
    // Four chunks of 50 written in parts read back whole as 200 elements.
    {
      Sof sof;
      ASSERT_TRUE(this->openWrite(sof, type));
      ASSERT_TRUE(sof.put(kName, 0, type == File::TEXT ? -1 : 0));
      Vec chunk;
      int32_t count = 0;
      const int32_t start = chunk.writeStart(sof, kValue);
      for (int32_t k = 0; k < 4; k++) {
        set(chunk, ramp<T>(50, 50 * k));
        EXPECT_EQ(chunk.writePartialData(sof, count), 1);
      }
      EXPECT_EQ(count, 200);
      EXPECT_TRUE(chunk.writeTerminate(sof, start, count, kValue));
      // And a whole vector after it.
      Vec whole;
      set(whole, ramp<T>(100, 7));
      EXPECT_TRUE(whole.write(sof, 1, kName));
      ASSERT_TRUE(sof.close());
    }
    Sof sof;
    ASSERT_TRUE(this->openRead(sof));
    Vec back;
    EXPECT_TRUE(back.read(sof, 0, kName));
    EXPECT_EQ(elements(back), ramp<T>(200));
    // Read in parts: two pieces of the whole vector.
    SofParser parser;
    ASSERT_TRUE(VectorFile::find(sof, "MVector", 1));
    EXPECT_TRUE(back.readStart(sof, parser, kValue, -1, true, false));
    ASSERT_TRUE(VectorFile::find(sof, "MVector", 1));
    EXPECT_EQ(back.readPartialData(sof, parser, 0, 60, kValue, -1, true, false), 60);
    EXPECT_EQ(elements(back), ramp<T>(60, 7));
    ASSERT_TRUE(VectorFile::find(sof, "MVector", 1));
    EXPECT_EQ(back.readPartialData(sof, parser, 60, 60, kValue, -1, true, false), 40);
    EXPECT_EQ(elements(back), ramp<T>(40, 67));
    sof.close();
  }
}

// readData with the implicit parameter: the whole object text is the value.
TEST_F(MVectorSofFile, ImplicitParameter) {
  Sof sof;
  openFixture(sof, textSof({{"MVector", 0, "4, 5, 6;\n"}}));
  ASSERT_TRUE(find(sof, "MVector", 0));
  MVector<Long, int32_t> v;
  EXPECT_TRUE(v.readData(sof, kValue, -1, false, false));
  EXPECT_EQ(elements(v), (std::vector<int32_t>{4, 5, 6}));
  SofParser parser;
  ASSERT_TRUE(find(sof, "MVector", 0));
  EXPECT_TRUE(v.readStart(sof, parser, kValue, -1, false, false));
  EXPECT_EQ(v.readPartialData(sof, parser, 1, 5, kValue, -1, false, false), 2);
  EXPECT_EQ(elements(v), (std::vector<int32_t>{5, 6}));
  sof.close();
}

}  // namespace
