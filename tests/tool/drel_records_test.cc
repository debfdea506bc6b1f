// drel_util: RecordStore, the record texts sorted by character code and
// written as File::put writes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "File.h"
#include "TempDir.h"
#include "TestHelpers.h"
#include "drel_util.h"

namespace {

// The texts added in order, sorted and written to a fresh file: its bytes.
std::string sortedOut(const std::vector<SysString>& texts) {
  TempDir dir;
  const std::string name = dir.file("out.text");
  drel::RecordStore store;
  for (const SysString& text : texts) store.add(text);
  EXPECT_EQ(store.count(), static_cast<int32_t>(texts.size()));
  store.sort();
  File out;
  EXPECT_TRUE(out.open(wide(name), File::WRITE_ONLY, File::TEXT));
  store.write(out);
  EXPECT_TRUE(out.close());
  return readBytes(name);
}

SysString chars(std::initializer_list<wchar_t> list) {
  SysString text;
  for (wchar_t c : list) text.concat(c);
  return text;
}

}  // namespace

TEST(RecordStore, SortsByCodeWithPrefixesFirst) {
  EXPECT_EQ(sortedOut({wide("b\n"), wide("ab\n"), wide("a"), wide("B\n"), wide("ab\n"), wide(""),
                       wide("a\n")}),
            "B\naa\nab\nab\nb\n");
}

TEST(RecordStore, EightBitCharactersSortAboveSevenBit) {
  EXPECT_EQ(sortedOut({chars({0xE9, L'\n'}), wide("z\n"), chars({0x80, L'\n'}),
                       chars({L'z', 0xFF, L'\n'})}),
            "z\nz\xFF\n\x80\n\xE9\n");
}

TEST(RecordStore, AWideCharacterKeepsTheOrderAndIsNotWritten) {
  // A character without a byte ends its text's write, as put does; the texts
  // before it in the collection move to wide storage unchanged.
  EXPECT_EQ(sortedOut({wide("c\n"), chars({0xE9, L'\n'}), chars({L'b', 0x263A, L'x', L'\n'}),
                       wide("a\n"), chars({0x100, L'\n'})}),
            "a\nbc\n\xE9\n");
}

TEST(RecordStore, ManyTextsAcrossBlocks) {
  // Texts of 1000 characters fill more than one block.
  std::vector<SysString> texts;
  std::string expected;
  for (int i = 2999; i >= 0; i--) {
    std::string text = std::to_string(1000000 + i) + std::string(992, 'x') + "\n";
    texts.push_back(wide(text));
  }
  for (int i = 0; i < 3000; i++) {
    expected += std::to_string(1000000 + i) + std::string(992, 'x') + "\n";
  }
  EXPECT_EQ(sortedOut(texts), expected);
}

TEST(RecordStore, NothingStoredWritesNothing) { EXPECT_EQ(sortedOut({}), ""); }

TEST(RecordStore, OrderAgreesWithByteStringsAroundTheFirstSixteenBytes) {
  // Texts of 0 to 20 bytes over three bytes, one above 127: equal beginnings
  // that end at, before and after 8 and 16 bytes; the order expected is that
  // of the same byte strings.
  std::mt19937 random(7);
  std::vector<SysString> texts;
  std::vector<std::string> bytes;
  const unsigned char alphabet[] = {'a', 'b', 0xFF};
  for (int i = 0; i < 3000; i++) {
    std::string text(random() % 21, 'a');
    // Mostly "a"s, so that texts agree far into their length.
    for (char& c : text) {
      if (random() % 8 == 0) c = static_cast<char>(alphabet[random() % 3]);
    }
    SysString wide_text;
    for (unsigned char c : text) wide_text.concat(static_cast<wchar_t>(c));
    texts.push_back(wide_text);
    bytes.push_back(text);
  }
  std::sort(bytes.begin(), bytes.end());
  std::string expected;
  for (const std::string& text : bytes) expected += text;
  EXPECT_EQ(sortedOut(texts), expected);
}
