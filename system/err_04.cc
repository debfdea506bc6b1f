// Error: the fatal end and the object-file hook.
#include "Error.h"

#include <cstdlib>

#include "Console.h"
#include "File.h"

void Error::exit() {
  // Set first: reports raised by the steps below see it, so a fatal one ends the process at once
  // and temporary-file removal stays silent.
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
