// Runs a piece of code in a child process and collects its standard output
// and exit status: the way to test fatal reports, which end the process.
#pragma once

#include <functional>
#include <string>

struct ChildResult {
  std::string out;  // everything the child wrote to standard output
  int status;       // exit status; 128 + signal number when killed by a signal
};

// The child runs `body`, flushes standard output and exits 0 unless the body
// ended the process itself.
ChildResult runInChild(const std::function<void()>& body);
