// CommandLine: parsing the words of a command line and storing option values.
#include "CommandLine.h"

#include <memory>
#include <new>
#include <vector>

#include "Byte.h"
#include "DebugLevel.h"
#include "Double.h"
#include "Error.h"
#include "Filename.h"
#include "Float.h"
#include "Llong.h"
#include "Sdb.h"
#include "Short.h"
#include "SingleLinkedList.h"
#include "Ullong.h"
#include "Ulong.h"
#include "Ushort.h"

namespace {

// How the value word of an option reaches its variable, by type name.
using Store = void (*)(void* variable, const String& value);

// The slot must point at a TScalar, because that is the type registered under TScalar::name().
template <typename TScalar>
void storeScalar(void* variable, const String& value) {
  static_cast<TScalar*>(variable)->assign(value);
}
void storeString(void* variable, const String& value) {
  static_cast<String*>(variable)->assign(value);
}
void storeFilename(void* variable, const String& value) {
  static_cast<Filename*>(variable)->assign(value);
}
void storeDebugLevel(void* variable, const String& value) {
  static_cast<DebugLevel*>(variable)->assign(value);
}

// List options insert one item per occurrence; the list copies it.
template <typename TItem>
void insertItem(void* variable, const String& value) {
  TItem item;
  if constexpr (std::is_same_v<TItem, String>) {
    item.SysString::assign(value);
  } else {
    item.assign(value);
  }
  static_cast<SingleLinkedList<TItem>*>(variable)->insert(&item);
}

// One row of the type table: the registered type name, how to store a value word, and whether each
// occurrence adds to a list.
struct Conversion {
  String type;
  Store store;
  bool list;
};

template <typename TScalar>
Conversion scalar() {
  return {TScalar::name(), storeScalar<TScalar>, false};
}
template <typename TItem>
Conversion list() {
  return {SingleLinkedList<TItem>::name(), insertItem<TItem>, true};
}

// The conversion of a type name; null for a type that takes no value.
const Conversion* findConversion(const String& type) {
  // The table is built once, on the first call, and lookup is a linear scan by type name. Boolean
  // has no row, so flags get null.
  static const Conversion table[] = {
      {String::name(), storeString, false},
      {Filename::name(), storeFilename, false},
      {DebugLevel::name(), storeDebugLevel, false},
      scalar<Byte>(),
      scalar<Ushort>(),
      scalar<Ulong>(),
      scalar<Ullong>(),
      scalar<Short>(),
      scalar<Long>(),
      scalar<Llong>(),
      scalar<Float>(),
      scalar<Double>(),
      list<String>(),
      list<Filename>(),
      list<Byte>(),
      list<Ushort>(),
      list<Ulong>(),
      list<Ullong>(),
      list<Short>(),
      list<Long>(),
      list<Llong>(),
      list<Float>(),
      list<Double>(),
  };
  for (const Conversion& conversion : table) {
    if (conversion.type.eq(type)) return &conversion;
  }
  return nullptr;
}

// A null argv entry is read as an empty word.
const unsigned char* bytes(const char* word) {
  return reinterpret_cast<const unsigned char*>(word != nullptr ? word : "");
}

}  // namespace

// True only for the SingleLinkedList rows of the table.
bool CommandLine::isListType(const String& type) {
  const Conversion* conversion = findConversion(type);
  return conversion != nullptr && conversion->list;
}

// Returns false for a type with no conversion, such as Boolean. When variable(index) is null,
// nothing is stored but the value still counts as taken.
bool CommandLine::storeValue(int32_t index, const String& value) {
  const Conversion* conversion = findConversion(param_types_d(index));
  if (conversion == nullptr) return false;
  if (void* target = variable(index)) conversion->store(target, value);
  return true;
}

// Takes the program name, then reads each word. Plain words become arguments, and also Sdb entries
// when an Sdb is attached. Option words are matched through getOptionIndex: a Boolean option is
// set true, and any other option takes the next word as its value. echo_line_d rebuilds the
// command line along the way.
bool CommandLine::parse(int argc, const char** argv) {
  if (argc < 1 || argv == nullptr) {
    return Error::handle(CLASS_NAME, L"parse", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  // Words are read as ASCII and cut at MAX_WORD_LENGTH.
  prog_name_d.assign(bytes(argv[0]), MAX_WORD_LENGTH, SysChar::ASCII);
  echo_line_d.assign(prog_name_d);

  String word;
  String option;
  String value;
  for (int i = 1; i < argc; i++) {
    word.assign(bytes(argv[i]), MAX_WORD_LENGTH, SysChar::ASCII);
    if (debug_level_d > Integral::BRIEF) word.debug(L"parsing token");

    if (!beginsWith(word, DEF_PARAM_PREFIX)) {
      if (debug_level_d > Integral::BRIEF) word.debug(L"adding argument");
      args_d.concat(word);
      if (sdb_d != nullptr) sdb_d->append(word, false);
      echo_line_d.concat(DEF_PARAM_SPACE);
      echo_line_d.concat(word);
      continue;
    }

    // getOptionIndex marks the option as used and may already have printed usage. A negative index
    // stops the parse with a warning.
    int32_t index = getOptionIndex(word);
    if (index < 0) {
      printUsage();
      return Error::handle(CLASS_NAME, L"parse", ERR_OPTNOTFND, FCLIB_UNIT, __LINE__,
                           Error::WARNING);
    }
    // The list-file option is known by its name alone: its index is no
    // entry of the tables.
    word.substr(option, DEF_PARAM_PREFIX.length(), -1);
    const bool list = isListOption(option);
    echo_line_d.concat(DEF_PARAM_SPACE);
    echo_line_d.concat(DEF_PARAM_PREFIX);
    // An abbreviated option is echoed by its full registered name.
    echo_line_d.concat(list ? Sdb::LIST_FILE_OPTION : param_names_d(index));

    if (!list && param_types_d(index).eq(Boolean::name())) {
      if (void* flag = variable(index)) static_cast<Boolean*>(flag)->assign(true);
      continue;
    }

    // Every other option needs a value word, and no value begins with "-".
    if (i + 1 >= argc) {
      printUsage();
      return Error::handle(CLASS_NAME, L"parse", ERR_OPTARG, FCLIB_UNIT, __LINE__);
    }
    value.assign(bytes(argv[i + 1]), MAX_WORD_LENGTH, SysChar::ASCII);
    if (beginsWith(value, DEF_PARAM_PREFIX)) {
      printUsage();
      return Error::handle(CLASS_NAME, L"parse", ERR_OPTARG, FCLIB_UNIT, __LINE__);
    }
    // When storeValue refuses the type, the next word is not consumed and is read on its own in
    // the next pass.
    bool taken = true;
    if (list) {
      // sdb_d is non-null here because isListOption requires an attached Sdb. The name goes in
      // marked as a list.
      sdb_d->append(value, true);
    } else {
      taken = storeValue(index, value);
    }
    if (taken) {
      i++;
      echo_line_d.concat(DEF_PARAM_SPACE);
      echo_line_d.concat(value);
    }
  }

  // Only the first flag that is set acts. printHelp, printUsage and printVersion end the process
  // unless test_mode_d is set.
  if (help_flag_d) {
    printHelp();
  } else if (usage_flag_d) {
    printUsage();
  } else if (version_flag_d) {
    printVersion();
  } else if (echo_cmdl_flag_d) {
    printCommandLine();
  }
  return true;
}

// Splits line into tokens and runs the argc/argv parse on them, so the first token acts as the
// program name. Each token is copied as ASCII into its own buffer of MAX_TEXT_WORD_LENGTH + 1
// bytes. The vector keeps those buffers alive until parse returns. An allocation failure returns
// false before any parsing.
bool CommandLine::parse(const String& line) {
  std::vector<std::unique_ptr<unsigned char[]>> words;
  String token;
  int32_t pos = 0;
  while (line.tokenize(token, pos)) {
    if (debug_level_d > Integral::BRIEF) token.debug(L"translating token");
    std::unique_ptr<unsigned char[]> word(
        new (std::nothrow) unsigned char[MAX_TEXT_WORD_LENGTH + 1]);
    if (word == nullptr) return false;
    token.getBuffer(word.get(), MAX_TEXT_WORD_LENGTH + 1, SysChar::ASCII);
    words.push_back(std::move(word));
  }
  std::vector<const char*> argv;
  argv.reserve(words.size());
  // Moving a unique_ptr does not move its buffer, so these pointers stay valid while the vector
  // grows.
  for (const auto& word : words) argv.push_back(reinterpret_cast<const char*>(word.get()));
  // An empty line gives argc 0, which parse reports as a bad argument.
  return parse(static_cast<int>(argv.size()), argv.data());
}
