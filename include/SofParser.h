// SofParser: the parser of the parameter text inside a text object.
//
// A text object holds statements "name = value;" with comments, quoted text,
// escapes, comma-separated elements and brace blocks. preParse is a character
// state machine that compacts a buffer in place into normalised text and, while
// indexing, records where each value and each element begins and how long it
// is. load indexes a whole object in chunks, getEntry positions the object file
// at a value or a run of elements, read normalises one entry, checkParams tells
// whether every parameter was asked for. Binary object files pass through.
//
// Readers set the modes directly (debug level, implicit-parameter mode, nested
// mode) and count a parameter's elements on index_d, so those members are open.
#pragma once

#include <cstdint>
#include <memory>

#include "Error.h"
#include "Integral.h"
#include "SofList.h"
#include "SofSymbolTable.h"
#include "SysChar.h"
#include "SysString.h"

class Sof;

class SofParser {
 public:
  // The machine's states; only their texts are fixed.
  enum STATE : int32_t {
    NO_GPI = 0,
    COMMENT_OP_NO_GPI,
    LITERAL_OP,
    GPI,
    QUOTE_OP,
    LITERAL_OP_IN_QUOTE,
    GPI_LWS,
    COMMENT_OP_GPI,
    TERMINAL_TRIM_LWS,
    BLOCK_GPI,
    BLOCK_GPI_LWS
  };

  static const SysString CLASS_NAME;
  static const SysString IMPLICIT_PARAM;
  static const SysString STATE_NO_GPI;
  static const SysString STATE_COMMENT_OP_NO_GPI;
  static const SysString STATE_LITERAL_OP;
  static const SysString STATE_GPI;
  static const SysString STATE_QUOTE_OP;
  static const SysString STATE_LITERAL_OP_IN_QUOTE;
  static const SysString STATE_GPI_LWS;
  static const SysString STATE_COMMENT_OP_GPI;
  static const SysString STATE_TERMINAL_TRIM_LWS;
  static const SysString STATE_BLOCK_GPI;
  static const SysString STATE_BLOCK_GPI_LWS;
  static const SysString UNRECOGNIZED_MSG;
  static const SysString UNRECOGNIZED_SEP;

  static constexpr wchar_t DEF_TERMINATOR = L';';
  static constexpr wchar_t DEF_ASSIGNMENT = L'=';
  static constexpr wchar_t DEF_COMMENT = L'#';
  static constexpr wchar_t DEF_BLOCKSTART = L'{';
  static constexpr wchar_t DEF_BLOCKSTOP = L'}';
  static constexpr wchar_t DEF_DELIMITER = L',';
  static constexpr wchar_t QUOTE_CHAR = L'"';
  static constexpr wchar_t ESCAPE_CHAR = L'\\';
  static constexpr wchar_t NEWLINE_CHAR = L'\n';

  static constexpr int32_t DEF_TOKEN_MAX = 999999999;
  // The loader reads at most this many bytes per chunk, behind carried text.
  static constexpr int32_t LOAD_CHUNK = 1023;

  static constexpr int32_t ERR = 10300;
  static constexpr int32_t ERR_MEM = 10301;
  static constexpr int32_t ERR_EMPTY = 10302;
  static constexpr int32_t ERR_STMT = 10303;
  static constexpr int32_t ERR_LVAL = 10304;
  static constexpr int32_t ERR_RVAL = 10305;
  static constexpr int32_t ERR_OFFSET = 10306;

  // Failures are reports through Error::handle; a fatal one ends the run,
  // and the lines below say what a member gives when a warning returns.

  // ---- construction ----
  // A parser with the default special characters, or with these.
  SofParser();
  SofParser(SysChar terminator, SysChar assignment, SysChar comment, SysChar blockstart,
            SysChar blockstop, SysChar delimiter);
  // Copies the other parser's characters, modes, table and index.
  SofParser(const SofParser& other);
  SofParser& operator=(const SofParser&) = delete;
  ~SofParser();

  // ---- the state machine ----
  // Compacts `length` characters of `buffer` (at text position `base`) in
  // place into normalised text of `out_len` characters, indexing while
  // loading; true when a statement or the text ended, false when the buffer
  // ran out first or the machine stopped on a refused name or value.
  bool preParse(int32_t& out_len, wchar_t* buffer, int32_t length, int32_t base);
  // Enters the trimmed name of `length` characters as the current
  // parameter; false with a warning when the table refuses it.
  bool assignName(const wchar_t* text, int32_t length);
  // The text of a state; false after fatal 59 for a value out of range.
  bool setString(SysString& text, STATE state) const;

  // ---- loading, entries and values ----
  // Indexes `size` characters of the current text object (-1: all of it)
  // from the object's start; true at once for binary files. False with a
  // warning when the file is closed, a read falls short, the index or the
  // symbol table refuses a statement, or a statement fills a whole chunk.
  bool load(Sof& sof, int32_t size);
  // Positions the object file at the value (tag 0) or element `tag` of
  // `name` and gives its length; -1 with warning 10100 when absent.
  int32_t getEntry(Sof& sof, const SysString& name, int32_t tag);
  // Positions at element offset + 1 of `name` and gives the length of the
  // run of `count` elements; -1 with warning 10100 when absent, 0 when the
  // run starts past the last element.
  int32_t getEntry(Sof& sof, const SysString& name, int32_t offset, int32_t count);
  // Reads and normalises `length` characters (-1: the whole loaded text)
  // where the object file stands; false with a warning on a short read or a
  // refused value.
  bool read(SysString& text, Sof& sof, int32_t length);
  // One value of a text object, the sequence of every value reader: with
  // `param` false the value is the whole text (implicit-parameter mode);
  // `nested` sets nested mode. A negative size loads the whole object and
  // reads the entry of `pname` (IMPLICIT_PARAM without `param`); a size of 0
  // or more reads that many characters where the object file stands. With
  // `check_load` a failed load ends the read; otherwise the entry is looked
  // up whatever the load gave. False when the value could not be read.
  bool readValue(SysString& text, Sof& sof, const SysString& pname, int32_t size, bool param,
                 bool nested, bool check_load);
  // True when every parameter of the object was asked for; otherwise prints
  // "unrecognized symbol(s): " and the others, and gives false.
  bool checkParams(Sof& sof);
  // True when every parameter in the object is one of the `num` names.
  bool checkParams(const SysString* names, int32_t num);
  // Copies up to `num` parameter names in index order; how many.
  int32_t getParams(SysString* names, int32_t num);
  // Empties the table and the index for another object; the characters,
  // nested mode, the element window and the debug level stay. True.
  bool reset();

  // One console line per member, headed by `message`; true.
  bool debug(const wchar_t* message) const;
  // The memory the parser holds, in bytes.
  int32_t memSize() const;

  // ---- modes, set by the readers before loading ----
  // The trace level of this parser; true.
  bool setDebug(Integral::DEBUG level) {
    debug_level_d = level;
    return true;
  }
  // The whole text is the value of IMPLICIT_PARAM.
  bool setImplicitParam() {
    implicit_param_d = true;
    param_d = table_d.add(IMPLICIT_PARAM);
    statement_asgn_d = 0;
    return true;
  }
  // The text is an object wrapped in a block.
  bool setNest(bool nested = true) {
    nested_d = nested;
    return true;
  }

  // ---- members in declaration order ----
  SofSymbolTable table_d;
  SofList index_d;
  std::unique_ptr<bool[]> used_d;
  int32_t used_size_d;
  SysChar terminator_char_d;
  SysChar assignment_char_d;
  SysChar comment_char_d;
  SysChar blockstart_char_d;
  SysChar blockstop_char_d;
  SysChar delimiter_char_d;
  STATE state_d;
  int32_t param_d;
  int32_t block_count_d;
  int32_t token_count_d;
  int32_t token_min_d;
  int32_t token_max_d;
  int32_t statement_asgn_d;
  int32_t statement_term_d;
  int32_t statement_last_token_d;
  int32_t base_position_d;
  int32_t full_size_d;
  bool indexing_d;
  bool nested_d;
  bool single_entry_d;
  bool implicit_param_d;
  bool outer_brace_d;
  Integral::DEBUG debug_level_d;

 private:
  // What the machine knows of its output beyond the current buffer, so that a
  // statement split across chunks parses as it would in one buffer: the last
  // output character was a blank / the appended assignment character, and
  // whether the character before a trailing blank was the assignment.
  bool out_blank_d;
  bool out_asgn_d;
  bool out_asgn_before_blank_d;
  // Characters of its buffer that the last preParse call consumed, and
  // whether it stopped before the buffer's end was reached (a refusal can
  // fall on the last character).
  int32_t consumed_d;
  bool stopped_d;

  // The machine's members at the start of a statement, restored when the
  // loader carries an unfinished statement into the next chunk.
  struct Snapshot {
    STATE state;
    int32_t param, block_count, token_count, asgn, term, last_token;
    bool implicit_param, outer_brace, out_blank, out_asgn, out_asgn_before_blank;
  };
  Snapshot saveMachine() const;
  void restoreMachine(const Snapshot& s);
  // Clears the output memory at the start of a fresh text.
  void clearOutputState() { out_blank_d = out_asgn_d = out_asgn_before_blank_d = false; }

  // ---- the loader's steps ----
  // One chunk of the object's text: its bytes (a statement carried from the
  // last chunk at the front) and their characters, and where the loader is.
  struct Chunk {
    unsigned char bytes[LOAD_CHUNK + 1];
    wchar_t chars[LOAD_CHUNK + 1];
    int32_t carried = 0;  // characters at the front of `bytes` kept from the last chunk
    // Once the machine cannot take the text further, the rest is read
    // unparsed, as it would be passed over in a single buffer.
    bool passed_over = false;
    Snapshot statement_start;  // the machine where the current statement began
  };
  // Sets the machine to the start of an object of `size` characters at
  // `base`.
  void startLoad(int32_t base, int32_t size);
  // Indexes the statements of the chunk's first `len` bytes, which start at
  // character `pos0` of the object; false after a refused statement.
  bool indexChunk(Chunk& chunk, int32_t pos0, int32_t len);
  // Files the statement just ended in the index and clears it.
  bool indexStatement();
  // Makes room for the used flags; false when the text was not read to its
  // end (`done` of `size` characters).
  bool finishLoad(int32_t done, int32_t size);

  // ---- the state machine's steps ----
  // One preParse call: its buffer, where it writes (o) and reads (i), and the
  // special characters as plain wide characters.
  struct Pass {
    wchar_t* buf;
    int32_t length;
    int32_t& out_len;
    int32_t o = 0;  // output length; never passes the reading index
    int32_t i = 0;
    wchar_t term, asgn, comment, open, close, delim;
  };
  // A step goes on to the next character or stops preParse with its result.
  enum class Step : uint8_t { NEXT, STOP_FALSE, STOP_TRUE };
  // One member per state or group of states; p is the character's position
  // in the text.
  Step outsideStatement(Pass& r, wchar_t ch, int32_t p);  // NO_GPI
  void inComment(wchar_t ch);                             // COMMENT_OP_NO_GPI, COMMENT_OP_GPI
  void afterEscape(Pass& r, wchar_t ch, int32_t p);       // LITERAL_OP
  void inQuote(Pass& r, wchar_t ch, int32_t p);           // QUOTE_OP, LITERAL_OP_IN_QUOTE
  Step inValue(Pass& r, wchar_t ch, int32_t p);           // GPI
  Step afterBlank(Pass& r, wchar_t ch, int32_t p);        // GPI_LWS
  void inBlock(Pass& r, wchar_t ch);                      // BLOCK_GPI
  void afterBlankInBlock(Pass& r, wchar_t ch);            // BLOCK_GPI_LWS
  // The element counter lies in [token_min_d, token_max_d): output is kept.
  bool inWindow() const;
  // Appends ch; copy only inside the window.
  void put(Pass& r, wchar_t ch);
  void copy(Pass& r, wchar_t ch);
  // Appends one blank inside the window; false outside it.
  bool blank(Pass& r);
  // The trailing blank becomes ch; when that blank lies in an earlier buffer
  // ch is appended instead.
  void replaceBlank(Pass& r, wchar_t ch);
  // Ends the output with a 0 when room remains.
  void terminate(Pass& r);
  // Ends the call at the current character.
  Step stop(const Pass& r, bool result);
  Step endStatement(Pass& r, int32_t p);
  // A delimiter outside quotes and blocks closes the element before it.
  bool delimiter(int32_t p);
  // Inside the wrapper of a nested implicit value, where the wrapper's block
  // stop ends the text.
  bool inImplicitWrapper() const;
  Step endImplicitWrapper(Pass& r, int32_t p, int32_t element_length);
  void openBlock(Pass& r, wchar_t ch);
  // The terminator of a statement; `empty` when nothing but white space
  // stood after the assignment character.
  Step terminator(Pass& r, int32_t p, bool empty);
  // False when the machine must stop: a second assignment, or a name refused.
  bool assignment(Pass& r, int32_t p);
  // Files element `element` of the current parameter, starting at
  // statement_last_token_d.
  bool recordElement(int32_t element, int32_t length);
  void traceChar(wchar_t ch, wchar_t fixed, int32_t pos, int32_t out_len) const;
  // Position of a parameter's name in table_d; warning 10100 when absent or
  // without a used flag, -1.
  int32_t lookUpParam(const SysString& name);
  int32_t numNames() const;
  void init();
  static SysString numText(int32_t value);
};

inline const SysString SofParser::CLASS_NAME{L"SofParser"};
inline const SysString SofParser::IMPLICIT_PARAM{L"__SOF_PARSER_IMPLICIT_PARAM"};
inline const SysString SofParser::STATE_NO_GPI{L"no_gpi"};
inline const SysString SofParser::STATE_COMMENT_OP_NO_GPI{L"comment_op_no_gpi"};
inline const SysString SofParser::STATE_LITERAL_OP{L"literal_op"};
inline const SysString SofParser::STATE_GPI{L"gpi"};
inline const SysString SofParser::STATE_QUOTE_OP{L"quote_op"};
inline const SysString SofParser::STATE_LITERAL_OP_IN_QUOTE{L"literal_op_in_quote"};
inline const SysString SofParser::STATE_GPI_LWS{L"gpi_lws"};
inline const SysString SofParser::STATE_COMMENT_OP_GPI{L"comment_op_gpi"};
inline const SysString SofParser::STATE_TERMINAL_TRIM_LWS{L"terminal_trim_lws"};
inline const SysString SofParser::STATE_BLOCK_GPI{L"block_gpi"};
inline const SysString SofParser::STATE_BLOCK_GPI_LWS{L"block_gpi_lws"};
inline const SysString SofParser::UNRECOGNIZED_MSG{L"unrecognized symbol(s): "};
inline const SysString SofParser::UNRECOGNIZED_SEP{L", "};
