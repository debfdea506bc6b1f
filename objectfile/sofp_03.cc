// SofParser: the state machine (preParse) and parameter names
#include "SofParser.h"

#include <string>

#include "Console.h"
#include "Error.h"

// Files one element under param_d, starting at statement_last_token_d and running for length
// positions. Nothing is filed when indexing is off or no element start is known.
bool SofParser::recordElement(int32_t element, int32_t length) {
  // A statement that never named its parameter has nothing to file its
  // elements under; only the implicit parameter may arrive that way (and the
  // index refuses a second implicit statement itself).
  if (!indexing_d || statement_last_token_d == -1 || (param_d == -1 && !implicit_param_d)) {
    return true;
  }
  if (!index_d.add(param_d, element, statement_last_token_d, length)) {
    return Error::handle(CLASS_NAME, L"preParse", SofList::ERR, FCLIB_UNIT, __LINE__,
                         Error::WARNING);
  }
  return true;
}

// The steps below are inline: preParse is their only caller, and they fold
// into its loop.
bool SofParser::preParse(int32_t& out_len, wchar_t* buf, int32_t length, int32_t base) {
  // The output is written into the same buffer it reads from. Each input character yields at most
  // one output character, so r.o never passes r.i and no unread input is overwritten.
  Pass r{.buf = buf,
         .length = length,
         .out_len = out_len,
         .term = terminator_char_d,
         .asgn = assignment_char_d,
         .comment = comment_char_d,
         .open = blockstart_char_d,
         .close = blockstop_char_d,
         .delim = delimiter_char_d};
  const bool tracing = debug_level_d >= Integral::ALL;

  // p is the character's position within the whole text, so element starts and lengths stay valid
  // across calls with different bases.
  for (; r.i < length; ++r.i) {
    const wchar_t ch = buf[r.i];
    const int32_t p = base + r.i;
    // buf[r.o] is the slot the next output character will take, so the trace shows what is about
    // to be overwritten.
    if (tracing) traceChar(ch, buf[r.o], p, out_len);

    Step step = Step::NEXT;
    switch (state_d) {
      case NO_GPI:
        step = outsideStatement(r, ch, p);
        break;
      case COMMENT_OP_NO_GPI:
      case COMMENT_OP_GPI:
        inComment(ch);
        break;
      case LITERAL_OP:
        afterEscape(r, ch, p);
        break;
      case QUOTE_OP:
      case LITERAL_OP_IN_QUOTE:
        inQuote(r, ch, p);
        break;
      case GPI:
        step = inValue(r, ch, p);
        break;
      case GPI_LWS:
        step = afterBlank(r, ch, p);
        break;
      // Characters in this state are consumed without output or change of state.
      case TERMINAL_TRIM_LWS:
        break;
      case BLOCK_GPI:
        inBlock(r, ch);
        break;
      case BLOCK_GPI_LWS:
        afterBlankInBlock(r, ch);
        break;
    }
    // A stop ends the call at once; stop has already recorded how much input was used.
    if (step != Step::NEXT) return step == Step::STOP_TRUE;
  }

  // The input ran out without a stop: every character counts as used.
  consumed_d = length;
  stopped_d = false;
  out_len = r.o;
  // At the end of input, an open statement counts as a finished entry only in single-entry mode.
  // With text "a,b" and no terminator, this returns true there and false otherwise.
  return single_entry_d && state_d != NO_GPI && state_d != COMMENT_OP_NO_GPI;
}

// Handles input between statements. Blanks are skipped, a bare terminator or close ends the call
// with false, and the first other character starts a value. In nested mode the first open brace
// (or any first value character) marks the outer wrapper instead of being copied.
inline SofParser::Step SofParser::outsideStatement(Pass& r, wchar_t ch, int32_t p) {
  if (SysChar::isSpace(ch)) {
  } else if (ch == r.term) {
    return stop(r, false);
  } else if (ch == r.comment) {
    state_d = COMMENT_OP_NO_GPI;
  } else if (ch == QUOTE_CHAR) {
    state_d = QUOTE_OP;
  } else if (ch == ESCAPE_CHAR) {
    state_d = LITERAL_OP;
  } else if (ch == r.open) {
    if (nested_d && !outer_brace_d) {
      outer_brace_d = true;
    } else {
      copy(r, ch);
      block_count_d++;
      statement_last_token_d = p;
      state_d = BLOCK_GPI;
    }
  } else if (ch == r.close) {
    // Closing the outer wrapper discards the output: out_len becomes 0 and the buffer is cut off
    // at the write position.
    if (nested_d && outer_brace_d) {
      r.out_len = 0;
      terminate(r);
      return stop(r, true);
    }
    return stop(r, false);
  } else {
    copy(r, ch);
    if (ch == r.delim) token_count_d++;
    if (nested_d && !outer_brace_d) outer_brace_d = true;
    // An implicit statement has no assignment character, so its first value character serves as
    // both the assignment position and the first element start.
    if (implicit_param_d) statement_last_token_d = statement_asgn_d = p;
    state_d = GPI;
  }
  return Step::NEXT;
}

// Comments run to the newline; inside a statement they return to the blank state, so the comment's
// place acts as a single blank.
inline void SofParser::inComment(wchar_t ch) {
  if (ch != NEWLINE_CHAR) return;
  if (state_d == COMMENT_OP_NO_GPI) {
    state_d = NO_GPI;
  } else {
    state_d = block_count_d != 0 ? BLOCK_GPI_LWS : GPI_LWS;
  }
}

// The escaped character is copied as it is, without being tested as an operator.
inline void SofParser::afterEscape(Pass& r, wchar_t ch, int32_t p) {
  copy(r, ch);
  if (block_count_d == 0 && implicit_param_d && statement_last_token_d == -1) {
    statement_last_token_d = statement_asgn_d = p;
  }
  state_d = block_count_d != 0 ? BLOCK_GPI : GPI;
}

// Quoted characters are copied as they are, and the first one also marks the element start if none
// is set yet. An escape inside quotes passes the next character through, quote character included.
inline void SofParser::inQuote(Pass& r, wchar_t ch, int32_t p) {
  if (state_d == LITERAL_OP_IN_QUOTE) {
    if (statement_last_token_d == -1) statement_last_token_d = p;
    copy(r, ch);
    state_d = QUOTE_OP;
  } else if (ch == QUOTE_CHAR) {
    state_d = block_count_d == 0 ? GPI : BLOCK_GPI;
  } else if (ch == ESCAPE_CHAR) {
    state_d = LITERAL_OP_IN_QUOTE;
  } else {
    if (statement_last_token_d == -1) statement_last_token_d = p;
    copy(r, ch);
  }
}

// An implicit statement must have its start recorded by the time its value is parsed; otherwise
// the parse stops with an error.
inline SofParser::Step SofParser::inValue(Pass& r, wchar_t ch, int32_t p) {
  if (implicit_param_d && statement_asgn_d == -1) {
    Error::handle(CLASS_NAME, L"preParse", ERR_RVAL, FCLIB_UNIT, __LINE__);
    return stop(r, false);
  }
  if (ch == ESCAPE_CHAR) {
    state_d = LITERAL_OP;
  } else if (ch == QUOTE_CHAR) {
    state_d = QUOTE_OP;
  } else if (ch == r.comment) {
    blank(r);
    state_d = COMMENT_OP_GPI;
  } else if (ch == r.open) {
    openBlock(r, ch);
  } else if (ch == r.close) {
    // The element runs from its start up to, not including, the closing brace.
    if (inImplicitWrapper()) return endImplicitWrapper(r, p, p - statement_last_token_d);
    r.buf[r.o] = ch;
    return stop(r, false);
  } else if (ch == r.term) {
    if (inImplicitWrapper()) {
      terminate(r);
      return stop(r, false);
    }
    // out_asgn_d is still set when nothing followed the assignment character, as in "x=;". Such an
    // empty value files no element.
    const bool empty = out_asgn_d;
    put(r, ch);
    return terminator(r, p, empty);
  } else if (ch == r.asgn) {
    if (!assignment(r, p)) return stop(r, false);
  } else if (SysChar::isSpace(ch)) {
    if (blank(r)) state_d = GPI_LWS;
  } else {
    copy(r, ch);
    if (ch == r.delim && !delimiter(p)) return stop(r, false);
  }
  return Step::NEXT;
}

inline SofParser::Step SofParser::afterBlank(Pass& r, wchar_t ch, int32_t p) {
  if (ch == r.term) {
    // If a blank was output last, emptiness is judged as of just before that blank. For "x= ;",
    // the blank came right after the assignment, so the value is empty.
    const bool empty = out_blank_d ? out_asgn_before_blank_d : out_asgn_d;
    replaceBlank(r, ch);
    if (inImplicitWrapper()) {
      terminate(r);
      return stop(r, false);
    }
    return terminator(r, p, empty);
  } else if (ch == r.comment) {
    state_d = COMMENT_OP_GPI;
  } else if (SysChar::isSpace(ch)) {
  } else if (ch == QUOTE_CHAR) {
    state_d = QUOTE_OP;
  } else if (ch == r.asgn) {
    if (!assignment(r, p)) return stop(r, false);
    state_d = GPI;
  } else if (ch == ESCAPE_CHAR) {
    state_d = LITERAL_OP;
  } else if (ch == r.open) {
    openBlock(r, ch);
  } else if (ch == r.close) {
    if (inImplicitWrapper()) {
      // A trailing blank is removed from the output, and the element length leaves out the blank
      // that precedes the brace.
      if (out_blank_d && r.o > 0) r.o--;
      return endImplicitWrapper(r, p, p - statement_last_token_d - 1);
    }
    r.buf[r.o] = ch;
    return stop(r, false);
  } else {
    copy(r, ch);
    state_d = GPI;
    if (ch == r.delim && !delimiter(p)) return stop(r, false);
  }
  return Step::NEXT;
}

// Inside braces, everything is copied up to the matching close; runs of blanks or comments become
// one blank. Terminators and assignments have no effect here.
inline void SofParser::inBlock(Pass& r, wchar_t ch) {
  if (ch == r.close) {
    block_count_d--;
    copy(r, ch);
    state_d = block_count_d == 0 ? GPI : BLOCK_GPI;
  } else if (ch == r.open) {
    openBlock(r, ch);
  } else if (ch == ESCAPE_CHAR) {
    state_d = LITERAL_OP;
  } else if (ch == QUOTE_CHAR) {
    state_d = QUOTE_OP;
  } else if (SysChar::isSpace(ch)) {
    blank(r);
    state_d = BLOCK_GPI_LWS;
  } else if (ch == r.comment) {
    blank(r);
    state_d = COMMENT_OP_GPI;
  } else {
    copy(r, ch);
  }
}

// Further blanks after the first one are dropped; a close overwrites the pending blank rather than
// following it.
inline void SofParser::afterBlankInBlock(Pass& r, wchar_t ch) {
  if (ch == r.close) {
    replaceBlank(r, ch);
    block_count_d--;
    state_d = block_count_d == 0 ? GPI : BLOCK_GPI;
  } else if (ch == r.open) {
    openBlock(r, ch);
  } else if (SysChar::isSpace(ch)) {
  } else if (ch == ESCAPE_CHAR) {
    state_d = LITERAL_OP;
  } else if (ch == QUOTE_CHAR) {
    state_d = QUOTE_OP;
  } else if (ch == r.comment) {
    state_d = COMMENT_OP_GPI;
  } else {
    copy(r, ch);
    state_d = BLOCK_GPI;
  }
}

// Tokens outside the window are still parsed and counted but not written.
inline bool SofParser::inWindow() const {
  return token_count_d >= token_min_d && token_count_d < token_max_d;
}

inline void SofParser::put(Pass& r, wchar_t ch) {
  r.buf[r.o++] = ch;
  out_blank_d = out_asgn_d = false;
}

inline void SofParser::copy(Pass& r, wchar_t ch) {
  if (inWindow()) put(r, ch);
}

// Outside the window nothing is written, and false tells the caller not to enter the blank state.
inline bool SofParser::blank(Pass& r) {
  if (!inWindow()) return false;
  r.buf[r.o++] = L' ';
  out_asgn_before_blank_d = out_asgn_d;
  out_blank_d = true;
  out_asgn_d = false;
  return true;
}

// A pending trailing blank is overwritten, so "a ;" comes out as "a;".
inline void SofParser::replaceBlank(Pass& r, wchar_t ch) {
  if (out_blank_d && r.o > 0) {
    r.buf[r.o - 1] = ch;
    out_blank_d = out_asgn_d = false;
  } else {
    put(r, ch);
  }
}

// The end marker is written only when there is room for it within the input length.
inline void SofParser::terminate(Pass& r) {
  if (r.o < r.length) r.buf[r.o] = L'\0';
}

// The current character counts as used, so the next call begins just after it.
inline SofParser::Step SofParser::stop(const Pass& r, bool result) {
  consumed_d = r.i + 1;
  stopped_d = true;
  return result ? Step::STOP_TRUE : Step::STOP_FALSE;
}

inline SofParser::Step SofParser::endStatement(Pass& r, int32_t p) {
  statement_term_d = p;
  r.out_len = r.o;
  state_d = NO_GPI;
  return stop(r, true);
}

// Files the element that ends at this delimiter and starts the next one just after it. In "x =
// a,b;" the assignment at 2 sets the start to 3; the comma at 5 files element 1 with length 2 and
// sets the start to 6; the terminator at 7 then files element 2 with length 1.
inline bool SofParser::delimiter(int32_t p) {
  const int32_t n = token_count_d++;
  if (indexing_d && param_d != -1 && statement_last_token_d != -1) {
    if (!recordElement(n + 1, p - statement_last_token_d)) return false;
    statement_last_token_d = p + 1;
  }
  return true;
}

inline bool SofParser::inImplicitWrapper() const {
  return nested_d && outer_brace_d && implicit_param_d;
}

// Ends an implicit statement at the wrapper's close. The element is filed as the last token, and
// the implicit and wrapper flags are cleared, so later statements need their own assignment.
inline SofParser::Step SofParser::endImplicitWrapper(Pass& r, int32_t p, int32_t element_length) {
  terminate(r);
  r.out_len = r.o;
  if (!recordElement(token_count_d + 1, element_length)) return stop(r, false);
  implicit_param_d = outer_brace_d = false;
  statement_term_d = p;
  state_d = NO_GPI;
  return stop(r, true);
}

inline void SofParser::openBlock(Pass& r, wchar_t ch) {
  copy(r, ch);
  block_count_d++;
  state_d = BLOCK_GPI;
}

inline SofParser::Step SofParser::terminator(Pass& r, int32_t p, bool empty) {
  if (!empty && !recordElement(token_count_d + 1, p - statement_last_token_d)) {
    return stop(r, false);
  }
  return endStatement(r, p);
}

// A second assignment, or any assignment in an implicit statement, stops the parse. Otherwise the
// output so far becomes the parameter name. The token count restarts because counting before the
// assignment belonged to the name.
inline bool SofParser::assignment(Pass& r, int32_t p) {
  if (statement_asgn_d != -1 || implicit_param_d) {
    terminate(r);
    return false;
  }
  statement_asgn_d = statement_last_token_d = p + 1;
  token_count_d = 0;
  if (!assignName(r.buf, r.o)) {
    return Error::handle(CLASS_NAME, L"preParse", ERR_LVAL, FCLIB_UNIT, __LINE__, Error::WARNING);
  }
  // out_asgn_d marks that nothing of the value has been output yet; the terminator and blank paths
  // test it.
  put(r, r.asgn);
  out_asgn_d = true;
  return true;
}

// Zero characters are dropped and the remaining text is trimmed before it is added to the table;
// the index the table returns becomes param_d.
bool SofParser::assignName(const wchar_t* text, int32_t length) {
  if (text == nullptr || length <= 0) {
    return Error::handle(CLASS_NAME, L"assignName", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  // One pass over the characters; a 0 among them adds nothing.
  std::wstring chars;
  chars.reserve(static_cast<size_t>(length));
  for (int32_t k = 0; k < length; k++) {
    if (text[k] != L'\0') chars.push_back(text[k]);
  }
  SysString name(length);
  name.assign(chars.c_str());
  name.trim();
  if (debug_level_d >= Integral::ALL) name.debug(L"adding parameter");

  const int32_t index = table_d.add(name);
  if (index < 0) {
    return Error::handle(CLASS_NAME, L"assignName", SofSymbolTable::ERR, FCLIB_UNIT, __LINE__,
                         Error::WARNING);
  }
  param_d = index;
  return true;
}
