// Shared by the command-line tests: the console texts of a command line that
// ends the process, and a parse of 8-bit words.
#pragma once

#include <string>
#include <vector>

#include "CommandLine.h"

inline const std::string USAGE = "\n\tspecify the -help option for more information\n\n";

// Parses the words (the first is the program name).
inline bool parseWords(CommandLine& cmdl, const std::vector<std::string>& words) {
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  return cmdl.parse(static_cast<int>(argv.size()), argv.data());
}
