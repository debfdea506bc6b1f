// Small helpers shared by the tests: whole files as bytes, and console output
// with the 79-column wrapping undone.
#pragma once

#include <string>

// The bytes of a file ("" when it cannot be read).
std::string readBytes(const std::string& path);
// Replaces the file's contents by these bytes.
void writeBytes(const std::string& path, const std::string& bytes);
// Console output with every wrap ("\n" then ">") removed, for matching long
// report lines whatever their line numbers.
std::string unwrapped(std::string out);
