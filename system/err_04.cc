// Error: the fatal end, the object-file hook and unit names.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Console.h"
#include "Error.h"
#include "File.h"

void Error::exit() {
  exiting_d = true;
  Console::broadcast(EXITING_MESSAGE);
  closeSof();
  File::cleanTemps();
  Console::closeStack();
  std::exit(1);
}

bool Error::setSofPointer(bool (*hook)()) {
  sof_hook_d = hook;
  sof_hook_set_d = true;
  return true;
}

bool Error::closeSof() {
  if (sof_hook_set_d && sof_hook_d != nullptr) return sof_hook_d();
  return true;
}

SysString Error::unitName(const char* file) {
  if (file == nullptr) return SysString();
  const char* end = file + strlen(file);
  const char* base = strrchr(file, '/');
  base = base == nullptr ? file : base + 1;
  const char* dot = strrchr(base, '.');
  if (dot != nullptr) end = dot;

  // Headers keep their folder: "include/Vector".
  const char* start = base;
  if (base - file >= 8 && strncmp(base - 8, "include/", 8) == 0) start = base - 8;

  unsigned char name[256];
  size_t n = static_cast<size_t>(end - start);
  if (n > sizeof(name) - 1) n = sizeof(name) - 1;
  memcpy(name, start, n);
  name[n] = 0;
  return SysString(name);
}
