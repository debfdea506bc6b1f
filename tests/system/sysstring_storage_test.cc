// SysString: capacities, the shared empty buffer, joining, byte conversion
// and the cast ring.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "MemoryManager.h"
#include "SysString.h"

namespace {

// Gives the wide text as a std::wstring, so EXPECT_EQ compares contents rather than pointers.
std::wstring text(const SysString& s) { return s.getValue(); }

// Compares pointers, not contents. An empty string holding a private buffer of zero characters
// would have capacity 0 but fail the address test.
bool sharesEmptyBuffer(const SysString& s) {
  return s.getCapacity() == 0 && s.getValue() == SysString::NULL_STRING;
}

}  // namespace

// Six different routes to an empty string: capacity 0, default construction, a copy of an empty
// string, a RELEASE clear, a null text and a negative capacity. Every one must land on the shared
// buffer, not on its own allocation.
TEST(SysStringStorage, EmptyStringsShareTheEmptyBuffer) {
  SysString byCapacity(0);
  SysString byDefault;
  SysString copyOfEmpty(byDefault);
  SysString assignedEmpty(L"abc");
  assignedEmpty.clear(Integral::RELEASE);
  SysString fromNull(static_cast<const wchar_t*>(nullptr));
  SysString negative(-5);
  for (const SysString* s :
       {&byCapacity, &byDefault, &copyOfEmpty, &assignedEmpty, &fromNull, &negative}) {
    EXPECT_TRUE(sharesEmptyBuffer(*s));
    // The size is 12 plus 4 per character of capacity, so 12 here means no buffer is counted. From
    // the next test, capacity 3 gives 24 and capacity 4 gives 28.
    EXPECT_EQ(s->memSize(), 12);
  }
  // Assigning the empty text also goes back to the shared buffer, not to a zero-length buffer of
  // its own.
  SysString e;
  e.assign(L"");
  EXPECT_TRUE(sharesEmptyBuffer(e));
}

// Capacity grows exactly to the length needed, with no spare room: "abc" gives 3, and appending
// "de" then 'f' gives 5 and then 6. A shorter text keeps the larger capacity. RETAIN and RESET
// keep it too, and only FREE returns to the shared buffer.
TEST(SysStringStorage, CapacityGrowsExactlyToNeed) {
  SysString s;
  s.assign(L"abc");
  EXPECT_EQ(s.getCapacity(), 3);
  EXPECT_EQ(s.memSize(), 24);
  s.assign(L"x");
  EXPECT_EQ(s.getCapacity(), 3);
  s.assign(L"abc");
  s.concat(L"de");
  EXPECT_EQ(s.getCapacity(), 5);
  EXPECT_EQ(text(s), L"abcde");
  s.concat(L'f');
  EXPECT_EQ(s.getCapacity(), 6);
  s.clear(Integral::RETAIN);
  EXPECT_EQ(s.getCapacity(), 6);
  EXPECT_EQ(text(s), L"");
  s.clear(Integral::RESET);
  EXPECT_EQ(s.getCapacity(), 6);
  s.clear(Integral::FREE);
  EXPECT_TRUE(sharesEmptyBuffer(s));
}

// A copy or an assignment sizes the buffer by the source's length, 5, not by its capacity, 100.
// The target of capacity 2 grows to 5.
TEST(SysStringStorage, CopyHasCapacityOfLength) {
  SysString big(100);
  big.assign(L"hello");
  SysString copy(big);
  EXPECT_EQ(copy.getCapacity(), 5);
  EXPECT_EQ(text(copy), L"hello");
  SysString target(2);
  target.assign(big);
  EXPECT_EQ(target.getCapacity(), 5);
}

// A request below the current capacity still returns true but does not shrink, so 10 stays. An
// empty string given 4 owns a buffer of 12 + 4 * 4 = 28.
TEST(SysStringStorage, SetCapacityNeverShrinksAndKeepsText) {
  SysString s(L"abc");
  EXPECT_TRUE(s.setCapacity(10));
  EXPECT_EQ(s.getCapacity(), 10);
  EXPECT_EQ(text(s), L"abc");
  EXPECT_TRUE(s.setCapacity(2));
  EXPECT_EQ(s.getCapacity(), 10);
  SysString empty;
  empty.setCapacity(4);
  EXPECT_EQ(empty.getCapacity(), 4);
  EXPECT_EQ(empty.memSize(), 28);
}

// Self-assignment returns true with the text unchanged. Assigning a pointer into the string's own
// buffer, two characters in, yields "cdef" intact, and the wide concat of its own text yields
// "cdefcdef".
TEST(SysStringStorage, AssignToItselfAndOwnText) {
  SysString s(L"abcdef");
  EXPECT_TRUE(s.assign(s));
  EXPECT_EQ(text(s), L"abcdef");
  // A text from inside the own buffer.
  s.assign(s.getValue() + 2);
  EXPECT_EQ(text(s), L"cdef");
  // The wide concat of the string's own text doubles it.
  s.concat(s.getValue());
  EXPECT_EQ(text(s), L"cdefcdef");
}

// The old text "zz" is replaced, not extended, and the capacity is exactly 5. When the target is
// also an operand, the old operand values are used: b.concat(a, b) with a = "abcde" and b = "cde"
// gives "abcdecde".
TEST(SysStringStorage, ConcatOfTwoOperands) {
  SysString a(L"ab"), b(L"cde"), r(L"zz");
  r.concat(a, b);
  EXPECT_EQ(text(r), L"abcde");
  EXPECT_EQ(r.getCapacity(), 5);
  // Operands that are the string itself give what separate operands give.
  a.concat(a, b);
  EXPECT_EQ(text(a), L"abcde");
  b.concat(a, b);
  EXPECT_EQ(text(b), L"abcdecde");
  SysString c(L"xy");
  c.concat(c, c);
  EXPECT_EQ(text(c), L"xyxy");
}

// The buffer pointer itself moves from a to b. Since b held the shared empty buffer, a ends on it.
TEST(SysStringStorage, SwapExchangesBuffers) {
  SysString a(L"one"), b;
  const wchar_t* buf = a.getValue();
  EXPECT_TRUE(a.swap(b));
  EXPECT_EQ(b.getValue(), buf);
  EXPECT_TRUE(sharesEmptyBuffer(a));
}

// All three cases end fatally with code 54, "Memory corrupt": concatenating a non-empty SysString
// to itself, freeing the same object's memory twice, and allocating while a buffer is already
// held.
TEST(SysStringStorage, FatalMemoryReports) {
  struct Case {
    const char* name;
    void (*body)();
    const char* method;
  };
  const Case cases[] = {
      {"concat to itself",
       [] {
         SysString s(L"abc");
         s.concat(s);
       },
       "concat"},
      {"freeMem twice",
       [] {
         SysString* s = new SysString(L"abc");
         s->freeMem();
         s->freeMem();
       },
       "freeMem"},
      {"allocateMem with a buffer",
       [] {
         SysString s(L"abc");
         s.allocateMem();
       },
       "allocateMem"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChildResult r = runInChild(c.body);
    EXPECT_TRUE(endsFatally(
        r, errorLine("sstr_03", "SysString", c.method, 54, "Memory corrupt") + "\nExiting.\n"));
  }
}

// Self-concatenation is accepted when the string is empty, unlike the fatal case above with "abc".
TEST(SysStringStorage, EmptyConcatOfItselfIsAllowed) {
  SysString s;
  EXPECT_TRUE(s.concat(s));
}

// One character grows the capacity by exactly one. The NUL character counts as an empty text, so
// the string and its capacity stay as they are. Concatenating a null pointer leaves an empty
// string on the shared buffer.
TEST(SysStringStorage, ConcatOfOneCharacter) {
  SysString s(L"ab");
  EXPECT_TRUE(s.concat(L'c'));
  EXPECT_EQ(text(s), L"abc");
  EXPECT_EQ(s.getCapacity(), 3);
  // The NUL character is an empty text: nothing changes.
  EXPECT_TRUE(s.concat(L'\0'));
  EXPECT_EQ(text(s), L"abc");
  EXPECT_EQ(s.getCapacity(), 3);
  SysString e;
  EXPECT_TRUE(e.concat(static_cast<const wchar_t*>(nullptr)));
  EXPECT_TRUE(sharesEmptyBuffer(e));
}

// Bytes are decoded as ASCII, one character per byte, so 0xE9 becomes code 233. The capacity
// equals the three decoded characters. An empty byte text and a null pointer both give the shared
// buffer.
TEST(SysStringDecode, AsciiBytesBecomeCharacters) {
  const unsigned char bytes[] = {0x41, 0xE9, 0x7A, 0};
  SysString s(bytes);
  EXPECT_EQ(text(s), (std::wstring{L'A', wchar_t(233), L'z'}));
  EXPECT_EQ(s.getCapacity(), 3);
  SysString e(reinterpret_cast<const unsigned char*>(""));
  EXPECT_TRUE(sharesEmptyBuffer(e));
  SysString n(static_cast<const unsigned char*>(nullptr));
  EXPECT_TRUE(sharesEmptyBuffer(n));
}

// The third unit, 0x00 then 0x42, ends the text because its first byte is 0, even though its
// second byte is not. The limit of 100 is never reached.
TEST(SysStringDecode, Utf16UsesTwoBytesAndStopsOnZeroFirstByte) {
  const unsigned char bytes[] = {0x41, 0x00, 0x3A, 0x26, 0x00, 0x42, 0x43, 0x00};
  SysString s;
  EXPECT_TRUE(s.assign(bytes, 100, SysChar::UTF16));
  EXPECT_EQ(text(s), (std::wstring{L'A', wchar_t(0x263A)}));
}

// When max characters are taken before any 0 byte is seen, warning 56 is printed. The call still
// returns true and keeps the first max characters in place of "old".
TEST(SysStringDecode, LimitGivesWarning56AndKeepsFirstCharacters) {
  struct Case {
    const char* input;
    int32_t max;
    const wchar_t* expect;
  };
  const Case cases[] = {
      {"abcdef", 3, L"abc"}, {"abc", 3, L"abc"},  // the limit is reached before the 0 byte is seen
  };
  for (const Case& c : cases) {
    ChildResult r = runInChild([&] {
      SysString s(L"old");
      bool ok = s.assign(reinterpret_cast<const unsigned char*>(c.input), c.max);
      printf("%d %ls", ok, s.getValue());
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(printsExactly(
        r.out, errorLine("sstr_03", "SysString", "assign", 56, "Memory buffer overflow") + "1 " +
                   std::string(c.input, c.input + c.max)));
  }
  // Here the terminator comes at index 2, before the limit of 3, so no warning is printed and the
  // text is "ab".
  SysString s;
  EXPECT_TRUE(s.assign(reinterpret_cast<const unsigned char*>("ab"), 3));
  EXPECT_EQ(text(s), L"ab");
}

// The limit of 30000 only bounds the decoding. The stored capacity is the 20000 characters
// actually read, not the limit.
TEST(SysStringDecode, LargeLimitGrowsTheDecodeBuffer) {
  std::string big(20000, 'q');
  SysString s;
  EXPECT_TRUE(s.assign(reinterpret_cast<const unsigned char*>(big.c_str()), 30000));
  EXPECT_EQ(s.length(), 20000);
  EXPECT_EQ(s.getCapacity(), 20000);
}

// A limit of INT32_MAX still ends each text at its terminator. ASCII and UTF8 stop at the first 0
// byte and give "a". UTF16 reads 'a',0 and 'b',0 and stops at the 0,0 unit, giving "ab".
TEST(SysStringDecode, LimitFarBeyondTheTextInEveryEncoding) {
  const unsigned char bytes[] = {'a', 0, 'b', 0, 0, 0};
  struct Case {
    SysChar::ENCODE encoding;
    const wchar_t* expect;
  } cases[] = {{SysChar::ASCII, L"a"}, {SysChar::UTF8, L"a"}, {SysChar::UTF16, L"ab"}};
  for (const Case& c : cases) {
    SysString s(L"old");
    EXPECT_TRUE(s.assign(bytes, std::numeric_limits<int32_t>::max(), c.encoding));
    EXPECT_EQ(text(s), c.expect);
  }
}

// 0xE9 under UTF8 makes SysChar report 1102 and SysString add 1100. The assign returns false, and
// "old" is gone: the string is left empty rather than restored.
TEST(SysStringDecode, UndecodableByteWarnsTwiceAndLeavesEmpty) {
  ChildResult r = runInChild([] {
    SysString s(L"old");
    const unsigned char bytes[] = {'a', 0xE9, 0};
    bool ok = s.assign(bytes, 10, SysChar::UTF8);
    printf("%d [%ls]", ok, s.getValue());
  });
  EXPECT_TRUE(printsExactly(
      r.out, errorLine("schr_03", "SysChar", "assign", 1102,
                       "Multi-bit UTF8 character encountered, not yet supported") +
                 errorLine("sstr_03", "SysString", "assign", 1100, "SysChar class general error") +
                 "0 []"));
}

// The byte count ends the text as a terminator does; each case's bytes sit in
// a heap block of exactly that size, so a read past them is caught.
TEST(SysStringDecode, ByteCountBoundsTheText) {
  struct Case {
    std::vector<unsigned char> bytes;
    SysChar::ENCODE encoding;
    std::wstring expect;
  };
  const Case cases[] = {
      {{'A', 'B', 'C'}, SysChar::UTF16, {wchar_t(0x4241)}},  // a unit cut short is not read
      {{'A', 0, 'B', 0}, SysChar::UTF16, L"AB"},             // no 0 unit before the end
      {{'A', 0, 0, 'B', 'C', 0}, SysChar::UTF16, L"A"},      // a unit whose first byte is 0
      {{'A', 0, 'B'}, SysChar::UTF16, L"A"},
      {{'a'}, SysChar::UTF16, L""},
      {{'a', 'b', 'c'}, SysChar::ASCII, L"abc"},
      {{'a', 'b', 'c'}, SysChar::UTF8, L"abc"},
      {{'a', 0, 'c'}, SysChar::UTF8, L"a"},
  };
  // The first case shows the low byte first: 'A' (0x41) and 'B' (0x42) give 0x4241. A single byte
  // under UTF16 forms no whole unit, so the text is empty.
  for (const Case& c : cases) {
    const size_t n = c.bytes.size();
    std::unique_ptr<unsigned char[]> block(new unsigned char[n]);
    std::memcpy(block.get(), c.bytes.data(), n);
    SysString s(L"old");
    EXPECT_TRUE(s.assign(block.get(), 100, c.encoding, static_cast<int32_t>(n)));
    EXPECT_EQ(text(s), c.expect);
  }
  // Fewer bytes than the block holds end the text early.
  const unsigned char bytes[] = {'a', 0, 'b', 0, 'c', 0};
  SysString s;
  // A count of 4 of the 6 bytes gives two UTF16 units, "ab". A count of 0 gives the empty text
  // even in ASCII, where 'a' is the first byte.
  EXPECT_TRUE(s.assign(bytes, 100, SysChar::UTF16, 4));
  EXPECT_EQ(text(s), L"ab");
  EXPECT_TRUE(s.assign(bytes, 100, SysChar::ASCII, 0));
  EXPECT_EQ(text(s), L"");
}

TEST(SysStringDecode, ByteCountKeepsTheLimitWarning) {
  ChildResult r = runInChild([] {
    const unsigned char bytes[] = {'a', 0, 'b', 0, 'c', 0};
    SysString s;
    // The limit of 2 is reached while bytes remain, so warning 56 is printed with "ab" kept. The
    // second call ends its bytes after two characters, below the limit of 3, and prints no
    // warning.
    bool ok = s.assign(bytes, 2, SysChar::UTF16, 6);
    printf("%d %ls|", ok, s.getValue());
    // The bytes ending before the limit is reached is no overflow.
    ok = s.assign(bytes, 3, SysChar::UTF16, 4);
    printf("%d %ls", ok, s.getValue());
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(printsExactly(
      r.out,
      errorLine("sstr_03", "SysString", "assign", 56, "Memory buffer overflow") + "1 ab|1 ab"));
}

// Copies at most size - 1 characters, writes a terminator and returns the count copied. Size 4
// gives "abc" and 3, and size 1 gives only the terminator and 0. With room to spare, every entry
// after the text is zeroed, not just the first.
TEST(SysStringEncode, WideGetBuffer) {
  SysString s(L"abcde");
  wchar_t buf[4];
  EXPECT_EQ(s.getBuffer(buf, 4), 3);
  EXPECT_EQ(std::wstring(buf), L"abc");
  wchar_t one[1] = {L'x'};
  EXPECT_EQ(s.getBuffer(one, 1), 0);
  EXPECT_EQ(one[0], L'\0');
  wchar_t wide[8];
  wmemset(wide, L'#', 8);
  SysString ab(L"ab");
  EXPECT_EQ(ab.getBuffer(wide, 8), 2);
  for (int i = 2; i < 8; i++) EXPECT_EQ(wide[i], L'\0');
}

// The byte form defaults to ASCII with the same counting. With size 3 in UTF16, both characters
// are written as four bytes, the returned 4, followed by a single 0 byte.
TEST(SysStringEncode, ByteGetBuffer) {
  SysString s(L"abcde");
  unsigned char buf[8];
  EXPECT_EQ(s.getBuffer(buf, 4), 3);
  EXPECT_STREQ(reinterpret_cast<char*>(buf), "abc");
  EXPECT_EQ(s.getBuffer(buf, 1), 0);
  EXPECT_EQ(buf[0], 0);
  unsigned char u16[16];
  SysString w(std::wstring{L'A', wchar_t(0x263A)}.c_str());
  EXPECT_EQ(w.getBuffer(u16, 3, SysChar::UTF16), 4);
  const unsigned char expect[] = {0x41, 0x00, 0x3A, 0x26, 0x00};
  EXPECT_EQ(memcmp(u16, expect, 5), 0);
}

// The two reports name SysChar::get and then SysString::getBuffer. The call returns 0 although
// "ab" was already written, and the buffer is terminated right after those two bytes.
TEST(SysStringEncode, UnencodableCharacterWarnsAndTerminates) {
  ChildResult r = runInChild([] {
    SysString s(std::wstring{L'a', L'b', wchar_t(0xE9), L'c'}.c_str());
    unsigned char buf[8];
    memset(buf, '#', sizeof(buf));
    int32_t n = s.getBuffer(buf, 8, SysChar::UTF8);
    printf("%d [%s]", n, reinterpret_cast<char*>(buf));
  });
  EXPECT_TRUE(printsExactly(
      r.out,
      errorLine("schr_03", "SysChar", "get", 1102,
                "Multi-bit UTF8 character encountered, not yet supported") +
          errorLine("sstr_03", "SysString", "getBuffer", 1100, "SysChar class general error") +
          "0 [ab]"));
}

// A null buffer or a size of 0 is fatal with code 52 in both the wide and the byte overload.
TEST(SysStringEncode, BadBufferArgumentsAreFatal52) {
  struct Case {
    const char* name;
    void (*body)();
  };
  const Case cases[] = {
      {"null wide", [] { SysString(L"a").getBuffer(static_cast<wchar_t*>(nullptr), 4); }},
      {"null bytes", [] { SysString(L"a").getBuffer(static_cast<unsigned char*>(nullptr), 4); }},
      {"size 0 wide",
       [] {
         wchar_t b[1];
         SysString(L"a").getBuffer(b, 0);
       }},
      {"size 0 bytes",
       [] {
         unsigned char b[1];
         SysString(L"a").getBuffer(b, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChildResult r = runInChild(c.body);
    EXPECT_TRUE(endsFatally(
        r,
        errorLine("sstr_03", "SysString", "getBuffer", 52, "Invalid argument") + "\nExiting.\n"));
  }
}

// The byte cast keeps the low byte, so 0x141 becomes 'A'. The first result still reads "Ab" after
// three more casts on two strings. The wide result is aligned for wchar_t and matches getValue.
TEST(SysStringCast, ByteCastKeepsLowBitsAndTwoResultsStayValid) {
  SysString a(std::wstring{wchar_t(0x141), L'b'}.c_str());
  SysString b(L"second");
  const unsigned char* pa = a;
  const unsigned char* pb = b;
  EXPECT_STREQ(reinterpret_cast<const char*>(pa), "Ab");
  EXPECT_STREQ(reinterpret_cast<const char*>(pb), "second");
  const wchar_t* wa = a;
  const wchar_t* wb = b;
  EXPECT_EQ(reinterpret_cast<uintptr_t>(wa) % alignof(wchar_t), 0u);
  EXPECT_EQ(std::wstring(wa), std::wstring(a.getValue()));
  EXPECT_EQ(std::wstring(wb), L"second");
  EXPECT_STREQ(reinterpret_cast<const char*>(pa), "Ab");
}

TEST(SysStringCast, RingSwitchesSlotForLargeTexts) {
  ChildResult r = runInChild([] {
    MemoryManager::releaseStatics();  // the ring starts empty
    SysString::debug_level_d = Integral::ALL;
    // 4095 characters convert to bytes in the first slot, and 4096 force the switch. Both lengths
    // are printed after the second cast, so the first result must still be readable then.
    SysString small(std::wstring(4095, L'a').c_str());
    const unsigned char* p1 = small;
    SysString large(std::wstring(4096, L'b').c_str());
    const unsigned char* p2 = large;
    printf("%zu %zu", strlen(reinterpret_cast<const char*>(p1)),
           strlen(reinterpret_cast<const char*>(p2)));
  });
  // One buffer for the first slot, one for the switch; nothing deleted yet.
  EXPECT_TRUE(matchesWhole(r.out,
                           "Increasing cast static memory space with 0x[0-9a-f]+\n"
                           "Increasing cast static memory space with 0x[0-9a-f]+\n"
                           "4095 4096"))
      << r.out;
}

TEST(SysStringCast, SecondSwitchGivesBackTheOlderBuffer) {
  ChildResult r = runInChild([] {
    MemoryManager::releaseStatics();
    SysString::debug_level_d = Integral::ALL;
    // 1023 wide characters need 4096 bytes, a sixteenth of the first buffer.
    SysString fits(std::wstring(1023, L'a').c_str());
    // The cast is made only for its effect on the ring, and its result is discarded.
    static_cast<wchar_t*>(fits);
    printf("-\n");
    // 1024 need 4100: the other slot gets 16 x 4100 bytes.
    SysString wide(std::wstring(1024, L'b').c_str());
    static_cast<wchar_t*>(wide);
    printf("-\n");
    // 4101 bytes exceed a sixteenth of 65600: back to the first slot, whose
    // buffer is given back and replaced.
    SysString bytes(std::wstring(4100, L'c').c_str());
    static_cast<unsigned char*>(bytes);
  });
  const std::vector<std::string> m =
      wholeMatch(r.out,
                 "Increasing cast static memory space with (0x[0-9a-f]+)\n-\n"
                 "Increasing cast static memory space with 0x[0-9a-f]+\n-\n"
                 "Deleting cast static memory space (-?[0-9]+)\n"
                 "Increasing cast static memory space with 0x[0-9a-f]+\n");
  // Three elements means the whole match plus the two captures. Fewer means the output did not
  // follow the four-line pattern.
  ASSERT_EQ(m.size(), 3u) << r.out;
  // The buffer given back is the first one, its address now in signed decimal.
  EXPECT_EQ(std::stoll(m[2]), static_cast<long long>(std::stoull(m[1], nullptr, 16)));
}

// After the statics are released, the next byte cast and the next byte decode both work without
// any further set-up call.
TEST(SysStringCast, CastsWorkAfterStaticsAreReleased) {
  SysString a(L"before");
  EXPECT_STREQ(reinterpret_cast<const char*>(static_cast<unsigned char*>(a)), "before");
  MemoryManager::releaseStatics();
  SysString b(L"after");
  EXPECT_STREQ(reinterpret_cast<const char*>(static_cast<unsigned char*>(b)), "after");
  SysString c(reinterpret_cast<const unsigned char*>("decoded"));
  EXPECT_EQ(std::wstring(c.getValue()), L"decoded");
}

// Every call returns the same object, and its length is 0.
TEST(SysStringStorage, EmptyStringIsShared) {
  SysString& e1 = SysString::getEmptyString();
  SysString& e2 = SysString::getEmptyString();
  EXPECT_EQ(&e1, &e2);
  EXPECT_EQ(e1.length(), 0);
}
