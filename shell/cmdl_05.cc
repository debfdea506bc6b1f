// CommandLine: registering options and finding the option an option word names.
#include "CommandLine.h"

#include <cwchar>

#include "Console.h"
#include "Error.h"
#include "Sdb.h"

// Compares only prefix.length() characters, so an empty prefix matches any text.
bool CommandLine::beginsWith(const SysString& text, const SysString& prefix) {
  return wcsncmp(text.getValue(), prefix.getValue(), static_cast<size_t>(prefix.length())) == 0;
}

void CommandLine::dumpOption(const String& option, const String& type) {
  option.debug(DUMP_PARAMETER.getValue());
  type.debug(DUMP_CLASS_NAME.getValue());
}

// The list-file name is reserved only while an Sdb is attached.
bool CommandLine::isListOption(const SysString& option) const {
  return sdb_d != nullptr && option.eq(Sdb::LIST_FILE_OPTION);
}

// Registers one option. It rejects the reserved list-file name and any duplicate name, grows the
// pointer table when needed, and then appends the pointer, name, type and an unused mark. All four
// stay aligned by index.
bool CommandLine::addOptionParam(void* variable, const SysString& type, const SysString& option) {
  String name_text(option);
  String type_text(type);
  if (isListOption(name_text)) {
    Console::put(RESERVED_BY_SDB);
    dumpOption(name_text, type_text);
    return Error::handle(CLASS_NAME, L"addOptionParam", ERR_OPTPROG, FCLIB_UNIT, __LINE__);
  }
  if (param_names_d.first(name_text, -1) >= 0) {
    dumpOption(name_text, type_text);
    return Error::handle(CLASS_NAME, L"addOptionParam", ERR_OPTPROG, FCLIB_UNIT, __LINE__);
  }
  int32_t count = numOptions();
  // Growth keeps a spare slot after the insert. With capacity 16 and 15 options, 15 + 1 >= 16, so
  // the capacity grows by CAPACITY_GROW before the 16th option is stored.
  if (count + 1 >= param_capacity_d) {
    // Names given by assign(const String&) may outnumber the table.
    int32_t capacity = param_capacity_d;
    while (count + 1 >= capacity) capacity += CAPACITY_GROW;
    // All old slots are copied, and the added slots come zeroed.
    renewTable(capacity, param_ptrs_d, param_capacity_d, L"addOptionParam");
  }
  param_ptrs_d[count] = variable;
  param_names_d.concat(name_text);
  param_types_d.concat(type_text);
  param_used_d.concat(Boolean(false));
  return true;
}

// The default is set before registering, so the variable holds it unless the option is given.
bool CommandLine::addOptionParam(Long& variable, const SysString& option, int32_t default_value) {
  variable = default_value;
  return addOptionParam(&variable, Long::name(), option);
}

// Maps an option word to its table index by the text after the prefix. An exact name wins over any
// prefix match. Otherwise a single prefix match is taken, and two or more prefix matches print the
// candidates and fail. For example, with options verbose and version, ver is ambiguous and vers
// gives version. Returns -1 when nothing matches, and marks the option that is found as used.
int32_t CommandLine::getOptionIndex(const String& word) {
  if (!beginsWith(word, DEF_PARAM_PREFIX)) {
    Error::handle(CLASS_NAME, L"getOptionIndex", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    return -1;
  }
  String option;
  word.substr(option, DEF_PARAM_PREFIX.length(), -1);
  // The list-file option has no entry in the tables and may be repeated.
  if (isListOption(option)) return LIST_OPTION_INDEX;

  int32_t count = numOptions();
  int32_t answer = -1;
  int32_t matches = 0;
  bool exact = false;
  String message;
  for (int32_t i = 0; i < count; i++) {
    const String& candidate = param_names_d(i);
    if (exact) {
      // Registration keeps names unique, so this cannot happen.
      if (candidate.eq(option)) {
        printUsage();
        Error::handle(CLASS_NAME, L"getOptionIndex", ERR_OPTUSER, FCLIB_UNIT, __LINE__,
                      Error::WARNING);
        return -1;
      }
    } else if (candidate.eq(option)) {
      exact = true;
      answer = i;
      matches = 1;
    } else if (beginsWith(candidate, option)) {
      // On the second match the message starts with the earlier match, which answer still holds.
      // Every match from the second on is then appended.
      if (++matches == 2) {
        message.assign(AMBIGUITY_START);
        message.concat(option);
        message.concat(AMBIGUITY_MATCHES);
        message.concat(param_names_d(answer));
      }
      if (matches >= 2) {
        message.concat(AMBIGUITY_SEPARATOR);
        message.concat(candidate);
      }
      answer = i;
    }
  }

  if (matches >= 2) {
    message.concat(AMBIGUITY_END);
    Console::put(message);
    printUsage();
    Error::handle(CLASS_NAME, L"getOptionIndex", ERR_OPTAMBIG, FCLIB_UNIT, __LINE__,
                  Error::WARNING);
    return -1;
  }
  // When nothing matches, the caller reports the unknown option.
  if (matches == 0) return -1;

  // A repeated non-list option only warns, and its index is still returned. List options may
  // repeat without a warning.
  if (param_used_d(answer) && !isListType(param_types_d(answer))) {
    printUsage();
    Error::handle(CLASS_NAME, L"getOptionIndex", ERR_OPTUSER, FCLIB_UNIT, __LINE__, Error::WARNING);
  }
  param_used_d(answer).assign(true);
  return answer;
}
