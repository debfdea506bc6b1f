// SofParser: construction, debug output and memory size
#include "SofParser.h"

#include <cstring>

#include "Console.h"
#include "DebugLine.h"

SofParser::SofParser()
    : SofParser(DEF_TERMINATOR, DEF_ASSIGNMENT, DEF_COMMENT, DEF_BLOCKSTART, DEF_BLOCKSTOP,
                DEF_DELIMITER) {}

// used_d starts without storage; init sets every other part of the machine.
SofParser::SofParser(SysChar terminator, SysChar assignment, SysChar comment, SysChar blockstart,
                     SysChar blockstop, SysChar delimiter)
    : used_d(nullptr),
      used_size_d(0),
      terminator_char_d(terminator),
      assignment_char_d(assignment),
      comment_char_d(comment),
      blockstart_char_d(blockstart),
      blockstop_char_d(blockstop),
      delimiter_char_d(delimiter) {
  init();
}

// Only the six characters and the used flags come from other; the symbol table, index and machine
// state are freshly set up by the delegated constructor and its init.
SofParser::SofParser(const SofParser& other)
    : SofParser(other.terminator_char_d, other.assignment_char_d, other.comment_char_d,
                other.blockstart_char_d, other.blockstop_char_d, other.delimiter_char_d) {
  // A source without flags leaves this copy with none and a size of 0; otherwise the flags are
  // duplicated into new storage of the same size.
  if (other.used_d != nullptr && other.used_size_d > 0) {
    used_d = std::make_unique<bool[]>(static_cast<size_t>(other.used_size_d));
    std::memcpy(used_d.get(), other.used_d.get(), other.used_size_d * sizeof(bool));
    used_size_d = other.used_size_d;
  }
}

SofParser::~SofParser() = default;

// Points the index at this parser's own table, so the index's listings can show parameter names.
void SofParser::init() {
  index_d.setTable(&table_d);
  state_d = NO_GPI;
  // The value -1 marks a position or parameter not yet seen; the statement fields test for it
  // throughout the parse.
  param_d = -1;
  block_count_d = 0;
  token_count_d = 0;
  token_min_d = 0;
  // Tokens whose count falls in [token_min_d, token_max_d) are written to the output; the default
  // window starts at the first token.
  token_max_d = DEF_TOKEN_MAX;
  statement_asgn_d = -1;
  statement_term_d = -1;
  statement_last_token_d = -1;
  base_position_d = 0;
  // The value -1 stays until load records an object size; read with a length of -1 takes this
  // value.
  full_size_d = -1;
  indexing_d = false;
  nested_d = false;
  single_entry_d = false;
  implicit_param_d = false;
  outer_brace_d = false;
  debug_level_d = Integral::NONE;
  clearOutputState();
  consumed_d = 0;
  stopped_d = false;
}

// Captures the fields that preParse changes within one statement, so indexChunk can rewind to a
// statement's start. The load-wide settings (indexing, nesting, single entry, token window, base
// position) are not part of it.
SofParser::Snapshot SofParser::saveMachine() const {
  return {state_d,
          param_d,
          block_count_d,
          token_count_d,
          statement_asgn_d,
          statement_term_d,
          statement_last_token_d,
          implicit_param_d,
          outer_brace_d,
          out_blank_d,
          out_asgn_d,
          out_asgn_before_blank_d};
}

void SofParser::restoreMachine(const Snapshot& s) {
  state_d = s.state;
  param_d = s.param;
  block_count_d = s.block_count;
  token_count_d = s.token_count;
  statement_asgn_d = s.asgn;
  statement_term_d = s.term;
  statement_last_token_d = s.last_token;
  implicit_param_d = s.implicit_param;
  outer_brace_d = s.outer_brace;
  out_blank_d = s.out_blank;
  out_asgn_d = s.out_asgn;
  out_asgn_before_blank_d = s.out_asgn_before_blank;
}

SysString SofParser::numText(int32_t value) {
  SysString text;
  text.assign(value);
  return text;
}

// One line for each input character: the character, the output slot it may overwrite, its absolute
// position, the output length, the state, the current element start and the token count.
void SofParser::traceChar(wchar_t ch, wchar_t fixed, int32_t pos, int32_t out_len) const {
  SysString line(L"*buff=");
  line.concat(ch);
  line.concat(L", *fixed=");
  line.concat(fixed);
  line.concat(L", pos=");
  line.concat(numText(pos));
  line.concat(L", out_len=");
  line.concat(numText(out_len));
  line.concat(L", state=");
  SysString state;
  setString(state, state_d);
  line.concat(state);
  line.concat(L", last_tok=");
  line.concat(numText(statement_last_token_d));
  line.concat(L", tok_cnt=");
  line.concat(numText(token_count_d));
  Console::put(line);
}

bool SofParser::debug(const wchar_t* message) const {
  terminator_char_d.debug(L"terminator_char_d");
  assignment_char_d.debug(L"assignment_char_d");
  comment_char_d.debug(L"comment_char_d");
  blockstart_char_d.debug(L"blockstart_char_d");
  blockstop_char_d.debug(L"blockstop_char_d");
  delimiter_char_d.debug(L"delimiter_char_d");

  DebugLine out(CLASS_NAME, message);
  SysString state;
  setString(state, state_d);
  out.put(L"state_d", state);
  out.put(L"block_count_d", block_count_d);
  out.put(L"token_count_d", token_count_d);
  out.put(L"param_d", param_d);
  index_d.debug(L"index_d");
  out.put(L"used_size_d", used_size_d);

  // The flags go on a single indented line, comma-separated, in index order.
  out.put(L"used_d");
  SysString flags;
  for (int32_t k = 0; k < used_size_d; k++) {
    if (k > 0) flags.concat(L",");
    flags.concat(used_d[k]);
  }
  Console::cons_d.increaseIndention();
  Console::put(flags);
  Console::cons_d.decreaseIndention();

  out.put(L"statement_asgn_d", statement_asgn_d);
  out.put(L"statement_term_d", statement_term_d);
  out.put(L"statement_last_token_d", statement_last_token_d);
  out.put(L"base_position_d", base_position_d);
  out.put(L"full_size_d", full_size_d);
  out.put(L"debug_level_d", debug_level_d);
  return true;
}

// The sum below is 4 + 4 + 24 + 4 + 40 + 5 + 4 = 85 bytes, added to the sizes the table and index
// report.
int32_t SofParser::memSize() const {
  // The scalar members as the 32-bit layout has them: the flag pointer and
  // count, six 4-byte characters, the state, ten longs, five flags and the
  // debug level.
  constexpr int32_t SCALARS = 4 + 4 + 6 * 4 + 4 + 10 * 4 + 5 + 4;
  return table_d.memSize() + index_d.memSize() + SCALARS;
}
