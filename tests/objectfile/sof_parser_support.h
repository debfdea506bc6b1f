// Helpers shared by the SofParser tests: the index as a list, the one-buffer
// reference indexing, and report lines without the console's wrap breaks.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "Sof.h"
#include "SofParser.h"
#include "TestHelpers.h"

namespace sof_parser_test {

// (name, tag, position, size) of one index entry.
using Key = std::tuple<std::wstring, int32_t, int32_t, int32_t>;

// Every entry of a parser's index, by name index and ascending tag.
inline std::vector<Key> allEntries(SofParser& parser) {
  std::vector<Key> out;
  SysString name;
  for (int32_t index = 0; index <= parser.table_d.getLastIndex(); index++) {
    if (!parser.table_d.getSymbol(name, index)) continue;
    for (int32_t tag = parser.index_d.first(index); tag != Sof::NO_TAG;
         tag = parser.index_d.next(index, tag)) {
      parser.index_d.find(index, tag);
      out.emplace_back(name.getValue(), tag, parser.index_d.getPosition(),
                       parser.index_d.getSize());
    }
  }
  return out;
}

// What a loader does after a statement that named its parameter: file the
// whole value and clear the statement's members. False when the index
// refuses the entry.
inline bool afterStatement(SofParser& parser) {
  const bool ok = parser.index_d.add(parser.param_d, 0, parser.statement_asgn_d,
                                     parser.statement_term_d - parser.statement_asgn_d + 1);
  parser.statement_asgn_d = parser.statement_term_d = -1;
  parser.token_count_d = 0;
  parser.param_d = -1;
  parser.state_d = SofParser::NO_GPI;
  return ok;
}

struct Indexed {
  bool ok;
  std::vector<Key> entries;
};

// Indexes a text in a single buffer: the reference that a load in chunks
// must reproduce wherever the chunk boundaries fall.
inline Indexed indexOneBuffer(const std::string& text, bool implicit = false, bool nested = false) {
  SofParser parser;
  if (implicit) parser.setImplicitParam();
  parser.setNest(nested);
  parser.indexing_d = true;
  std::vector<wchar_t> buf(text.begin(), text.end());
  for (wchar_t& c : buf) c = static_cast<unsigned char>(c);
  buf.push_back(L'\0');
  const int32_t len = static_cast<int32_t>(text.size());
  int32_t start = 0;
  bool ok = true;
  while (start < len) {
    int32_t out_len = 0;
    if (parser.preParse(out_len, buf.data() + start, len - start, start)) {
      if (parser.param_d == -1) break;
      const int32_t next = parser.statement_term_d + 1;
      if (!afterStatement(parser)) {
        ok = false;
        break;
      }
      start = next;
      continue;
    }
    if (parser.statement_asgn_d != -1 && parser.param_d == -1) ok = false;
    break;
  }
  return {ok, allEntries(parser)};
}

}  // namespace sof_parser_test
