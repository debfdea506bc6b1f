// SofParser: loading an object's text and reading one entry
#include "SofParser.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "Console.h"
#include "Error.h"
#include "File.h"
#include "Sof.h"

// Binary objects are not indexed and succeed at once. A size of -1 means the whole object,
// measured after rewinding to its start.
bool SofParser::load(Sof& sof, int32_t size) {
  if (!sof.isOpen()) {
    return Error::handle(CLASS_NAME, L"load", Error::ERR_RCLOSED, FCLIB_UNIT, __LINE__,
                         Error::WARNING);
  }
  if (sof.isBinary()) return true;

  if (size == -1) {
    if (!sof.rewind()) {
      return Error::handle(CLASS_NAME, L"load", Error::ERR_SEEK, FCLIB_UNIT, __LINE__,
                           Error::WARNING);
    }
    size = sof.getObjectSize();
  }
  if (size <= 0) {
    return Error::handle(CLASS_NAME, L"load", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }

  // Positions within the object are counted from 0; the file position at which it starts is kept
  // as base_position_d.
  startLoad(sof.tell(), size);
  Chunk chunk;
  chunk.statement_start = saveMachine();
  int32_t done = 0;  // characters read from the object
  // The leading characters of bytes are the unfinished statement carried over from the last chunk.
  // Reading stops when the size is reached, or when the carried text alone fills a chunk.
  while (done < size && chunk.carried < LOAD_CHUNK) {
    const int32_t n = std::min(LOAD_CHUNK - chunk.carried, size - done);
    if (sof.read(chunk.bytes + chunk.carried, 1, n) != n) {
      return Error::handle(CLASS_NAME, L"load", Error::ERR_READ, FCLIB_UNIT, __LINE__,
                           Error::WARNING);
    }
    done += n;
    // The chunk's first character lies at done - carried - n. After reading n = 100 behind 20
    // carried characters, with done = 200, that is position 80. Once passed_over is set, the
    // remaining chunks are read but not parsed.
    if (!chunk.passed_over && !indexChunk(chunk, done - chunk.carried - n, chunk.carried + n)) {
      return false;
    }
  }
  return finishLoad(done, size);
}

void SofParser::startLoad(int32_t base, int32_t size) {
  base_position_d = base;
  full_size_d = size;
  state_d = NO_GPI;
  indexing_d = true;
  outer_brace_d = false;
  statement_term_d = -1;
  block_count_d = 0;
  single_entry_d = false;
  // In implicit mode, the parameter and assignment position set before the load are kept.
  if (!implicit_param_d) {
    param_d = -1;
    statement_asgn_d = -1;
  }
  // A stale element start or count from an earlier read must not leak into
  // the first statement.
  statement_last_token_d = -1;
  token_count_d = 0;
  clearOutputState();
}

// Widens the bytes to wide characters and parses statement after statement, indexing each complete
// one. The machine state is saved at every statement start, so an unfinished tail can be parsed
// again.
bool SofParser::indexChunk(Chunk& chunk, int32_t pos0, int32_t len) {
  for (int32_t k = 0; k < len; k++) chunk.chars[k] = chunk.bytes[k];
  chunk.chars[len] = L'\0';
  chunk.carried = 0;
  if (debug_level_d >= Integral::ALL) SysString(chunk.chars).debug(L"buffer string");

  int32_t start = 0;  // first unparsed character; a statement begins here
  while (true) {
    int32_t out_len = 0;
    const bool ended = preParse(out_len, chunk.chars + start, len - start, pos0 + start);
    const int32_t consumed = consumed_d;
    if (!ended) break;
    if (debug_level_d > Integral::BRIEF) {
      const std::wstring parsed(chunk.chars + start, chunk.chars + start + out_len);
      SysString(parsed.c_str()).debug(L"this was parsed");
    }
    // A statement that ended without naming a parameter marks this chunk and all later ones as not
    // to be parsed.
    if (param_d == -1) {
      chunk.passed_over = true;
      return true;
    }
    if (!indexStatement()) return false;
    start += consumed;
    chunk.statement_start = saveMachine();
    if (start >= len) return true;
    if (debug_level_d >= Integral::ALL) {
      SysString(chunk.chars + start).debug(L"remaining buffer string");
    }
  }

  // An assignment that was seen but produced no parameter means the name could not be added.
  if (statement_asgn_d != -1 && param_d == -1) {
    return Error::handle(CLASS_NAME, L"load", SofSymbolTable::ERR, FCLIB_UNIT, __LINE__,
                         Error::WARNING);
  }
  // A stop that did not end a statement is a failed parse; the rest of the object is not indexed.
  if (stopped_d) {
    chunk.passed_over = true;
  } else if (param_d == -1) {
    // The statement has not reached its assignment: parse it again from its
    // start with the next chunk behind it.
    chunk.carried = len - start;
    std::memmove(chunk.bytes, chunk.bytes + start, chunk.carried);
    restoreMachine(chunk.statement_start);
  }
  return true;
}

// Files the whole statement as element 0, from the assignment position through the terminator. For
// "x = a,b;" that is start 3 and length 7 - 3 + 1 = 5. Afterwards the statement fields are reset
// for the next one.
bool SofParser::indexStatement() {
  if (!index_d.add(param_d, 0, statement_asgn_d, statement_term_d - statement_asgn_d + 1)) {
    return Error::handle(CLASS_NAME, L"load", SofList::ERR, FCLIB_UNIT, __LINE__, Error::WARNING);
  }
  statement_asgn_d = statement_term_d = -1;
  token_count_d = 0;
  param_d = -1;
  state_d = NO_GPI;
  return true;
}

// The used flags are replaced by a larger, all-false array whenever the table holds more names;
// they are never shrunk. Earlier flags are lost when this happens.
bool SofParser::finishLoad(int32_t done, int32_t size) {
  const int32_t names = numNames();
  if (used_size_d < names) {
    used_d = std::make_unique<bool[]>(static_cast<size_t>(names));
    used_size_d = names;
  }
  if (debug_level_d > Integral::BRIEF) debug(L"after loading");
  // A statement that fills a whole chunk (a name or comment of more than
  // LOAD_CHUNK characters) stops the loading: the rest is not indexed.
  if (done < size) {
    return Error::handle(CLASS_NAME, L"load", ERR_STMT, FCLIB_UNIT, __LINE__, Error::WARNING);
  }
  return true;
}

// Returns the value text of one entry, read from the object's current position. A length of -1
// takes the size recorded by the last load.
bool SofParser::read(SysString& text, Sof& sof, int32_t length) {
  if (sof.isBinary()) {
    return Error::handle(CLASS_NAME, L"read", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  if (length == -1) length = full_size_d;

  if (debug_level_d > Integral::BRIEF) {
    const int32_t pos = sof.tell();
    SysString line(L"reading from ");
    line.concat(numText(pos));
    line.concat(L" to ");
    line.concat(numText(pos + length));
    Console::put(line);
  }

  // A length below 1 is the object file's to refuse.
  unsigned char none[1];
  std::unique_ptr<unsigned char[]> bytes(length > 0 ? new (std::nothrow) unsigned char[length]
                                                    : nullptr);
  if (length > 0 && bytes == nullptr) {
    Error::handle(CLASS_NAME, L"read", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
    return false;
  }
  // With a length below 1, the call still goes to the object file, reading into a one-byte dummy,
  // and is then always reported as a read error.
  const int32_t got = sof.read(length > 0 ? bytes.get() : none, 1, length);
  if (length <= 0 || got != length) {
    return Error::handle(CLASS_NAME, L"read", Error::ERR_READ, FCLIB_UNIT, __LINE__,
                         Error::WARNING);
  }
  std::unique_ptr<wchar_t[]> chars(new wchar_t[static_cast<size_t>(length) + 1]);
  for (int32_t k = 0; k < length; k++) chars[k] = bytes[k];
  chars[length] = L'\0';
  if (debug_level_d > Integral::NONE) SysString(chars.get()).debug(L"reading this string");

  state_d = NO_GPI;
  // Setting statement_asgn_d to 1 makes any assignment character in the text stop the parse, and
  // lets implicit values pass inValue's check. With indexing off, no elements are filed.
  statement_asgn_d = 1;
  indexing_d = false;
  block_count_d = 0;
  token_count_d = 0;
  clearOutputState();
  int32_t out_len = 0;
  // The parse succeeds if it ends a statement, or if in single-entry mode it reaches the end of
  // text inside one.
  if (!preParse(out_len, chars.get(), length, 0)) {
    return Error::handle(CLASS_NAME, L"read", ERR_RVAL, FCLIB_UNIT, __LINE__, Error::WARNING);
  }
  chars[out_len] = L'\0';
  text.assign(chars.get());
  state_d = NO_GPI;
  statement_asgn_d = statement_term_d = -1;
  if (debug_level_d > Integral::NONE) text.debug(L"after read, parsed this string");
  if (text.length() != out_len) {
    return Error::handle(CLASS_NAME, L"read", ERR_RVAL, FCLIB_UNIT, __LINE__, Error::WARNING);
  }

  // Outside single-entry mode, one trailing delimiter or terminator is cut from outputs of two or
  // more characters, so "a,b;" is returned as "a,b".
  if (!single_entry_d && out_len >= 2) {
    const wchar_t last = chars[out_len - 1];
    if (last == delimiter_char_d || last == terminator_char_d) {
      chars[out_len - 1] = L'\0';
      text.assign(chars.get());
    }
  }
  if (debug_level_d > Integral::NONE) text.debug(L"returning this string");
  return true;
}
