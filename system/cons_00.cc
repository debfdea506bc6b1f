// Console: stand-in output to standard output.
#include <cstdio>
#include <string>

#include "Console.h"

namespace {
bool writeText(const SysString& text) {
  std::string bytes;
  const wchar_t* p = text.getValue();
  for (; *p; ++p) bytes.push_back(static_cast<char>(*p & 0xFF));
  if (bytes.empty() || bytes.back() != '\n') bytes.push_back('\n');
  fwrite(bytes.data(), 1, bytes.size(), stdout);
  return fflush(stdout) == 0;
}
}  // namespace

bool Console::put(const SysString& text) { return writeText(text); }
bool Console::broadcast(const SysString& text) { return writeText(text); }
bool Console::closeStack() { return true; }
