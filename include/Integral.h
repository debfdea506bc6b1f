// Integral: process helpers and the enumerations shared by every class.
//
// A static class: it holds the debug levels, clear modes, comparison results
// and sort orders that all classes use, plus the process-wide helpers (name
// expansion, environment look-up, temporary names, the normal end of a run).
#pragma once

#include <cstdint>

class SysString;

class Integral {
 public:
  enum DEBUG : int32_t { NONE = 0, BRIEF, DETAILED, ALL };
  enum CMODE : int32_t { RETAIN = 0, RESET, RELEASE, FREE };
  enum COMPARE : int32_t { LESSER = 0, EQUAL, GREATER };
  enum ORDER : int32_t { ASCENDING = 0, DESCENDING };

  static const SysString CLASS_NAME;

  Integral() = delete;
};

// Integral's constants are defined at the end of SysString.h, which completes
// the SysString / SysChar / Integral core; this header includes neither, so
// that SysChar and SysString can include it first.
