// SofParser: random parameter texts through the machine and the loader.
//
// Each test runs its cases in one child process whose reports go to
// /dev/null and whose fatal reports do not end it, so that every refusal
// path is walked; the sanitizers end the child on any memory or undefined-
// behaviour fault, and a broken invariant ends it with status 3.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Error.h"
#include "Sof.h"
#include "SofParser.h"
#include "TempDir.h"
#include "sof_parser_support.h"

namespace {

using namespace sof_parser_test;

void quietChild() {
  if (freopen("/dev/null", "w", stdout) == nullptr) _exit(4);
  Error::exit_level_d = 0;
}

[[noreturn]] void broken(const char* what, int32_t c, const std::string& text = "") {
  fprintf(stderr, "case %d: %s\n%s\n", c, what, text.c_str());
  _exit(3);
}

constexpr wchar_t kAlphabet[] = L"ab_=;,{}#\"\\ \n\t07";

TEST(SofParserFuzz, MachineOverRandomBuffersAndSplits) {
  ChildResult r = runInChild([] {
    quietChild();
    std::mt19937 rng(1234567);
    for (int32_t c = 0; c < 4000; c++) {
      const int32_t length = static_cast<int32_t>(rng() % 300);
      std::vector<wchar_t> text(length + 1, L'\0');
      for (int32_t k = 0; k < length; k++) {
        const uint32_t pick = rng() % 40;
        text[k] = pick < 34    ? kAlphabet[pick % (sizeof(kAlphabet) / sizeof(wchar_t) - 1)]
                  : pick == 34 ? L'\0'
                  : pick == 35 ? static_cast<wchar_t>(0x100)
                  : pick == 36 ? static_cast<wchar_t>(0xE9)
                               : static_cast<wchar_t>(L'c' + pick % 3);
      }
      SofParser parser;
      if (rng() % 3 == 0) parser.setImplicitParam();
      parser.setNest(rng() % 3 == 0);
      parser.single_entry_d = rng() % 5 == 0;
      parser.indexing_d = rng() % 4 != 0;
      if (rng() % 6 == 0) {
        parser.token_min_d = static_cast<int32_t>(rng() % 3);
        parser.token_max_d = parser.token_min_d + static_cast<int32_t>(rng() % 3);
      }
      if (rng() % 8 == 0) parser.state_d = static_cast<SofParser::STATE>(rng() % 11);
      if (rng() % 100 == 0) parser.setDebug(Integral::ALL);

      // Feed the text in random pieces, going on after each statement as a
      // loader does.
      int32_t at = 0;
      while (at < length) {
        const int32_t piece = 1 + static_cast<int32_t>(rng() % (length - at));
        std::vector<wchar_t> buf(text.begin() + at, text.begin() + at + piece);
        int32_t out_len = -1;
        const bool ended = parser.preParse(out_len, buf.data(), piece, at);
        if (ended) {
          const int32_t term = parser.statement_term_d;
          if (out_len < 0 || out_len > piece) broken("output length outside the buffer", c);
          if (term >= at + piece) broken("terminator beyond the buffer", c);
          afterStatement(parser);  // refused by the index when no parameter was named
          at = term >= at ? term + 1 : at + piece;
        } else {
          at += piece;
        }
      }
      SysString dump;
      parser.setString(dump, parser.state_d);
    }
    _exit(0);
  });
  EXPECT_EQ(r.status, 0);
}

// Random texts made of statement pieces, now and then damaged.
std::string randomStatements(std::mt19937& rng) {
  static const char* const names[] = {"a", "b", "c", "d0", "_x", "long_name", "1bad", "q\\=r"};
  static const char* const values[] = {"1",           "22",   "\"q;u, v\"", "{x, y}",
                                       "{ {1} , 2 }", "\\;",  "# c\n3",     "",
                                       "  ",          "\"\"", "\\\"x\\\"",  "-4.5e3"};
  std::string text;
  const int32_t statements = 1 + static_cast<int32_t>(rng() % 12);
  for (int32_t s = 0; s < statements; s++) {
    if (rng() % 5 == 0) text += "# comment; with = and , \n";
    text += std::string(rng() % 3, ' ');
    text += names[rng() % 8];
    text += rng() % 2 ? " = " : "=";
    const int32_t elements = static_cast<int32_t>(rng() % 5);
    for (int32_t e = 0; e < elements; e++) {
      if (e > 0) text += rng() % 2 ? ", " : ",\n ";
      text += values[rng() % 12];
    }
    text += rng() % 4 ? ";\n" : " ;";
  }
  // Damage: drop, repeat or insert one character here and there.
  for (int32_t d = static_cast<int32_t>(rng() % 4); d > 0 && !text.empty(); d--) {
    const size_t at = rng() % text.size();
    switch (rng() % 3) {
      case 0:
        text.erase(at, 1);
        break;
      case 1:
        text.insert(at, 1, text[at]);
        break;
      case 2:
        text.insert(at, 1, "=;,{}\"#\\"[rng() % 8]);
        break;
    }
  }
  return text;
}

TEST(SofParserFuzz, LoaderMatchesOneBufferWhereverChunksFall) {
  TempDir dir;
  const std::string path = dir.file("f.sof");
  ChildResult r = runInChild([&] {
    quietChild();
    std::mt19937 rng(987654);
    for (int32_t c = 0; c < 2000; c++) {
      const bool implicit = rng() % 6 == 0;
      const bool nested = rng() % 6 == 0;
      std::string body = randomStatements(rng);
      if (nested) body = "{ " + body + " }\n";
      // A leading statement (or, for a bare value, leading blanks) of random
      // width moves the chunk boundaries through the text.
      const int32_t width = static_cast<int32_t>(rng() % 1100);
      const std::string text =
          implicit ? std::string(width % 600, ' ') + body
                   : (nested ? "" : "pad = " + std::string(width, 'x') + ";\n") + body;
      {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << "@ Sof v1.0 @\n@ obj 0 @\n" << text;
      }
      const Indexed want = indexOneBuffer(text, implicit, nested);

      Sof sof;
      if (!sof.open(SysString(reinterpret_cast<const unsigned char*>(path.c_str())))) {
        broken("open", c);
      }
      if (!sof.find(sof.getSymbolTable().getIndex(SysString(L"obj")), 0)) broken("find", c);
      SofParser parser;
      if (implicit) parser.setImplicitParam();
      parser.setNest(nested);
      const bool ok = parser.load(sof, -1);
      if (ok != want.ok) broken("load result differs from one buffer", c, text);
      const std::vector<Key> got = allEntries(parser);
      if (got != want.entries) broken("entries differ from one buffer", c, text);

      // Every entry reads back without harm.
      SysString value;
      for (const Key& key : got) {
        const SysString name(std::get<0>(key).c_str());
        const int32_t length = parser.getEntry(sof, name, std::get<1>(key));
        if (length > 0) parser.read(value, sof, length);
        const int32_t run = parser.getEntry(sof, name, std::get<1>(key), 2);
        if (run > 0) parser.read(value, sof, run);
      }
      parser.checkParams(sof);
      sof.close();
    }
    _exit(0);
  });
  EXPECT_EQ(r.status, 0) << r.out;
}

}  // namespace
