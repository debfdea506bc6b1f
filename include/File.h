// File: a file on a byte stream, or one of the standard streams.
//
// Stand-in until the full class arrives: only the temporary-file registry.
#pragma once

#include "SysString.h"

class File {
 public:
  static const SysString CLASS_NAME;

  static bool cleanTemps();
};

inline const SysString File::CLASS_NAME{L"File"};
