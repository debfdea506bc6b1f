// Integral: process helpers and the enumerations shared by every class.
//
// A static class: it holds the debug levels, clear modes, comparison results
// and sort orders that all classes use, plus the process-wide helpers (name
// expansion, environment look-up, temporary names, the normal end of a run).
#pragma once

#include <cstdint>

class SysString;
template <typename T>
class SysComplex;

class Integral {
 public:
  enum DEBUG : int32_t { NONE = 0, BRIEF, DETAILED, ALL };
  enum CMODE : int32_t { RETAIN = 0, RESET, RELEASE, FREE };
  enum COMPARE : int32_t { LESSER = 0, EQUAL, GREATER };
  enum ORDER : int32_t { ASCENDING = 0, DESCENDING };

  static const SysString CLASS_NAME;

  // Names: a lone "~" stands for $HOME; "$" starts a variable, "/" separates
  // directories.
  static const SysString ENV_HOME;
  static constexpr wchar_t ENV_MARKER = L'$';
  static constexpr wchar_t DIR_DELIM = L'/';
  static constexpr wchar_t DIR_HOME = L'~';

  // Temporary names: TMPDIR + TMP_FMT_0 + pid + TMP_FMT_1 + ppid + TMP_FMT_1
  // + TMP_TEMPLATE.
  static const SysString TMPDIR;
  static const SysString TMP_FMT_0;
  static const SysString TMP_FMT_1;
  static const SysString TMP_TEMPLATE;

  // Inert: nothing in the system uses these.
  static const SysString ENV_VAKT;
  static const SysString UNIX_CMD_COPY;
  static const SysString UNIX_CMD_MOVE;
  static const SysString UNIX_CMD_REDIR;
  static const SysString HELP_FORMAT;
  static const SysString HELP_OPTION;

  static inline DEBUG debug_level_d = NONE;

  // Expansion gives up (false) past these, so a value that names itself
  // ("~" in $HOME, "$X" in X) cannot expand without end.
  static constexpr int32_t MAX_EXPANSIONS = 1024;
  static constexpr int32_t MAX_EXPANDED_LENGTH = 65536;

  Integral() = delete;

  // True when |x - y| < (|x| + bound) * percent%; the tolerance follows x
  // only. Never true when either is not a number.
  static bool almostEqual(double x, double y, double percent, double bound);

  // Environment variable / login directory of a user: false and an empty
  // value when unknown.
  static bool getEnv(SysString& value, const SysString& name);
  static bool getLoginDir(SysString& directory, const SysString& user);

  // Trims the name, expands "~", "~user" and "$VAR" (longest set name; "\$"
  // is a plain "$"), then keeps what follows the last "//" from its second
  // "/". False when some part could not be expanded.
  static bool expandName(SysString& result, const SysString& name);

  static double floor(double value);
  static double sqrt(double value);
  // The value less its integral part, with the value's sign.
  static double fraction(double value);

  // ---- temporary files and the normal end ----
  // The normal end of a run: closes open object files, removes registered
  // temporary files, closes console redirections and frees the static
  // buffers. Returns 0 (false); the caller goes on.
  static bool exit();
  // A new unique temporary file (made empty, mode 0600) from the template
  // "/tmp/tmp_<pid>_<ppid>_XXXXXX" or a given one ending in "XXXXXX",
  // registered for removal at the end of the run. False and an empty name
  // when no unique name can be made.
  static bool makeTemp(SysString& name);
  static bool makeTemp(SysString& name, const SysString& name_template);
};

// Integral's constants are defined at the end of SysString.h, which completes
// the SysString / SysChar / Integral core; this header includes neither, so
// that SysChar and SysString can include it first.
