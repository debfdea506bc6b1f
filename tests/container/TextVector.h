// Vectors of texts built from and read back as 8-bit strings, for the tests.
#pragma once

#include <string>
#include <vector>

#include "String.h"
#include "TestHelpers.h"
#include "Vector.h"

inline Vector<String> texts(const std::vector<std::string>& items) {
  Vector<String> v;
  for (const std::string& item : items) v.concat(String(wide(item)));
  return v;
}

inline std::vector<std::string> items(const Vector<String>& v) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < v.length(); i++) out.push_back(narrow(v(i)));
  return out;
}
