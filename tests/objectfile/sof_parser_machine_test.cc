// SofParser: the state machine over plain buffers (no object file).
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Error.h"
#include "Sof.h"
#include "SofParser.h"
#include "sof_parser_support.h"

namespace {

using namespace sof_parser_test;

// One index entry of a parameter; equality compares all three fields, so whole lists can be
// checked with EXPECT_EQ.
struct Entry {
  int32_t tag;
  int32_t position;
  int32_t size;
  bool operator==(const Entry& o) const {
    return tag == o.tag && position == o.position && size == o.size;
  }
};

// Lets gtest print an Entry when a list comparison fails.
std::ostream& operator<<(std::ostream& os, const Entry& e) {
  return os << "(" << e.tag << ", pos " << e.position << ", size " << e.size << ")";
}

// Every entry of a parameter, by ascending tag.
std::vector<Entry> entriesOf(SofParser& parser, const wchar_t* name) {
  std::vector<Entry> out;
  // A negative index means the name never entered the symbol table, so the list stays empty.
  const int32_t index = parser.table_d.getIndex(SysString(name));
  if (index < 0) return out;
  // Tags come in ascending order from first/next until Sof::NO_TAG. find must select each entry
  // before getPosition and getSize read it.
  for (int32_t tag = parser.index_d.first(index); tag != Sof::NO_TAG;
       tag = parser.index_d.next(index, tag)) {
    parser.index_d.find(index, tag);
    out.push_back({tag, parser.index_d.getPosition(), parser.index_d.getSize()});
  }
  return out;
}

// One call of the machine over `text` from `from`, the buffer's first
// character at position base + from.
struct Call {
  bool result;
  int32_t out_len;
  std::wstring output;  // the first out_len characters of the buffer
};

Call runOnce(SofParser& parser, const std::wstring& text, size_t from = 0, int32_t base = 0) {
  // Only the text from `from` on is handed over, so the machine sees the buffer start as if a
  // fresh chunk began there.
  std::vector<wchar_t> buf(text.begin() + from, text.end());
  buf.push_back(L'\0');
  // -7 is a marker that lets a test tell whether preParse wrote out_len at all;
  // StrayTerminatorBetweenStatementsStops relies on it.
  int32_t out_len = -7;
  // The length leaves out the appended NUL. The base is the absolute position of buf[0], so
  // reported positions count from the start of the whole text; for example, from = 6 gives base 6.
  const bool result = parser.preParse(out_len, buf.data(), static_cast<int32_t>(buf.size() - 1),
                                      base + static_cast<int32_t>(from));
  Call call{result, out_len, L""};
  // preParse writes its normalised output over the start of buf. The output is copied only after a
  // successful call with a nonnegative length.
  if (result && out_len >= 0) call.output.assign(buf.data(), buf.data() + out_len);
  return call;
}

// A parser set up as the loader sets it before its first chunk.
void startIndexing(SofParser& parser) {
  // Indexing mode makes the machine file element entries in index_d, and NO_GPI is the state
  // between statements.
  parser.indexing_d = true;
  parser.state_d = SofParser::NO_GPI;
}

// One statement through the machine: its normalised output, the position of
// the character that ended it, and its element entries (the whole-value entry
// is the loader's).
struct StatementCase {
  const wchar_t* text;
  bool implicit;
  bool nested;
  const wchar_t* output;
  // Position of the character that ended the statement, counted in the original text.
  int32_t term;
  // Element entries only, from tag 1 up; tag 0 is filed by afterStatement.
  std::vector<Entry> elements;
};

// Nested rows drop the outer braces from the output and end at the closing brace. For example,
// "{1, 2}" has term 5, and element 2 runs from 3 for 2 characters up to that brace.
const StatementCase kStatements[] = {
    // element 1 is "  1 " (7..10), element 2 "  2 " (12..15)
    {L"  a   =  1 ,  2 ;", false, false, L"a = 1 , 2;", 16, {{1, 7, 4}, {2, 12, 4}}},
    {L"a = \"x; y\";", false, false, L"a = x; y;", 10, {{1, 3, 7}}},
    {L"a = {1, {2, 3}}, 4;", false, false, L"a = {1, {2, 3}}, 4;", 18, {{1, 3, 12}, {2, 16, 2}}},
    {L"a = {  x\n\t y  # c\n } ;", false, false, L"a = { x y};", 21, {{1, 3, 18}}},
    {L"a = 1 # one\n, 2;", false, false, L"a = 1 , 2;", 15, {{1, 3, 9}, {2, 13, 2}}},
    {L"a = x\\;y\\, z;", false, false, L"a = x;y, z;", 12, {{1, 3, 9}}},
    {L"a=,;", false, false, L"a=,;", 3, {{1, 2, 0}, {2, 3, 0}}},
    {L"7;", true, false, L"7;", 1, {{1, 0, 1}}},
    {L"{1, 2}", true, true, L"1, 2", 5, {{1, 1, 1}, {2, 3, 2}}},
    {L"{ 1,2 }", true, true, L"1,2", 6, {{1, 2, 1}, {2, 4, 1}}},
};

TEST(SofParserMachine, OneStatementOutputsAndElements) {
  for (const StatementCase& c : kStatements) {
    // The trace shows the text's length, since wide text does not stream into a gtest message.
    SCOPED_TRACE(::testing::Message() << "text " << static_cast<int>(wcslen(c.text)));
    SofParser parser;
    startIndexing(parser);
    // Implicit rows have no name, so their elements are filed under SofParser::IMPLICIT_PARAM.
    if (c.implicit) parser.setImplicitParam();
    parser.setNest(c.nested);
    const Call call = runOnce(parser, c.text);
    ASSERT_TRUE(call.result);
    EXPECT_EQ(call.output, c.output);
    EXPECT_EQ(call.out_len, static_cast<int32_t>(wcslen(c.output)));
    EXPECT_EQ(parser.statement_term_d, c.term);
    EXPECT_EQ(entriesOf(parser, c.implicit ? SofParser::IMPLICIT_PARAM.getValue() : L"a"),
              c.elements);
    // After the closing brace of a nested value, the machine has cleared both the implicit flag
    // and the outer-brace flag.
    if (c.nested) {
      EXPECT_FALSE(parser.implicit_param_d);
      EXPECT_FALSE(parser.outer_brace_d);
    }
  }
}

// The warnings of a name holding an escaped "=".
const std::string REFUSED_NAME =
    errorLine("sofp_03", "SofParser", "assignName", 10200, "SofSymbolTable class general error") +
    errorLine("sofp_03", "SofParser", "preParse", 10304, "Error parsing lvalue");

// A text run through the machine statement by statement, as the loader does
// in a single buffer: one line per call ("true <output>" or "false"), then
// every index entry as "name.tag position size". Reports come first where
// the machine makes them.
std::string transcript(const std::wstring& text, bool implicit, bool nested) {
  // Same set-up as the single-call tests; each loop round hands the machine the rest of the text
  // after the previous terminator.
  SofParser parser;
  startIndexing(parser);
  if (implicit) parser.setImplicitParam();
  parser.setNest(nested);
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    const Call call = runOnce(parser, text, start);
    // A refused call ends the transcript, but entries already filed are still listed below it.
    if (!call.result) {
      out += "false\n";
      break;
    }
    out += "true " + std::string(call.output.begin(), call.output.end()) + "\n";
    // A statement that named no parameter has nothing to file, so the run stops here, as
    // indexOneBuffer does.
    if (parser.param_d == -1) break;
    // The next call starts just past the terminator. afterStatement then files tag 0 and clears
    // the statement's members.
    start = static_cast<size_t>(parser.statement_term_d) + 1;
    afterStatement(parser);
  }
  for (const Key& key : allEntries(parser)) {
    const std::wstring& name = std::get<0>(key);
    out += std::string(name.begin(), name.end()) + "." + std::to_string(std::get<1>(key)) + " " +
           std::to_string(std::get<2>(key)) + " " + std::to_string(std::get<3>(key)) + "\n";
  }
  return out;
}

// Statements of every kind and where their values and elements lie:
// positions count from 0; a whole value (tag 0) starts after "=" and runs
// through the terminator; element k starts after the (k-1)-th delimiter and
// runs up to the next delimiter or the terminator.
TEST(SofParserMachine, StatementsGiveTheirValuesAndElements) {
  struct Row {
    const wchar_t* text;
    bool implicit;
    bool nested;
    std::string expected;  // the whole transcript
  };
  // Whole values run from statement_asgn_d through the terminator. In "a = ;" the "=" is at 2, so
  // asgn is 3, term is 4 and the size is 4 - 3 + 1 = 2.
  const Row rows[] = {
      {L"  a   =  1 ,  2 ;", false, false, "true a = 1 , 2;\na.0 7 10\na.1 7 4\na.2 12 4\n"},
      {L"a = \"x; y\";", false, false, "true a = x; y;\na.0 3 8\na.1 3 7\n"},
      {L"a = {1, {2, 3}}, 4;", false, false,
       "true a = {1, {2, 3}}, 4;\na.0 3 16\na.1 3 12\na.2 16 2\n"},
      {L"a = 1; # note\nb = 2;", false, false,
       "true a = 1;\ntrue b = 2;\na.0 3 3\na.1 3 2\nb.0 17 3\nb.1 17 2\n"},
      {L"a\\=b = 1;", false, false, REFUSED_NAME + "false\n"},
      {L"a = b = 1;", false, false, "false\n"},
      {L"a = 1;;", false, false, "true a = 1;\nfalse\na.0 3 3\na.1 3 2\n"},
      {L"7;", true, false,
       "true 7;\n__SOF_PARSER_IMPLICIT_PARAM.0 0 2\n"
       "__SOF_PARSER_IMPLICIT_PARAM.1 0 1\n"},
      {L"{1, 2}", true, true,
       "true 1, 2\n__SOF_PARSER_IMPLICIT_PARAM.0 1 5\n"
       "__SOF_PARSER_IMPLICIT_PARAM.1 1 1\n"
       "__SOF_PARSER_IMPLICIT_PARAM.2 3 2\n"},
      {L"a = ;", false, false, "true a =;\na.0 3 2\n"},
  };
  for (const Row& row : rows) {
    // Each row runs in a child, so the reports printed for refused names are captured together
    // with the transcript.
    ChildResult r = runInChild([&row] {
      const std::string t = transcript(row.text, row.implicit, row.nested);
      fputs(t.c_str(), stdout);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(printsExactly(r.out, row.expected))
        << std::string(row.text, row.text + wcslen(row.text));
  }
}

TEST(SofParserMachine, CommentBetweenStatementsLeavesNothing) {
  SofParser parser;
  startIndexing(parser);
  const std::wstring text = L"a = 1; # note\nb = 2;";
  const Call first = runOnce(parser, text);
  ASSERT_TRUE(first.result);
  EXPECT_EQ(first.output, L"a = 1;");
  EXPECT_EQ(parser.statement_term_d, 5);
  afterStatement(parser);
  // The second call starts at 6 on " # note\nb = 2;"; the comment and blanks before b produce no
  // output.
  const Call second = runOnce(parser, text, 6);
  ASSERT_TRUE(second.result);
  EXPECT_EQ(second.output, L"b = 2;");
  // Positions stay absolute: b's "=" is at 16 and its ";" at 19, which gives b.0 = (17, 3).
  EXPECT_EQ(parser.statement_term_d, 19);
  afterStatement(parser);
  const std::vector<Entry> a = {{0, 3, 3}, {1, 3, 2}};
  const std::vector<Entry> b = {{0, 17, 3}, {1, 17, 2}};
  EXPECT_EQ(entriesOf(parser, L"a"), a);
  EXPECT_EQ(entriesOf(parser, L"b"), b);
}

TEST(SofParserMachine, EscapedAssignmentInNameIsRefused) {
  ChildResult r = runInChild([] {
    SofParser parser;
    startIndexing(parser);
    // Reports print to standard output, so the run happens in a child and both outputs are matched
    // as one text.
    const Call call = runOnce(parser, L"a\\=b = 1;");
    printf("result=%d param=%d\n", call.result ? 1 : 0, parser.param_d);
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(printsExactly(r.out, REFUSED_NAME + "result=0 param=-1\n"));
}

TEST(SofParserMachine, SecondAssignmentStops) {
  SofParser parser;
  startIndexing(parser);
  // The second "=" fails the call after a's name was already assigned. statement_term_d stays -1
  // because no terminator was reached.
  const Call call = runOnce(parser, L"a = b = 1;");
  EXPECT_FALSE(call.result);
  EXPECT_EQ(parser.param_d, parser.table_d.getIndex(SysString(L"a")));
  EXPECT_EQ(parser.statement_term_d, -1);
}

TEST(SofParserMachine, StrayTerminatorBetweenStatementsStops) {
  SofParser parser;
  startIndexing(parser);
  const std::wstring text = L"a = 1;;";
  ASSERT_TRUE(runOnce(parser, text).result);
  afterStatement(parser);
  // The lone ";" at 6 has nothing before its terminator and is refused.
  const Call second = runOnce(parser, text, 6);
  EXPECT_FALSE(second.result);
  EXPECT_EQ(second.out_len, -7);  // untouched
}

TEST(SofParserMachine, NestedObjectWrapperStopEndsText) {
  SofParser parser;
  startIndexing(parser);
  parser.setNest();
  const std::wstring text = L"{ x = 1; }";
  // The first call reads "x = 1;" and records the opening brace in outer_brace_d.
  ASSERT_TRUE(runOnce(parser, text).result);
  EXPECT_TRUE(parser.outer_brace_d);
  afterStatement(parser);
  // From 8 only " }" remains. The closing brace ends the text with empty output and no parameter.
  const Call end = runOnce(parser, text, 8);
  EXPECT_TRUE(end.result);
  EXPECT_EQ(end.out_len, 0);
  EXPECT_EQ(parser.param_d, -1);
}

TEST(SofParserMachine, EmptyValueHasNoElement) {
  // Blanks or a comment between "=" and ";" all normalise to "a =;" and file no element. In each
  // form statement_asgn_d is 3, just past the "=" at 2.
  for (const wchar_t* text : {L"a = ;", L"a =;", L"a = # c\n ;"}) {
    SofParser parser;
    startIndexing(parser);
    const Call call = runOnce(parser, text);
    ASSERT_TRUE(call.result) << text;
    EXPECT_EQ(call.output, L"a =;") << text;
    EXPECT_TRUE(entriesOf(parser, L"a").empty()) << text;
    EXPECT_EQ(parser.statement_asgn_d, 3) << text;
  }
}

TEST(SofParserMachine, StatementWithoutAssignmentEndsWithoutParameter) {
  SofParser parser;
  startIndexing(parser);
  // Without "=" the statement reaches its terminator with no name assigned, so nothing enters the
  // table.
  const Call call = runOnce(parser, L"b, c;");
  ASSERT_TRUE(call.result);
  EXPECT_EQ(parser.param_d, -1);
  EXPECT_EQ(parser.table_d.getNumSymbols(), 0);
}

TEST(SofParserMachine, SingleEntryEndsAtBufferEnd) {
  // With single_entry_d and statement_asgn_d already set, the machine reads one value with no
  // terminator. Leading blanks go, the trailing blank stays, and the buffer end closes the value.
  SofParser parser;
  parser.single_entry_d = true;
  parser.statement_asgn_d = 1;
  const Call call = runOnce(parser, L"   2 ");
  ASSERT_TRUE(call.result);
  EXPECT_EQ(call.output, L"2 ");
  SofParser between;
  between.single_entry_d = true;
  // With only single_entry_d set, a buffer of blanks alone is refused.
  EXPECT_FALSE(runOnce(between, L"   ").result);
}

TEST(SofParserMachine, ValueReadRefusesAssignment) {
  SofParser parser;
  // Setting statement_asgn_d starts the call inside a value, where an assignment character fails
  // the call.
  parser.statement_asgn_d = 1;
  EXPECT_FALSE(runOnce(parser, L"x = 1;").result);
}

TEST(SofParserMachine, OwnCharactersReplaceTheDefaults) {
  // The six characters are, in order: terminator, assignment, comment, block start, block stop and
  // delimiter, matching what the copy and debug tests show.
  SofParser parser(L'!', L':', L'%', L'(', L')', L'|');
  startIndexing(parser);
  const Call call = runOnce(parser, L"k : (1| 2)| 3 % c\n !");
  ASSERT_TRUE(call.result);
  EXPECT_EQ(call.output, L"k : (1| 2)| 3!");
  // Element spans cover comment text. Element 2 starts at 11, after "|" at 10, and runs 8
  // characters up to "!" at 19, even though the output drops "% c".
  const std::vector<Entry> want = {{1, 3, 7}, {2, 11, 8}};
  EXPECT_EQ(entriesOf(parser, L"k"), want);
}

TEST(SofParserMachine, ElementWindowLimitsTheOutput) {
  SofParser parser;
  // As in ValueReadRefusesAssignment, setting statement_asgn_d starts the call inside a value.
  parser.statement_asgn_d = 1;
  parser.token_min_d = 1;
  parser.token_max_d = 2;
  const Call call = runOnce(parser, L"1, 2, 3;");
  ASSERT_TRUE(call.result);
  // the delimiter closing element 0 is still element 0's; the terminator
  // is always appended
  EXPECT_EQ(call.output, L" 2,;");
}

TEST(SofParserMachine, ImplicitValueWithoutStartIsFatal) {
  ChildResult r = runInChild([] {
    SofParser parser;
    // The implicit flag is set and the state is GPI, but no value start was recorded, so the
    // machine ends fatally with 10305; the run therefore happens in a child.
    parser.implicit_param_d = true;
    parser.state_d = SofParser::GPI;
    int32_t out_len = 0;
    wchar_t buf[] = L"x";
    parser.preParse(out_len, buf, 1, 0);
  });
  EXPECT_TRUE(endsFatally(r,
                          "sofp_03:N: Error in SofParser::preParse [10305] Error "
                          "parsing rvalue\n" +
                              EXITING_TEXT));
}

TEST(SofParserMachine, AssignNameNeedsText) {
  ChildResult r = runInChild([] {
    SofParser parser;
    parser.assignName(L"x", 0);
  });
  EXPECT_TRUE(endsFatally(r,
                          "sofp_03:N: Error in SofParser::assignName [52] "
                          "Invalid argument\n" +
                              EXITING_TEXT));
}

TEST(SofParserMachine, AssignNameTrimsAndCountsReferences) {
  SofParser parser;
  // Blanks and tabs around the name are trimmed, and the first name gets index 0.
  ASSERT_TRUE(parser.assignName(L"  ab \t", 6));
  EXPECT_EQ(parser.param_d, 0);
  // Assigning the same name again adds a reference instead of a new symbol, so the count becomes
  // 2.
  ASSERT_TRUE(parser.assignName(L"ab", 2));
  EXPECT_EQ(parser.table_d.getRefCount(SysString(L"ab")), 2);
}

TEST(SofParserMachine, StateTexts) {
  const wchar_t* const texts[] = {L"no_gpi",    L"comment_op_no_gpi", L"literal_op",
                                  L"gpi",       L"quote_op",          L"literal_op_in_quote",
                                  L"gpi_lws",   L"comment_op_gpi",    L"terminal_trim_lws",
                                  L"block_gpi", L"block_gpi_lws"};
  SofParser parser;
  // States 0 to 10 each map to one text. 11 lies past the enumeration and is fatal, hence the
  // child.
  for (int32_t s = 0; s <= 10; s++) {
    SysString text;
    ASSERT_TRUE(parser.setString(text, static_cast<SofParser::STATE>(s)));
    EXPECT_STREQ(text.getValue(), texts[s]);
  }
  ChildResult r = runInChild([&] {
    SysString text;
    parser.setString(text, static_cast<SofParser::STATE>(11));
  });
  EXPECT_TRUE(endsFatally(r,
                          "sofp_00:N: Error in SofParser::setString [59] "
                          "Enumeration value out of range\n" +
                              EXITING_TEXT));
}

TEST(SofParserMachine, CopyTakesCharactersAndFlagsOnly) {
  SofParser parser(L'!', L':', L'%', L'(', L')', L'|');
  // used_d is an owned array of read flags, and used_size_d is its length.
  parser.used_d.reset(new bool[2]{true, false});
  parser.used_size_d = 2;
  parser.table_d.add(SysString(L"x"));
  parser.setNest();
  parser.setDebug(Integral::BRIEF);
  // The copy takes the six characters and the used flags, but not the symbol table, the nested
  // flag or the debug level.
  SofParser copy(parser);
  EXPECT_EQ(copy.terminator_char_d, L'!');
  EXPECT_EQ(copy.delimiter_char_d, L'|');
  ASSERT_EQ(copy.used_size_d, 2);
  EXPECT_TRUE(copy.used_d[0]);
  EXPECT_FALSE(copy.used_d[1]);
  EXPECT_EQ(copy.table_d.getNumSymbols(), 0);
  EXPECT_FALSE(copy.nested_d);
  EXPECT_EQ(copy.debug_level_d, Integral::NONE);
}

}  // namespace
