// Small helpers shared by the tests: whole files as bytes, console output with
// the 79-column wrapping undone, and 8-bit text to and from SysString.
#pragma once

#include <string>

#include "SysString.h"

// The bytes of a file ("" when it cannot be read).
std::string readBytes(const std::string& path);
// Replaces the file's contents by these bytes.
void writeBytes(const std::string& path, const std::string& bytes);
// Console output with its 79-column wrapping undone: every wrap ("\n" then
// ">") removed, and the empty line the wrap adds after a line of exactly 79
// columns. Long report lines then read the same whatever their line numbers.
std::string unwrapped(std::string out);
// Unwrapped console output with the line number of every report replaced by N
// ("sdb_06:N: Error in ..."), also where a report follows other text on its line.
std::string noLines(const std::string& out);
// 8-bit text as a SysString (byte b is the character b), and back (each
// character's low byte).
SysString wide(const std::string& text);
std::string narrow(const SysString& text);
