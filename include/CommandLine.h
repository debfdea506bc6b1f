// CommandLine: a program's options and the parse of its command line.
//
// A program registers each option as a name bound to one of its variables and
// to the class name of that variable's type ("Long", "String", "Boolean",
// "SingleLinkedList<Double>", ...), then hands the command-line words to
// parse. Option words begin with "-" and may be shortened to any unique
// prefix of the name (an exact name wins over longer names it begins); their
// values are converted by the type name and stored into the variables. The
// other words are arguments, read back with getArgument. Every command line
// has the flags "help", "usage", "version" and "echo_cmdl", whose printers
// run after the parse; a wrong command line prints the usage and ends the
// process with status 1. A command line made for an input-file database
// (Sdb) also hands it every argument and each list file named by "-l".
//
// The table of variables points at the program's own objects: they must
// outlive the parse, and a copy of a command line writes the same variables
// as its source (its built-in flags excepted, which are its own).
#pragma once

#include <cstddef>
#include <cstdint>

#include "Boolean.h"
#include "Integral.h"
#include "Long.h"
#include "MemoryManager.h"
#include "String.h"
#include "Vector.h"

class Sdb;

class CommandLine {
 public:
  static const String CLASS_NAME;
  static const String DEF_PARAM_PREFIX;
  static const String DEF_PARAM_SPACE;
  static const String DEF_PARAM_HELP;
  static const String DEF_PARAM_USAGE;
  static const String DEF_PARAM_VERSION;
  static const String DEF_PARAM_ECHO_CMDL;
  static const String DEF_PARAM_OUTPUT_DIRECTORY;
  static const String DEF_PARAM_EXTENSION;
  static const String DEF_PARAM_DIR_PRESERVE;

  // Console texts.
  static const String USAGE_HELP_HINT;
  static const String ECHO_PREFIX;
  static const String AMBIGUITY_START;
  static const String AMBIGUITY_MATCHES;
  static const String AMBIGUITY_SEPARATOR;
  static const String AMBIGUITY_END;
  static const String DUMP_PARAMETER;
  static const String DUMP_CLASS_NAME;
  static const String RESERVED_BY_SDB;

  static constexpr int32_t ERR = 45000;
  static constexpr int32_t ERR_OPTNOTFND = 45001;
  static constexpr int32_t ERR_OPTAMBIG = 45002;
  static constexpr int32_t ERR_OPTUSER = 45003;
  static constexpr int32_t ERR_OPTPROG = 45004;
  static constexpr int32_t ERR_OPTARG = 45005;

  // Room of the option and argument tables of a new command line, and the
  // growth of the value table.
  static constexpr int32_t DEF_CAPACITY = 100;
  static constexpr int32_t CAPACITY_GROW = 1024;
  // The index that names the list-file option of an attached Sdb.
  static constexpr int32_t LIST_OPTION_INDEX = 99999;
  // Longest command-line word taken by parse(int, const char**), and longest
  // 8-bit word that parse(const String&) passes on.
  static constexpr int32_t MAX_WORD_LENGTH = 8192;
  static constexpr int32_t MAX_TEXT_WORD_LENGTH = 1023;

  // When set, the printers of usage, help and version return instead of
  // ending the process.
  static inline bool test_mode_d = false;
  static inline Integral::DEBUG debug_level_d = Integral::NONE;
  static MemoryManager mgr_d;

  CommandLine();
  // A command line for a program that takes its input files through the
  // database: its output-name options come before the four flags.
  explicit CommandLine(Sdb& sdb);
  CommandLine(const CommandLine& other);
  ~CommandLine();
  CommandLine& operator=(const CommandLine& other) {
    assign(other);
    return *this;
  }

  static void* operator new(size_t size) { return mgr_d.getObject(size, CLASS_NAME); }
  static void operator delete(void* ptr) { mgr_d.release(ptr); }

  static const String& name() { return CLASS_NAME; }

  // ---- the option table (cmdl_04, cmdl_05) ----
  // Copies the other command line's tables; its variables are then written
  // by both (the built-in flags excepted). True.
  bool assign(const CommandLine& other);
  // Replaces the option names by the blank-separated words of the text;
  // false when a name cannot be added.
  bool assign(const String& names);
  // Empties the tables and the arguments; an unknown mode does nothing.
  // True.
  bool clear(Integral::CMODE cmode = Integral::RESET);

  // Registers the variable at `variable`, of the class named `type`, as the
  // option `option`. A name given twice is fatal 45004.
  bool addOptionParam(void* variable, const SysString& type, const SysString& option);
  // A Long option with its default, stored into the variable at once.
  bool addOptionParam(Long& variable, const SysString& option, int32_t default_value);
  // Attaches the database (cleared with RESET) and registers its settings as
  // the options "output_directory", "dir_preserve" and "new_extension". While
  // it is attached, every argument is appended to it and each "-l <file>"
  // appends a list file; "l" cannot be registered then (fatal 45004).
  bool setSdb(Sdb& sdb);

  // ---- arguments (cmdl_03) ----
  // The argument at `index` (0 is the first after the program name); false,
  // `argument` unchanged, when there is none.
  bool getArgument(String& argument, int32_t index) const;
  // How many arguments the last parse found.
  int32_t numArguments() const { return static_cast<int32_t>(args_d.length()); }

  // ---- parsing (cmdl_05, cmdl_06) ----
  // Parses the words (the first is the program name), stores the option
  // values and the arguments, then runs the flags' printers. A wrong command
  // line prints the usage and ends the process with status 1 (in test mode:
  // false after the report); no words at all is fatal 52.
  bool parse(int argc, const char** argv);
  // Parses one text cut into blank-separated words; false when a word
  // cannot be made.
  bool parse(const String& line);
  // The index of the option an option word names (LIST_OPTION_INDEX for
  // "-l" with a database), and marks it used; a second use of an option that
  // takes no list prints the usage with warning 45003. -1 when no option
  // matches, after the candidates, the usage and warning 45002 when several
  // do, and after fatal 52 for a word without "-".
  int32_t getOptionIndex(const String& word);

  // ---- printers (cmdl_03) ----
  // Print the usage text (once per parse) / the help / the version and end
  // the process with status 1; in test mode they return true.
  bool printUsage();
  bool printHelp() const;
  bool printVersion() const;
  // Echoes the command line ("Running: ..."); false when the console write
  // fails.
  bool printCommandLine() const;

 private:
  friend class CommandLineProbe;  // test access to the tables

  String prog_name_d;
  Vector<String> param_names_d;
  Vector<String> param_types_d;
  Vector<Boolean> param_used_d;
  Vector<String> args_d;
  Boolean help_flag_d;
  Boolean usage_flag_d;
  Boolean version_flag_d;
  Boolean echo_cmdl_flag_d;
  String help_text_d;
  String usage_text_d;
  String version_text_d;
  String echo_line_d;
  Sdb* sdb_d;
  int32_t param_capacity_d;
  void** param_ptrs_d;
  bool usage_printed_d;

  int32_t numOptions() const { return static_cast<int32_t>(param_names_d.length()); }
  // The variable of option `index`; null where the table has none.
  void* variable(int32_t index) const {
    return index < param_capacity_d ? param_ptrs_d[index] : nullptr;
  }
  // Empty tables with room for DEF_CAPACITY entries and a value table of
  // DEF_CAPACITY entries.
  void init();
  // Registers the four built-in flags.
  void addFlags();
  // A new value table of `capacity` entries, the first `count` copied from
  // `from`; the old one is released. Fatal 55 when memory runs out.
  void renewTable(int32_t capacity, const void* const* from, int32_t count, const wchar_t* method);
  void releaseTable();
  // Prints the name and type of an option before a registration report.
  static void dumpOption(const String& option, const String& type);
  // Whether the option name is the list-file option of an attached Sdb.
  bool isListOption(const SysString& option) const;
  // Converts a value word into the variable of option `index` by its type
  // name; false when the type takes no value.
  bool storeValue(int32_t index, const String& value);
  // Whether a type name is one of the list types, which may be given again.
  static bool isListType(const String& type);
  static bool beginsWith(const SysString& text, const SysString& prefix);
};

inline const String CommandLine::CLASS_NAME{L"CommandLine"};
inline const String CommandLine::DEF_PARAM_PREFIX{L"-"};
inline const String CommandLine::DEF_PARAM_SPACE{L" "};
inline const String CommandLine::DEF_PARAM_HELP{L"help"};
inline const String CommandLine::DEF_PARAM_USAGE{L"usage"};
inline const String CommandLine::DEF_PARAM_VERSION{L"version"};
inline const String CommandLine::DEF_PARAM_ECHO_CMDL{L"echo_cmdl"};
inline const String CommandLine::DEF_PARAM_OUTPUT_DIRECTORY{L"output_directory"};
inline const String CommandLine::DEF_PARAM_EXTENSION{L"new_extension"};
inline const String CommandLine::DEF_PARAM_DIR_PRESERVE{L"dir_preserve"};
inline const String CommandLine::USAGE_HELP_HINT{
    L"\tspecify the -help option for more information\n\n"};
inline const String CommandLine::ECHO_PREFIX{L"Running: "};
inline const String CommandLine::AMBIGUITY_START{L"option name /"};
inline const String CommandLine::AMBIGUITY_MATCHES{L".*/ matches ("};
inline const String CommandLine::AMBIGUITY_SEPARATOR{L", "};
inline const String CommandLine::AMBIGUITY_END{L")"};
inline const String CommandLine::DUMP_PARAMETER{L"this parameter"};
inline const String CommandLine::DUMP_CLASS_NAME{L"this class name"};
inline const String CommandLine::RESERVED_BY_SDB{L"this parameter is reserved by Sdb\n"};
inline MemoryManager CommandLine::mgr_d{sizeof(CommandLine), CommandLine::CLASS_NAME,
                                        MemoryManager::DEF_GROW};
