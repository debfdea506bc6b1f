// CommandLine: arguments and the usage, help, version and echo printers.
#include "CommandLine.h"
#include "Console.h"
#include "Error.h"

namespace {

// Console output without wrapping while it lives; the console's width comes
// back afterwards. The console takes its first-use width before it is saved,
// so a printer that is the first output leaves the usual wrapping behind.
class Unwrapped {
 public:
  Unwrapped() {
    Console::initWrap();
    saved_ = Console::cons_d.getLineWrap();
    Console::cons_d.setLineWrap(-1);
  }
  ~Unwrapped() { Console::cons_d.setLineWrap(saved_); }
  Unwrapped(const Unwrapped&) = delete;
  Unwrapped& operator=(const Unwrapped&) = delete;

 private:
  int32_t saved_;
};

// Prints the text unwrapped, then ends the process unless in test mode.
bool printAndEnd(const String& text) {
  {
    Unwrapped unwrapped;
    Console::put(text);
  }
  if (!CommandLine::test_mode_d) Error::exit();
  return true;
}

}  // namespace

bool CommandLine::getArgument(String& argument, int32_t index) const {
  if (index < 0 || index >= numArguments()) return false;
  return argument.assign(args_d(index));
}

bool CommandLine::printUsage() {
  if (!usage_printed_d) {
    Unwrapped unwrapped;
    Console::put(usage_text_d);
    Console::put(USAGE_HELP_HINT);
    usage_printed_d = true;
  }
  if (!test_mode_d) Error::exit();
  return true;
}

bool CommandLine::printHelp() const { return printAndEnd(help_text_d); }

bool CommandLine::printVersion() const { return printAndEnd(version_text_d); }

bool CommandLine::printCommandLine() const {
  Unwrapped unwrapped;
  String line(ECHO_PREFIX);
  line.concat(echo_line_d);
  return Console::put(line);
}
