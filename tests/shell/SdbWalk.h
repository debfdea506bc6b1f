// Shared by the database tests: a whole walk as text, and the binary form of
// a list entry.
#pragma once

#include <cstdint>
#include <string>

#include "Sdb.h"
#include "SofBytes.h"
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

// A binary list entry: the name as a String (length and bytes), the flag as
// a Boolean (one byte).
inline std::string binPair(const std::string& name, bool is_list) {
  return le32(static_cast<uint32_t>(name.size())) + name + std::string(1, is_list ? '\1' : '\0');
}
