// SofParser: the state machine (preParse) and parameter names
#include "SofParser.h"

#include <string>

#include "Console.h"
#include "Error.h"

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

bool SofParser::preParse(int32_t& out_len, wchar_t* buf, int32_t length, int32_t base) {
  const wchar_t term_c = terminator_char_d;
  const wchar_t asgn_c = assignment_char_d;
  const wchar_t comment_c = comment_char_d;
  const wchar_t open_c = blockstart_char_d;
  const wchar_t close_c = blockstop_char_d;
  const wchar_t delim_c = delimiter_char_d;
  const bool tracing = debug_level_d >= Integral::ALL;

  int32_t o = 0;  // output length; never passes the reading index
  int32_t i = 0;

  auto inWindow = [&] { return token_count_d >= token_min_d && token_count_d < token_max_d; };
  auto put = [&](wchar_t ch) {
    buf[o++] = ch;
    out_blank_d = out_asgn_d = false;
  };
  auto copy = [&](wchar_t ch) {
    if (inWindow()) put(ch);
  };
  auto blank = [&]() {
    if (!inWindow()) return false;
    buf[o++] = L' ';
    out_asgn_before_blank_d = out_asgn_d;
    out_blank_d = true;
    out_asgn_d = false;
    return true;
  };
  // The trailing blank becomes ch; when that blank lies in an earlier buffer
  // ch is appended instead.
  auto replaceBlank = [&](wchar_t ch) {
    if (out_blank_d && o > 0) {
      buf[o - 1] = ch;
      out_blank_d = out_asgn_d = false;
    } else {
      put(ch);
    }
  };
  auto terminate = [&] {
    if (o < length) buf[o] = L'\0';
  };
  auto stop = [&](bool result) {
    consumed_d = i + 1;
    stopped_d = true;
    return result;
  };
  auto endStatement = [&](int32_t p) {
    statement_term_d = p;
    out_len = o;
    state_d = NO_GPI;
    return stop(true);
  };
  // A delimiter outside quotes and blocks closes the element before it.
  auto delimiter = [&](int32_t p) {
    const int32_t n = token_count_d++;
    if (indexing_d && param_d != -1 && statement_last_token_d != -1) {
      if (!recordElement(n + 1, p - statement_last_token_d)) return false;
      statement_last_token_d = p + 1;
    }
    return true;
  };
  // Inside the wrapper of a nested implicit value, where the wrapper's block
  // stop ends the text.
  auto inImplicitWrapper = [&] { return nested_d && outer_brace_d && implicit_param_d; };
  auto endImplicitWrapper = [&](int32_t p, int32_t element_length) {
    terminate();
    out_len = o;
    if (!recordElement(token_count_d + 1, element_length)) return stop(false);
    implicit_param_d = outer_brace_d = false;
    statement_term_d = p;
    state_d = NO_GPI;
    return stop(true);
  };
  auto openBlock = [&](wchar_t ch) {
    copy(ch);
    block_count_d++;
    state_d = BLOCK_GPI;
  };
  // The terminator of a statement; `empty` when nothing but white space
  // stood after the assignment character.
  auto terminator = [&](int32_t p, bool empty) {
    if (!empty && !recordElement(token_count_d + 1, p - statement_last_token_d)) {
      return stop(false);
    }
    return endStatement(p);
  };
  // False when the machine must stop: a second assignment, or a name refused.
  auto assignment = [&](int32_t p) {
    if (statement_asgn_d != -1 || implicit_param_d) {
      terminate();
      return false;
    }
    statement_asgn_d = statement_last_token_d = p + 1;
    token_count_d = 0;
    if (!assignName(buf, o)) {
      return Error::handle(CLASS_NAME, L"preParse", ERR_LVAL, FCLIB_UNIT, __LINE__, Error::WARNING);
    }
    put(asgn_c);
    out_asgn_d = true;
    return true;
  };

  for (; i < length; ++i) {
    const wchar_t ch = buf[i];
    const int32_t p = base + i;
    if (tracing) traceChar(ch, buf[o], p, out_len);

    switch (state_d) {
      case NO_GPI:
        if (SysChar::isSpace(ch)) {
        } else if (ch == term_c) {
          return stop(false);
        } else if (ch == comment_c) {
          state_d = COMMENT_OP_NO_GPI;
        } else if (ch == QUOTE_CHAR) {
          state_d = QUOTE_OP;
        } else if (ch == ESCAPE_CHAR) {
          state_d = LITERAL_OP;
        } else if (ch == open_c) {
          if (nested_d && !outer_brace_d) {
            outer_brace_d = true;
          } else {
            copy(ch);
            block_count_d++;
            statement_last_token_d = p;
            state_d = BLOCK_GPI;
          }
        } else if (ch == close_c) {
          if (nested_d && outer_brace_d) {
            out_len = 0;
            terminate();
            return stop(true);
          }
          return stop(false);
        } else {
          copy(ch);
          if (ch == delim_c) token_count_d++;
          if (nested_d && !outer_brace_d) outer_brace_d = true;
          if (implicit_param_d) statement_last_token_d = statement_asgn_d = p;
          state_d = GPI;
        }
        break;

      case COMMENT_OP_NO_GPI:
        if (ch == NEWLINE_CHAR) state_d = NO_GPI;
        break;

      case LITERAL_OP:
        copy(ch);
        if (block_count_d == 0 && implicit_param_d && statement_last_token_d == -1) {
          statement_last_token_d = statement_asgn_d = p;
        }
        state_d = block_count_d != 0 ? BLOCK_GPI : GPI;
        break;

      case GPI:
        if (implicit_param_d && statement_asgn_d == -1) {
          Error::handle(CLASS_NAME, L"preParse", ERR_RVAL, FCLIB_UNIT, __LINE__);
          return stop(false);
        }
        if (ch == ESCAPE_CHAR) {
          state_d = LITERAL_OP;
        } else if (ch == QUOTE_CHAR) {
          state_d = QUOTE_OP;
        } else if (ch == comment_c) {
          blank();
          state_d = COMMENT_OP_GPI;
        } else if (ch == open_c) {
          openBlock(ch);
        } else if (ch == close_c) {
          if (inImplicitWrapper()) return endImplicitWrapper(p, p - statement_last_token_d);
          buf[o] = ch;
          return stop(false);
        } else if (ch == term_c) {
          if (inImplicitWrapper()) {
            terminate();
            return stop(false);
          }
          const bool empty = out_asgn_d;
          put(ch);
          return terminator(p, empty);
        } else if (ch == asgn_c) {
          if (!assignment(p)) return stop(false);
        } else if (SysChar::isSpace(ch)) {
          if (blank()) state_d = GPI_LWS;
        } else {
          copy(ch);
          if (ch == delim_c && !delimiter(p)) return stop(false);
        }
        break;

      case QUOTE_OP:
        if (ch == QUOTE_CHAR) {
          state_d = block_count_d == 0 ? GPI : BLOCK_GPI;
        } else if (ch == ESCAPE_CHAR) {
          state_d = LITERAL_OP_IN_QUOTE;
        } else {
          if (statement_last_token_d == -1) statement_last_token_d = p;
          copy(ch);
        }
        break;

      case LITERAL_OP_IN_QUOTE:
        if (statement_last_token_d == -1) statement_last_token_d = p;
        copy(ch);
        state_d = QUOTE_OP;
        break;

      case GPI_LWS:
        if (ch == term_c) {
          const bool empty = out_blank_d ? out_asgn_before_blank_d : out_asgn_d;
          replaceBlank(ch);
          if (inImplicitWrapper()) {
            terminate();
            return stop(false);
          }
          return terminator(p, empty);
        } else if (ch == comment_c) {
          state_d = COMMENT_OP_GPI;
        } else if (SysChar::isSpace(ch)) {
        } else if (ch == QUOTE_CHAR) {
          state_d = QUOTE_OP;
        } else if (ch == asgn_c) {
          if (!assignment(p)) return stop(false);
          state_d = GPI;
        } else if (ch == ESCAPE_CHAR) {
          state_d = LITERAL_OP;
        } else if (ch == open_c) {
          openBlock(ch);
        } else if (ch == close_c) {
          if (inImplicitWrapper()) {
            if (out_blank_d && o > 0) o--;
            return endImplicitWrapper(p, p - statement_last_token_d - 1);
          }
          buf[o] = ch;
          return stop(false);
        } else {
          copy(ch);
          state_d = GPI;
          if (ch == delim_c && !delimiter(p)) return stop(false);
        }
        break;

      case COMMENT_OP_GPI:
        if (ch == NEWLINE_CHAR) state_d = block_count_d != 0 ? BLOCK_GPI_LWS : GPI_LWS;
        break;

      case TERMINAL_TRIM_LWS:
        break;

      case BLOCK_GPI:
        if (ch == close_c) {
          block_count_d--;
          copy(ch);
          state_d = block_count_d == 0 ? GPI : BLOCK_GPI;
        } else if (ch == open_c) {
          openBlock(ch);
        } else if (ch == ESCAPE_CHAR) {
          state_d = LITERAL_OP;
        } else if (ch == QUOTE_CHAR) {
          state_d = QUOTE_OP;
        } else if (SysChar::isSpace(ch)) {
          blank();
          state_d = BLOCK_GPI_LWS;
        } else if (ch == comment_c) {
          blank();
          state_d = COMMENT_OP_GPI;
        } else {
          copy(ch);
        }
        break;

      case BLOCK_GPI_LWS:
        if (ch == close_c) {
          replaceBlank(ch);
          block_count_d--;
          state_d = block_count_d == 0 ? GPI : BLOCK_GPI;
        } else if (ch == open_c) {
          openBlock(ch);
        } else if (SysChar::isSpace(ch)) {
        } else if (ch == ESCAPE_CHAR) {
          state_d = LITERAL_OP;
        } else if (ch == QUOTE_CHAR) {
          state_d = QUOTE_OP;
        } else if (ch == comment_c) {
          state_d = COMMENT_OP_GPI;
        } else {
          copy(ch);
          state_d = BLOCK_GPI;
        }
        break;
    }
  }

  consumed_d = length;
  stopped_d = false;
  out_len = o;
  return single_entry_d && state_d != NO_GPI && state_d != COMMENT_OP_NO_GPI;
}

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
