// CommandLine: copying and clearing the option table; attaching an Sdb.
#include "CommandLine.h"

#include "Console.h"
#include "Error.h"
#include "Sdb.h"

#include <cstring>

// Copies every list and text from other and rebuilds the pointer table. Variable pointers are
// shared with other, except the four built-in flag slots, which are pointed at this object's own
// flags.
bool CommandLine::assign(const CommandLine& other) {
  if (&other == this) return true;
  prog_name_d.assign(other.prog_name_d);
  param_names_d.assign(other.param_names_d);
  param_types_d.assign(other.param_types_d);
  param_used_d.assign(other.param_used_d);
  args_d.assign(other.args_d);
  help_flag_d.assign(other.help_flag_d);
  usage_flag_d.assign(other.usage_flag_d);
  version_flag_d.assign(other.version_flag_d);
  echo_cmdl_flag_d.assign(other.echo_cmdl_flag_d);
  help_text_d.assign(other.help_text_d);
  usage_text_d.assign(other.usage_text_d);
  version_text_d.assign(other.version_text_d);
  echo_line_d.assign(other.echo_line_d);
  // The Sdb is the same object other uses, not a copy.
  sdb_d = other.sdb_d;

  // The program's variables are shared; the built-in flags are this object's
  // own, so the copy never writes into its source.
  int32_t count = numOptions();
  // The new table has other's capacity and holds other's pointers. renewTable clips count to that
  // capacity.
  renewTable(other.param_capacity_d, other.param_ptrs_d, count, L"assign");
  // Pairs each of other's built-in flags with the matching flag of this object, so slots that
  // point into the source can be redirected.
  const struct {
    const Boolean* theirs;
    Boolean* ours;
  } flags[] = {{&other.help_flag_d, &help_flag_d},
               {&other.usage_flag_d, &usage_flag_d},
               {&other.version_flag_d, &version_flag_d},
               {&other.echo_cmdl_flag_d, &echo_cmdl_flag_d}};
  // The capacity bound covers a renewTable that failed and left the old, possibly smaller table in
  // place.
  for (int32_t i = 0; i < count && i < param_capacity_d; i++) {
    for (const auto& flag : flags) {
      if (param_ptrs_d[i] == flag.theirs) param_ptrs_d[i] = flag.ours;
    }
  }
  // The copy has not printed its usage, so its first printUsage call will print.
  usage_printed_d = false;
  return true;
}

// Replaces the option names with the tokens of names, then resizes the type and used lists to
// match. Existing positions keep their type and used mark. For example, with 2 old types and three
// names, the types become 3 long and only entry 2 is reset. Returns false if a name cannot be
// appended. The pointer table is not resized here.
bool CommandLine::assign(const String& names) {
  int32_t count = names.countTokens();
  param_names_d.setLength(0, true);
  String word;
  int32_t pos = 0;
  while (names.tokenize(word, pos)) {
    if (!param_names_d.concat(word)) return false;
  }
  // Entries past the old count are new: no type, not used.
  int32_t typed = static_cast<int32_t>(param_types_d.length());
  int32_t flagged = static_cast<int32_t>(param_used_d.length());
  param_types_d.setLength(count, true);
  param_used_d.setLength(count, true);
  for (int32_t i = typed; i < count; i++) param_types_d(i).clear(Integral::RESET);
  for (int32_t i = flagged; i < count; i++) param_used_d(i).clear(Integral::RESET);
  return true;
}

// A mode below RETAIN or above FREE does nothing and succeeds. RETAIN is handled as RESET. RESET
// zeroes the pointer table but keeps its block, while RELEASE and FREE give the block back. In
// every case addFlags registers the four flags again.
bool CommandLine::clear(Integral::CMODE cmode) {
  if (cmode < Integral::RETAIN || cmode > Integral::FREE) return true;
  if (cmode == Integral::RETAIN) cmode = Integral::RESET;

  prog_name_d.clear(cmode);
  param_names_d.clear(cmode);
  param_types_d.clear(cmode);
  param_used_d.clear(cmode);
  args_d.clear(cmode);
  help_text_d.clear(cmode);
  usage_text_d.clear(cmode);
  version_text_d.clear(cmode);
  echo_line_d.clear(cmode);
  // With the Sdb link dropped, its options are not registered again; only addFlags runs below.
  sdb_d = nullptr;

  if (cmode == Integral::RESET) {
    if (param_ptrs_d != nullptr) {
      std::memset(param_ptrs_d, 0, sizeof(void*) * static_cast<size_t>(param_capacity_d));
    }
  } else {
    releaseTable();
  }
  usage_printed_d = false;
  addFlags();
  return true;
}

// Links the Sdb, resets it, and registers its output directory, directory-preserve level and
// extension options. Fails if an option already registered uses the list-file name that the Sdb
// reserves.
bool CommandLine::setSdb(Sdb& sdb) {
  sdb_d = &sdb;
  sdb.clear(Integral::RESET);

  int32_t taken = param_names_d.first(Sdb::LIST_FILE_OPTION, -1);
  if (taken >= 0) {
    Console::put(RESERVED_BY_SDB);
    dumpOption(param_names_d(taken), param_types_d(taken));
    return Error::handle(CLASS_NAME, L"setSdb", ERR_OPTPROG, FCLIB_UNIT, __LINE__);
  }

  // Each default is set before the option is registered, so an option not given on the command
  // line leaves its default.
  sdb.setOutputDirectory(Sdb::DEF_OUT_DIR);
  addOptionParam(&sdb.outputDirectory(), String::name(), DEF_PARAM_OUTPUT_DIRECTORY);
  addOptionParam(sdb.dirPreserve(), DEF_PARAM_DIR_PRESERVE, 0);
  sdb.setNewExtension(Filename::DEF_EXTENSION);
  addOptionParam(&sdb.newExtension(), String::name(), DEF_PARAM_EXTENSION);
  return true;
}
