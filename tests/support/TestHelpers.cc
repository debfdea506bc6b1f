// Test helpers: files as bytes, unwrapped console output.
#include "TestHelpers.h"

#include <fstream>
#include <iterator>

#include "ChildProcess.h"

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string unwrapped(std::string out) {
  // A line of exactly the console's width is followed by the wrap's own line
  // end, which the text did not have.
  constexpr size_t WIDTH = 79;
  for (size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
    if (end - start == WIDTH && end + 1 < out.size() && out[end + 1] == '\n') out.erase(end + 1, 1);
  }
  for (size_t at; (at = out.find("\n>")) != std::string::npos;) out.erase(at, 2);
  return out;
}

std::string noLines(const std::string& out) {
  return replaceMatches(unwrapped(out), R"(([\w/]+):[0-9]+: Error in )", "$1:N: Error in ");
}

SysString wide(const std::string& text) {
  return SysString(reinterpret_cast<const unsigned char*>(text.c_str()));
}

std::string narrow(const SysString& text) {
  std::string out;
  for (const wchar_t* p = text.getValue(); *p; ++p) out.push_back(static_cast<char>(*p));
  return out;
}
