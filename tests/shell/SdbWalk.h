// Shared by the database tests: a whole walk as text.
#pragma once

#include <string>

#include "Sdb.h"
#include "TestHelpers.h"

// Every name of the walk, joined by " "; "(empty)" when it cannot start.
inline std::string walk(Sdb& sdb) {
  std::string out;
  if (!sdb.gotoFirst()) return "(empty)";
  Filename name;
  for (bool more = sdb.getName(name); more; more = sdb.gotoNext() && sdb.getName(name)) {
    out += (out.empty() ? "" : " ") + narrow(name);
  }
  return out;
}
