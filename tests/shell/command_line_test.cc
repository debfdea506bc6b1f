// CommandLine: the option table, parsing with unique prefixes, typed values
// and lists, the printers and the exit statuses of a wrong command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Byte.h"
#include "ChildProcess.h"
#include "CommandLine.h"
#include "CommandLineWords.h"
#include "Console.h"
#include "DebugLevel.h"
#include "Double.h"
#include "Filename.h"
#include "Float.h"
#include "Llong.h"
#include "Short.h"
#include "SingleLinkedList.h"
#include "TestHelpers.h"
#include "Ullong.h"
#include "Ulong.h"
#include "Ushort.h"

// Read access to the tables behind a command line.
class CommandLineProbe {
 public:
  // Joins the names table into one comma-separated string, so a whole table can be compared in one
  // EXPECT_EQ against text such as FLAGS + ",blanks".
  static std::string names(const CommandLine& cmdl) { return join(cmdl.param_names_d); }
  // Joins the type names the same way; an entry with no type shows as nothing between two commas,
  // as the assign-from-text test expects.
  static std::string types(const CommandLine& cmdl) { return join(cmdl.param_types_d); }
  // Gives the allocated size of the value table, not the number of options in it; the growth and
  // clear tests watch this number.
  static int32_t capacity(const CommandLine& cmdl) { return cmdl.param_capacity_d; }
  // Returns the stored pointer of entry i with no range check, so i must name a registered entry;
  // entries 0 to 3 are the four built-in flags, so a program's first option sits at 4.
  static void* variable(const CommandLine& cmdl, int32_t i) { return cmdl.param_ptrs_d[i]; }
  static bool echoFlag(const CommandLine& cmdl) { return cmdl.echo_cmdl_flag_d; }
  static bool anyFlag(const CommandLine& cmdl) {
    // True as soon as any of the four built-in flags is set; a new command line must answer false.
    return cmdl.help_flag_d || cmdl.usage_flag_d || cmdl.version_flag_d || cmdl.echo_cmdl_flag_d;
  }
  static void setUsage(CommandLine& cmdl, const std::string& text) {
    // Writes the usage text straight into the object, so the printer test can use a text of known
    // width without registering anything.
    cmdl.usage_text_d.assign(wide(text));
  }

 private:
  static std::string join(const Vector<String>& v) {
    std::string out;
    // Puts a comma only before the second and later items, so an empty vector gives "" and one
    // item gives that item alone.
    for (int32_t i = 0; i < v.length(); i++) out += (i > 0 ? "," : "") + narrow(v(i));
    return out;
  }
};

namespace {

// The built-in flag names in their table order; each new or cleared command line starts with
// exactly these, so expected tables are written as FLAGS plus the program's names.
const std::string FLAGS = "help,usage,version,echo_cmdl";

std::string argument(const CommandLine& cmdl, int32_t i) {
  // Starts as "none" because getArgument leaves the text untouched for an index it refuses, so an
  // out-of-range index shows as "none".
  String arg(L"none");
  cmdl.getArgument(arg, i);
  return narrow(arg);
}

// The report line of a code, its line number as N.
std::string report(const std::string& unit, const std::string& method, int32_t code,
                   const std::string& message) {
  // Fixes the class to "CommandLine", so each case names only the unit, method, code and message
  // it expects.
  return errorLine(unit, "CommandLine", method, code, message);
}

// The tool's command line: the four flags and "blanks".
struct Tool {
  CommandLine cmdl;
  Long blanks;
  // Registered after the flags with default 0, so blanks is entry 4 and reads 0 whenever the words
  // do not set it.
  Tool() { cmdl.addOptionParam(blanks, String(L"blanks"), 0); }
};

// Runs the tool's parse of the words in a child and gives its output and
// status; the child prints "parsed <result> blanks=<n> args=<a,b>" when the
// parse returns.
ChildResult runTool(const std::vector<std::string>& words, bool test_mode = false) {
  // The parse runs in a child because a wrong word, -help, -usage or -version can end the process;
  // the parent then checks the child's output and exit status.
  return runInChild([&] {
    // test_mode_d is static, so it is set inside the child and the parent's later tests never see
    // the change.
    CommandLine::test_mode_d = test_mode;
    Tool tool;
    // parseWords hands the words over as the argument list; ok prints as 1 or 0 in the result
    // line.
    bool ok = parseWords(tool.cmdl, words);
    std::string args;
    // Collects every argument the parse kept, comma-separated, so "args=" with nothing after it
    // means none.
    for (int32_t i = 0; i < tool.cmdl.numArguments(); i++) {
      args += (i > 0 ? "," : "") + argument(tool.cmdl, i);
    }
    printf("parsed %d blanks=%d args=%s\n", ok, static_cast<int>(static_cast<int32_t>(tool.blanks)),
           args.c_str());
  });
}

// A fresh command line must hold exactly the four Boolean flags, a value table of 100 slots, no
// arguments and no flag set.
TEST(CommandLineTable, ANewCommandLineHasTheFourFlags) {
  CommandLine cmdl;
  EXPECT_EQ(CommandLineProbe::names(cmdl), FLAGS);
  EXPECT_EQ(CommandLineProbe::types(cmdl), "Boolean,Boolean,Boolean,Boolean");
  EXPECT_EQ(CommandLineProbe::capacity(cmdl), 100);
  EXPECT_EQ(cmdl.numArguments(), 0);
  EXPECT_FALSE(CommandLineProbe::anyFlag(cmdl));
  EXPECT_EQ(narrow(CommandLine::name()), "CommandLine");
}

TEST(CommandLineTable, TheTypedLongFormStoresItsDefault) {
  CommandLine cmdl;
  Long blanks(9);
  // The default 4 is written into the variable at registration, replacing the 9 it was built with.
  EXPECT_TRUE(cmdl.addOptionParam(blanks, String(L"blanks"), 4));
  EXPECT_EQ(static_cast<int32_t>(blanks), 4);
  EXPECT_EQ(CommandLineProbe::names(cmdl), FLAGS + ",blanks");
  EXPECT_EQ(CommandLineProbe::types(cmdl), "Boolean,Boolean,Boolean,Boolean,Long");
  // The table stores the address of the program's own variable, so a later parse writes straight
  // into blanks.
  EXPECT_EQ(CommandLineProbe::variable(cmdl, 4), &blanks);
}

TEST(CommandLineTable, GetArgumentOutsideTheArgumentsLeavesTheText) {
  CommandLine cmdl;
  ASSERT_TRUE(parseWords(cmdl, {"prog", "a", "b"}));
  EXPECT_EQ(cmdl.numArguments(), 2);
  EXPECT_EQ(argument(cmdl, 0), "a");
  EXPECT_EQ(argument(cmdl, 1), "b");
  String arg(L"kept");
  // Both -1 and 2 lie outside the two arguments, so both calls return false and arg keeps "kept".
  EXPECT_FALSE(cmdl.getArgument(arg, -1));
  EXPECT_FALSE(cmdl.getArgument(arg, 2));
  EXPECT_EQ(narrow(arg), "kept");
}

// Worked numbers: the four flags plus options 0 to 94 fill 99 of the 100 slots; adding option 95
// makes the 100th entry, and the capacity jumps to 1124, that is 1024 more.
TEST(CommandLineTable, TheValueTableGrowsOnceAtTheHundredthOption) {
  CommandLine cmdl;
  std::vector<Long> values(96);
  for (int32_t i = 0; i < 96; i++) {
    cmdl.addOptionParam(values[i], String(wide("opt" + std::to_string(i)).getValue()), i);
    EXPECT_EQ(CommandLineProbe::capacity(cmdl), i < 95 ? 100 : 1124) << i;
  }
  // After the growth every stored pointer must still lead to its own variable, from option 0 at
  // entry 4 to option 95 at entry 99.
  for (int32_t i = 0; i < 96; i++) EXPECT_EQ(CommandLineProbe::variable(cmdl, 4 + i), &values[i]);
  ASSERT_TRUE(parseWords(cmdl, {"prog", "-opt0", "7", "-opt95", "8"}));
  EXPECT_EQ(static_cast<int32_t>(values[0]), 7);
  EXPECT_EQ(static_cast<int32_t>(values[95]), 8);
}

TEST(CommandLineTable, ClearLeavesTheFourFlags) {
  struct Case {
    Integral::CMODE mode;
    int32_t capacity;
  };
  // RETAIN and RESET are expected to keep the 100-slot table, while RELEASE and FREE leave 1024
  // slots; all four modes drop the program's options and arguments.
  const Case cases[] = {{Integral::RETAIN, 100},
                        {Integral::RESET, 100},
                        {Integral::RELEASE, 1024},
                        {Integral::FREE, 1024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    CommandLine cmdl;
    Long blanks;
    cmdl.addOptionParam(blanks, String(L"blanks"), 0);
    // The parse first fills an argument and the option's value, so clear has both to remove.
    ASSERT_TRUE(parseWords(cmdl, {"prog", "in.txt", "-blanks", "2"}));
    EXPECT_TRUE(cmdl.clear(c.mode));
    EXPECT_EQ(CommandLineProbe::names(cmdl), FLAGS);
    EXPECT_EQ(CommandLineProbe::types(cmdl), "Boolean,Boolean,Boolean,Boolean");
    EXPECT_EQ(cmdl.numArguments(), 0);
    EXPECT_EQ(CommandLineProbe::capacity(cmdl), c.capacity);
    // The cleared command line parses again, the old option gone.
    ASSERT_TRUE(parseWords(cmdl, {"prog", "x"}));
    EXPECT_EQ(argument(cmdl, 0), "x");
  }
}

TEST(CommandLineTable, AssignFromTextReplacesTheNamesAlone) {
  CommandLine cmdl;
  // The text is split at runs of spaces into six names; the type table keeps its four old entries
  // and gets empty ones for the two extra names, and the second assign with two names shrinks both
  // tables to two.
  EXPECT_TRUE(cmdl.assign(String(L"a  bb c d e f")));
  EXPECT_EQ(CommandLineProbe::names(cmdl), "a,bb,c,d,e,f");
  EXPECT_EQ(CommandLineProbe::types(cmdl), "Boolean,Boolean,Boolean,Boolean,,");
  EXPECT_TRUE(cmdl.assign(String(L"x y")));
  EXPECT_EQ(CommandLineProbe::types(cmdl), "Boolean,Boolean");
}

TEST(CommandLineTable, ACopyWritesTheProgramsVariablesAndItsOwnFlags) {
  // The source lives on the heap so it can be destroyed while its copy is still in use.
  auto source = std::make_unique<CommandLine>();
  Long blanks;
  source->addOptionParam(blanks, String(L"blanks"), 1);
  CommandLine copy(*source);
  EXPECT_EQ(CommandLineProbe::names(copy), FLAGS + ",blanks");
  // The copy holds the same pointer as its source, so parsing through the copy writes into the
  // program's blanks.
  EXPECT_EQ(CommandLineProbe::variable(copy, 4), &blanks);
  ChildResult r = runInChild([&] {
    // The echo line spells the prefix -b out as -blanks; the echo flag is set in the copy alone,
    // so the printed flags are 1 for the copy and 0 for the source.
    parseWords(copy, {"prog", "-b", "5", "-echo_cmdl"});
    printf("%d %d %d\n", static_cast<int32_t>(blanks), CommandLineProbe::echoFlag(copy),
           CommandLineProbe::echoFlag(*source));
    // The copy outlives its source.
    source.reset();
    // A copy made after the source is gone still carries the set echo flag, printed as 1.
    CommandLine again(copy);
    printf("%d\n", CommandLineProbe::echoFlag(again));
  });
  EXPECT_EQ(r.out, "Running: prog -blanks 5 -echo_cmdl\n5 1 0\n1\n");
}

TEST(CommandLineTable, AnOptionRegisteredTwiceIsFatal) {
  ChildResult r = runInChild([] {
    Tool tool;
    Long again;
    // The second registration under "blanks" ends the child; before the report it dumps the name
    // and the class name, which the expected text lists first.
    tool.cmdl.addOptionParam(again, String(L"blanks"), 0);
  });
  EXPECT_TRUE(endsFatally(
      r,
      "<String::this parameter> value_d = (6 >= 6) \"blanks\"\n"
      "<String::this class name> value_d = (4 >= 4) \"Long\"\n" +
          report("cmdl_05", "addOptionParam", 45004, "Programmer specified option multiple times") +
          EXITING_TEXT));
}

TEST(CommandLineParse, ArgumentsOptionsAndTheEcho) {
  // The echo prints the full option name for "-b" and comes before the tool's own line; "in.txt"
  // is the only argument.
  ChildResult r = runTool({"prog", "-b", "3", "in.txt", "-echo_cmdl"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Running: prog -blanks 3 in.txt -echo_cmdl\nparsed 1 blanks=3 args=in.txt\n");
}

TEST(CommandLineParse, PrefixesNameTheirOptions) {
  struct Case {
    std::vector<std::string> words;
    std::string out;
  };
  // "-e" is a unique prefix because only echo_cmdl starts with "e"; "-ech" after a full "-blanks
  // 12" resolves the same way; an empty word stays an argument, giving "a,,b"; a lone program name
  // leaves no arguments.
  const Case cases[] = {
      {{"prog", "-e"}, "Running: prog -echo_cmdl\nparsed 1 blanks=0 args=\n"},
      {{"prog", "-blanks", "12", "-ech"},
       "Running: prog -blanks 12 -echo_cmdl\nparsed 1 blanks=12 args=\n"},
      // A number that does not convert is 0, silently.
      {{"prog", "-bl", "abc"}, "parsed 1 blanks=0 args=\n"},
      {{"prog", "a", "", "b"}, "parsed 1 blanks=0 args=a,,b\n"},
      {{"prog"}, "parsed 1 blanks=0 args=\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    ChildResult r = runTool(c.words);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
  }
}

TEST(CommandLineParse, AnExactNameWinsOverLongerNames) {
  // Both registration orders are tried: "-bl" matches "bl" and "blanks" but the exact name wins,
  // while "-bla" matches "blanks" alone.
  for (bool short_first : {true, false}) {
    SCOPED_TRACE(short_first);
    CommandLine cmdl;
    Long bl;
    Long blanks;
    if (short_first) cmdl.addOptionParam(bl, String(L"bl"), 0);
    cmdl.addOptionParam(blanks, String(L"blanks"), 0);
    if (!short_first) cmdl.addOptionParam(bl, String(L"bl"), 0);
    ASSERT_TRUE(parseWords(cmdl, {"prog", "-bl", "1", "-bla", "2"}));
    EXPECT_EQ(static_cast<int32_t>(bl), 1);
    EXPECT_EQ(static_cast<int32_t>(blanks), 2);
  }
}

struct EndCase {
  const char* what;
  std::vector<std::string> words;
  std::string out;
};

// Without test mode each case must end the process, and endsFatally checks the exact text before
// the end.
void expectEnds(const EndCase& c) {
  SCOPED_TRACE(c.what);
  ChildResult r = runTool(c.words);
  EXPECT_TRUE(endsFatally(r, c.out));
}

TEST(CommandLineParse, WrongCommandLinesPrintTheUsageAndEnd) {
  // "-Blanks" fails because names are compared with case; a lone "-" is an empty prefix that
  // matches all five names in table order; a value word starting with "-" is refused even when it
  // reads as a negative number.
  const EndCase cases[] = {
      {"unknown", {"prog", "-x"}, USAGE + EXITING_TEXT},
      {"case-sensitive", {"prog", "-Blanks", "1"}, USAGE + EXITING_TEXT},
      {"ambiguous",
       {"prog", "-"},
       "option name /.*/ matches (help, usage, version, echo_cmdl, blanks)\n" + USAGE +
           EXITING_TEXT},
      {"flag twice", {"prog", "-echo_cmdl", "-e"}, USAGE + EXITING_TEXT},
      {"option twice", {"prog", "-blanks", "1", "-b", "2"}, USAGE + EXITING_TEXT},
      {"value missing", {"prog", "-blanks"}, USAGE + EXITING_TEXT},
      {"value is an option", {"prog", "-blanks", "-3"}, USAGE + EXITING_TEXT},
      {"value is a dash", {"prog", "-blanks", "-"}, USAGE + EXITING_TEXT},
  };
  for (const EndCase& c : cases) expectEnds(c);
}

TEST(CommandLineParse, HelpUsageAndVersionEndTheProcess) {
  // "-v" is unique because no other name starts with "v"; when -help or -usage comes with another
  // flag, only its own output appears, with no echo line, whatever the order of the words.
  const EndCase cases[] = {
      {"usage", {"prog", "-usage"}, USAGE + EXITING_TEXT},
      {"help", {"prog", "-help"}, "\n" + EXITING_TEXT},
      {"version", {"prog", "-v"}, "\n" + EXITING_TEXT},
      {"help before version", {"prog", "-version", "-help"}, "\n" + EXITING_TEXT},
      {"usage before echo", {"prog", "-echo_cmdl", "-usage"}, USAGE + EXITING_TEXT},
  };
  for (const EndCase& c : cases) expectEnds(c);
}

TEST(CommandLineParse, ACommandLineWithoutWordsIsRefused) {
  ChildResult r = runInChild([] {
    CommandLine cmdl;
    // A zero count with a null word array is refused with a fatal report instead of being read.
    cmdl.parse(0, nullptr);
  });
  EXPECT_TRUE(endsFatally(r, report("cmdl_06", "parse", 52, "Invalid argument") + EXITING_TEXT));
}

TEST(CommandLineParse, AmbiguousPrefixListsTheCandidatesInOrder) {
  ChildResult r = runInChild([] {
    CommandLine cmdl;
    Long value;
    // One variable under three names is accepted, since repeats are detected by name; "-ve" then
    // also matches the built-in "version", listed first because the flags lead the table.
    cmdl.addOptionParam(value, String(L"ver"), 0);
    cmdl.addOptionParam(value, String(L"verbose"), 0);
    cmdl.addOptionParam(value, String(L"vertex"), 0);
    parseWords(cmdl, {"prog", "-ve"});
  });
  EXPECT_TRUE(endsFatally(
      r, "option name /ve.*/ matches (version, ver, verbose, vertex)\n" + USAGE + EXITING_TEXT));
}

TEST(CommandLineParse, InTestModeReportsFollowTheUsage) {
  struct Case {
    const char* what;
    std::vector<std::string> words;
    std::string out;
  };
  // The not-found report is shared by the cases in which parse goes on and returns false.
  const std::string not_found = report("cmdl_06", "parse", 45001, "Option not found");
  // In test mode the reports follow the usage and parse returns instead of ending: an unknown
  // option stops the parse, so "a" before it is kept and "b" after it is not; an ambiguous prefix
  // also gives the not-found report; a repeated option returns true with its last value.
  const Case cases[] = {
      {"unknown", {"prog", "a", "-x", "b"}, USAGE + not_found + "parsed 0 blanks=0 args=a\n"},
      {"ambiguous",
       {"prog", "-"},
       "option name /.*/ matches (help, usage, version, echo_cmdl, blanks)\n" + USAGE +
           report("cmdl_05", "getOptionIndex", 45002, "Ambiguous partial completion for option") +
           not_found + "parsed 0 blanks=0 args=\n"},
      // A repeated option takes its value again.
      {"repeated",
       {"prog", "-blanks", "1", "-b", "2"},
       USAGE + report("cmdl_05", "getOptionIndex", 45003, "User specified option multiple times") +
           "parsed 1 blanks=2 args=\n"},
      // The usage is printed once; the flag's own printing is then empty.
      {"usage after an error",
       {"prog", "-usage", "-usage"},
       USAGE + report("cmdl_05", "getOptionIndex", 45003, "User specified option multiple times") +
           "parsed 1 blanks=0 args=\n"},
      {"help", {"prog", "-help"}, "\nparsed 1 blanks=0 args=\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChildResult r = runTool(c.words, true);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(noLines(r.out), c.out);
  }
}

TEST(CommandLineParse, AMissingValueIsFatalAfterTheUsageInTestMode) {
  // A missing value still ends the process in test mode, after the usage and its report.
  ChildResult r = runTool({"prog", "-blanks"}, true);
  EXPECT_TRUE(endsFatally(
      r, USAGE + report("cmdl_06", "parse", 45005, "Option requires argument") + EXITING_TEXT));
}

// Every type of option on one command line.
struct AllTypes {
  // One variable of each value type, singles and lists, each registered through the form that
  // names its class, so the class name picks the conversion.
  CommandLine cmdl;
  String text;
  Filename file;
  DebugLevel level;
  Byte byte;
  Ushort ushort;
  Ulong ulong;
  Ullong ullong;
  Short sshort;
  Long slong;
  Llong llong;
  Float sfloat;
  Double sdouble;
  SingleLinkedList<String> texts;
  SingleLinkedList<Filename> files;
  SingleLinkedList<Byte> bytes;
  SingleLinkedList<Ushort> ushorts;
  SingleLinkedList<Ulong> ulongs;
  SingleLinkedList<Ullong> ullongs;
  SingleLinkedList<Short> shorts;
  SingleLinkedList<Long> longs;
  SingleLinkedList<Llong> llongs;
  SingleLinkedList<Float> floats;
  SingleLinkedList<Double> doubles;
  Boolean flag;
  Long unknown;

  template <typename T>
  void add(T& variable, const wchar_t* option) {
    // variable.name() passes the class name, such as "SingleLinkedList<Filename>" for files, and
    // the conversion is chosen by that text.
    cmdl.addOptionParam(&variable, variable.name(), String(option));
  }

  // The file variable starts under the WINDOWS convention so the test can show that the parse
  // keeps it.
  AllTypes() : file(L"", Filename::WINDOWS) {
    add(text, L"text");
    add(file, L"file");
    add(level, L"level");
    add(byte, L"byte");
    add(ushort, L"ushort");
    add(ulong, L"ulong");
    add(ullong, L"ullong");
    add(sshort, L"short");
    add(slong, L"long");
    add(llong, L"llong");
    add(sfloat, L"float");
    add(sdouble, L"double");
    add(texts, L"texts");
    add(files, L"files");
    add(bytes, L"bytes");
    add(ushorts, L"ushorts");
    add(ulongs, L"ulongs");
    add(ullongs, L"ullongs");
    add(shorts, L"shorts");
    add(longs, L"longs");
    add(llongs, L"llongs");
    add(floats, L"floats");
    add(doubles, L"doubles");
    add(flag, L"flag");
    // "Mystery" names no known class, so this option takes no value of its own.
    cmdl.addOptionParam(&unknown, String(L"Mystery"), String(L"unknown"));
  }
};

template <typename T>
std::string items(SingleLinkedList<T>& list) {
  std::string out;
  // Walks from gotoFirst while gotoNext finds another item; an empty list gives "".
  for (bool more = list.gotoFirst(); more; more = list.gotoNext()) {
    String text;
    // Strings and filenames are copied as text; the numeric types write their value through get.
    if constexpr (std::is_same_v<T, String> || std::is_same_v<T, Filename>) {
      text.assign(*list.getCurr());
    } else {
      list.getCurr()->get(text);
    }
    out += (out.empty() ? "" : ",") + narrow(text);
  }
  return out;
}

TEST(CommandLineValues, EveryTypeIsConvertedByItsName) {
  AllTypes all;
  EXPECT_EQ(narrow(all.files.name()), "SingleLinkedList<Filename>");
  // "-bytes abc" and "-doubles abc" do not convert and add 0 items; "-texts" and "-longs" repeat
  // and append to their lists without ending the parse as a repeated option would.
  ASSERT_TRUE(parseWords(all.cmdl, {"prog",       "-text",    "hello",
                                    "-file",      "a/b.c",    "-level",
                                    "Detailed",   "-byte",    "258",
                                    "-ushort",    "65537",    "-ulong",
                                    "4294967295", "-ullong",  "18446744073709551615",
                                    "-short",     "32767",    "-long",
                                    "2147483647", "-llong",   "9223372036854775807",
                                    "-float",     "1.5",      "-double",
                                    "2.25",       "-flag",    "-texts",
                                    "x",          "-texts",   "y",
                                    "-files",     "f.txt",    "-bytes",
                                    "1",          "-bytes",   "abc",
                                    "-ushorts",   "2",        "-ulongs",
                                    "3",          "-ullongs", "4",
                                    "-shorts",    "5",        "-longs",
                                    "1",          "-longs",   "2",
                                    "-longs",     "3",        "-llongs",
                                    "7",          "-floats",  "0.5",
                                    "-doubles",   "abc",      "-unknown",
                                    "arg"}));
  EXPECT_EQ(narrow(all.text), "hello");
  EXPECT_EQ(narrow(all.file), "a/b.c");
  EXPECT_EQ(all.file.getOS(), Filename::WINDOWS);
  EXPECT_EQ(all.level.getLevel(), Integral::DETAILED);
  // The 8- and 16-bit values keep the low bits of a 32-bit read.
  EXPECT_EQ(static_cast<uint8_t>(all.byte), 2);
  // Worked numbers: 258 is 256 plus 2, so the byte keeps 2; 65537 is 65536 plus 1, so the unsigned
  // short keeps 1.
  EXPECT_EQ(static_cast<uint16_t>(all.ushort), 1);
  EXPECT_EQ(static_cast<uint32_t>(all.ulong), 4294967295u);
  EXPECT_EQ(static_cast<uint64_t>(all.ullong), 18446744073709551615ull);
  EXPECT_EQ(static_cast<int16_t>(all.sshort), 32767);
  EXPECT_EQ(static_cast<int32_t>(all.slong), 2147483647);
  EXPECT_EQ(static_cast<int64_t>(all.llong), 9223372036854775807ll);
  EXPECT_EQ(static_cast<float>(all.sfloat), 1.5f);
  EXPECT_EQ(static_cast<double>(all.sdouble), 2.25);
  EXPECT_TRUE(static_cast<bool>(all.flag));
  EXPECT_EQ(items(all.texts), "x,y");
  EXPECT_EQ(items(all.files), "f.txt");
  // A list's filename gets the UNIX convention, although the single file variable keeps WINDOWS.
  EXPECT_EQ(all.files.getFirst()->getOS(), Filename::UNIX);
  EXPECT_EQ(items(all.bytes), "1,0");
  EXPECT_EQ(items(all.ushorts), "2");
  EXPECT_EQ(items(all.ulongs), "3");
  EXPECT_EQ(items(all.ullongs), "4");
  EXPECT_EQ(items(all.shorts), "5");
  EXPECT_EQ(items(all.longs), "1,2,3");
  EXPECT_EQ(items(all.llongs), "7");
  EXPECT_EQ(items(all.floats), "0.5");
  EXPECT_EQ(items(all.doubles), "0");
  // An unknown type takes no value: its would-be value is an argument.
  EXPECT_EQ(static_cast<int32_t>(all.unknown), 0);
  EXPECT_EQ(all.cmdl.numArguments(), 1);
  EXPECT_EQ(argument(all.cmdl, 0), "arg");
}

TEST(CommandLineValues, AnUnknownTypeStillNeedsAValueWord) {
  ChildResult r = runInChild([] {
    AllTypes all;
    // "-unknown" followed by "-flag" ends the process, as for any option whose next word is an
    // option.
    parseWords(all.cmdl, {"prog", "-unknown", "-flag"});
  });
  EXPECT_TRUE(endsFatally(r, USAGE + EXITING_TEXT));
}

TEST(CommandLineValues, AnUnknownLevelNameWarnsAndGivesMinusOne) {
  ChildResult r = runInChild([] {
    AllTypes all;
    // The unknown level name prints the name map's warning and sets the level to -1, yet the parse
    // goes on to set the byte and returns true.
    bool ok = parseWords(all.cmdl, {"prog", "-level", "loud", "-byte", "1"});
    printf("%d %d %d\n", ok, static_cast<int>(all.level.getLevel()),
           static_cast<int>(static_cast<uint8_t>(all.byte)));
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(printsExactly(
      r.out, errorLine("nmap_00", "NameMap", "getIndex", 10402, "Name not found") + "1 -1 1\n"));
}

TEST(CommandLineText, ParseFromOneText) {
  ChildResult r = runInChild([] {
    Tool tool;
    // Runs of spaces, and spaces at both ends, separate words without making empty ones; the first
    // word is the program name.
    bool ok = tool.cmdl.parse(String(L"  prog   -b 7  in.txt -echo_cmdl "));
    printf("%d %d %s\n", ok, static_cast<int32_t>(tool.blanks), argument(tool.cmdl, 0).c_str());
  });
  EXPECT_EQ(r.out, "Running: prog -blanks 7 in.txt -echo_cmdl\n1 7 in.txt\n");
}

TEST(CommandLineText, WordsOfATextAreCutAt1023Characters) {
  CommandLine cmdl;
  std::string word(2000, 'w');
  ASSERT_TRUE(cmdl.parse(String(wide("prog " + word).getValue())));
  // Worked numbers: of the 2000 characters only the first 1023 reach the argument.
  EXPECT_EQ(argument(cmdl, 0), word.substr(0, 1023));
}

TEST(CommandLineText, ALongCommandLineWordIsCutWithAWarning) {
  ChildResult r = runInChild([] {
    CommandLine cmdl;
    // From a word list the limit is 8192 characters, with a buffer overflow warning; the parse
    // still returns true and the next word is kept whole.
    bool ok = parseWords(cmdl, {"prog", std::string(9000, 'w'), "next"});
    printf("%d %zu %s\n", ok, argument(cmdl, 0).size(), argument(cmdl, 1).c_str());
  });
  EXPECT_TRUE(printsExactly(
      r.out,
      errorLine("sstr_03", "SysString", "assign", 56, "Memory buffer overflow") + "1 8192 next\n"));
}

TEST(CommandLineText, DebugLevelDumpsTheTokens) {
  ChildResult r = runInChild([] {
    CommandLine cmdl;
    // debug_level_d is static and set only in the child; the dump shows both words translated but
    // only "a" parsed and added, the first word being the program name.
    CommandLine::debug_level_d = Integral::DETAILED;
    cmdl.parse(String(L"p a"));
  });
  EXPECT_EQ(r.out,
            "<String::translating token> value_d = (1 >= 1) \"p\"\n"
            "<String::translating token> value_d = (1 >= 1) \"a\"\n"
            "<String::parsing token> value_d = (1 >= 1) \"a\"\n"
            "<String::adding argument> value_d = (1 >= 1) \"a\"\n");
}

TEST(CommandLinePrinters, EchoAfterAParse) {
  ChildResult r = runInChild([] {
    Tool tool;
    parseWords(tool.cmdl, {"prog", "-b", "2"});
    // printCommandLine prints the same echo line that the -echo_cmdl flag gives, and returns true.
    printf("%d\n", tool.cmdl.printCommandLine());
  });
  EXPECT_EQ(r.out, "Running: prog -blanks 2\n1\n");
}

TEST(CommandLinePrinters, TheUsageIsPrintedOncePerObject) {
  ChildResult r = runInChild([] {
    CommandLine::test_mode_d = true;
    CommandLine cmdl;
    printf("%d\n", cmdl.printUsage());
    printf("%d\n", cmdl.printUsage());
    CommandLine other;
    printf("%d\n", other.printUsage());
  });
  // The second call on the same object prints nothing yet still returns true; a new object prints
  // its usage again.
  EXPECT_EQ(r.out, USAGE + "1\n1\n" + USAGE + "1\n");
}

TEST(CommandLinePrinters, TextsAreNotWrappedAndTheWidthComesBack) {
  for (bool console_used : {true, false}) {
    SCOPED_TRACE(console_used);
    ChildResult r = runInChild([&] {
      // A console that has not printed yet, as at the start of a run.
      Console::initialized_wrap_d = false;
      // The console starts uninitialized with a line wrap of -1, with or without an earlier put,
      // and printUsage is expected to leave the wrap at 79.
      Console::cons_d.setLineWrap(-1);
      if (console_used) Console::put(L"first");
      CommandLine::test_mode_d = true;
      CommandLine cmdl;
      CommandLineProbe::setUsage(cmdl, std::string(100, 'u'));
      cmdl.printUsage();
      printf("%d\n", Console::cons_d.getLineWrap());
    });
    // The 100-character usage text is expected on one line, unwrapped.
    EXPECT_EQ(r.out,
              std::string(console_used ? "first\n" : "") + std::string(100, 'u') + USAGE + "79\n");
  }
}

}  // namespace
