// Child-process runner for tests, the sanitizers' exit status and the check of
// a fatal end.
#include "ChildProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <regex>

#include "TestHelpers.h"

// A sanitizer fault ends the process with its own status, never with the
// fatal end's 1. The test programs link this unit whole, so every one of them
// carries these hooks.
extern "C" const char* __asan_default_options() { return "exitcode=99"; }
extern "C" const char* __ubsan_default_options() { return "exitcode=99:print_stacktrace=1"; }
static_assert(SANITIZER_EXIT_STATUS == 99, "keep the hooks' exitcode in step");

namespace {

bool in_child = false;

}  // namespace

// A child holds the parent's heap, copied at the fork, and most children end
// on a fatal path with their objects alive: the leak scan at its exit would
// cost more than the test and find only what the parent frees itself. The
// parent, which runs to its normal end, is scanned.
extern "C" int __lsan_is_turned_off() { return in_child ? 1 : 0; }

namespace {

// Sends every failure the child's body records to the parent, which fails the
// calling test with it.
class ChildFailureReporter : public ::testing::EmptyTestEventListener {
 public:
  explicit ChildFailureReporter(int fd) : fd_(fd) {}
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    if (!result.failed()) return;
    std::string text = std::string(result.file_name() ? result.file_name() : "?") + ":" +
                       std::to_string(result.line_number()) + ": " + result.message() + "\n";
    for (size_t done = 0; done < text.size();) {
      ssize_t n = write(fd_, text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
  }

 private:
  int fd_;
};

std::string drain(int fd) {
  std::string out;
  char buf[65536];
  ssize_t n;
  while ((n = read(fd, buf, sizeof(buf))) > 0) out.append(buf, static_cast<size_t>(n));
  close(fd);
  return out;
}

}  // namespace

ChildResult runInChild(const std::function<void()>& body) {
  fflush(stdout);
  int out[2];
  int failures[2];
  if (pipe(out) != 0 || pipe(failures) != 0) std::abort();
  pid_t pid = fork();
  if (pid < 0) std::abort();
  if (pid == 0) {
    in_child = true;
    close(out[0]);
    close(failures[0]);
    dup2(out[1], STDOUT_FILENO);
    close(out[1]);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ChildFailureReporter(failures[1]));
    body();
    fflush(stdout);
    _exit(0);
  }
  close(out[1]);
  close(failures[1]);
  ChildResult result{drain(out[0]), 0};
  // The child has closed its output; failures are few and short.
  const std::string failed = drain(failures[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (!failed.empty()) ADD_FAILURE() << "failure inside the child process:\n" << failed;
  return result;
}

bool matchesWhole(const std::string& text, const std::string& pattern) {
  return std::regex_match(text, std::regex(pattern));
}

std::vector<std::string> wholeMatch(const std::string& text, const std::string& pattern) {
  std::smatch m;
  std::vector<std::string> groups;
  if (std::regex_match(text, m, std::regex(pattern))) {
    for (const auto& group : m) groups.push_back(group.str());
  }
  return groups;
}

bool matchesPart(const std::string& text, const std::string& pattern) {
  return std::regex_search(text, std::regex(pattern));
}

std::vector<std::vector<std::string>> allMatches(const std::string& text,
                                                 const std::string& pattern) {
  const std::regex re(pattern);
  std::vector<std::vector<std::string>> matches;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
       ++it) {
    std::vector<std::string> groups;
    for (const auto& group : *it) groups.push_back(group.str());
    matches.push_back(std::move(groups));
  }
  return matches;
}

std::string replaceMatches(const std::string& text, const std::string& pattern,
                           const std::string& format, bool multiline) {
  const auto flags =
      multiline ? std::regex::ECMAScript | std::regex::multiline : std::regex::ECMAScript;
  return std::regex_replace(text, std::regex(pattern, flags), format);
}

std::string errorLine(const std::string& unit, const std::string& cname, const std::string& method,
                      int code, const std::string& message) {
  return unit + ":N: Error in " + cname + "::" + method + " [" + std::to_string(code) + "] " +
         message + "\n";
}

std::string fatalReport(const std::string& unit, const std::string& cname,
                        const std::string& method, int code, const std::string& message) {
  return errorLine(unit, cname, method, code, message) + EXITING_TEXT;
}

std::string sofClosing(const std::vector<std::string>& paths) {
  std::string out = "\nClosing all Sof files.\n";
  for (const auto& path : paths) out += "\n\tclosing " + path + ".\n";
  return out + "\nAll Sof files are closed.\n";
}

namespace {

// The text cut after each newline (the last piece without one).
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end + 1 - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

// Console output with its wrapping undone and, on each line where `expected`
// writes a report's line number as N, the number shown as N.
std::string asExpected(const std::string& out, const std::string& expected) {
  std::vector<std::string> got = splitLines(unwrapped(out));
  const std::vector<std::string> want = splitLines(expected);
  std::string text;
  for (size_t i = 0; i < got.size(); i++) {
    if (i < want.size() && got[i] != want[i] &&
        want[i].find(":N: Error in ") != std::string::npos) {
      got[i] = noLines(got[i]);
    }
    text += got[i];
  }
  return text;
}

}  // namespace

::testing::AssertionResult printsExactly(const std::string& out, const std::string& expected) {
  const std::string got = asExpected(out, expected);
  if (got == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected output:\n"
                                       << expected << "\noutput (wrapping undone):\n"
                                       << got;
}

::testing::AssertionResult endsFatally(const ChildResult& r, const std::string& expected) {
  ::testing::AssertionResult same = printsExactly(r.out, expected);
  if (r.status == 1 && same) return same;
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  if (r.status != 1) failure << "exit status " << r.status << ", not 1\n";
  return same ? failure << "output:\n" << r.out : failure << same.message();
}

void expectFatal(const std::function<void()>& body, const std::string& expected) {
  EXPECT_TRUE(endsFatally(runInChild(body), expected));
}
