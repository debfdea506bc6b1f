// Waits that return at once. Include this header in one unit of a test
// program only: it replaces the process's sleep() by one that records the
// seconds asked for and returns, so that retries cost no time and the waits
// they ask for can be checked.
#pragma once

#include <string>
#include <vector>

// The seconds asked for by every sleep() of this process, in order.
inline std::vector<unsigned int> sleep_log;

// The seconds asked for so far, joined by " " ("" when none); empties the log.
inline std::string takeSleepLog() {
  std::string out;
  for (unsigned int seconds : sleep_log) out += (out.empty() ? "" : " ") + std::to_string(seconds);
  sleep_log.clear();
  return out;
}

extern "C" unsigned int sleep(unsigned int seconds) {
  sleep_log.push_back(seconds);
  return 0;
}
