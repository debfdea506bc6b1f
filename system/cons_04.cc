// Console: redirection: open, close, closeStack, push and pop.
#include "Console.h"
#include "Error.h"

// The current console is pushed and the given file becomes the console; the caller's File ends up
// holding the stack slot's former contents.
bool Console::redirect(File& file) {
  file.setLineWrap(DEF_LINE_WRAP);
  push(cons_d);
  cons_d.swap(file);
  return true;
}

bool Console::open(const SysString& name, File::MODE mode) {
  File file;
  // A console must be writable: "-" opened READ_ONLY gives standard input and is refused here too.
  if (!file.open(name, mode, File::TEXT) || file.fp_d == nullptr ||
      file.mode_d == File::READ_ONLY) {
    Error::handle(CLASS_NAME, L"open", Error::ERR_IO, FCLIB_UNIT, __LINE__);
    if (file.isOpen()) file.close();
    return false;
  }
  return redirect(file);
}

bool Console::open(File::STREAM stream) {
  // Standard input is read only and NO_STREAM has no stream.
  File file(stream);
  if (file.fp_d == nullptr || file.mode_d == File::READ_ONLY) {
    Error::handle(CLASS_NAME, L"open", Error::ERR_IO, FCLIB_UNIT, __LINE__);
    // Released so the destructor doesn't warn about an open standard input.
    file.release();
    return false;
  }
  return redirect(file);
}

bool Console::push(File& file) {
  if (file.fp_d == nullptr || file.mode_d == File::READ_ONLY) {
    return Error::handle(CLASS_NAME, L"push", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  // One slot always stays unused: with a stack size of 4, at most 3 files are pushed.
  if (size_d + 1 >= stack_size_d) {
    return Error::handle(CLASS_NAME, L"push", ERR_TOOMANY, FCLIB_UNIT, __LINE__);
  }
  file.swap(stack_d[size_d]);
  size_d++;
  return true;
}

bool Console::pop(File& file) {
  if (size_d == 0) {
    return Error::handle(CLASS_NAME, L"pop", Error::ERR_STACK, FCLIB_UNIT, __LINE__);
  }
  if (file.fp_d != nullptr) {
    return Error::handle(CLASS_NAME, L"pop", File::ERR_NOTCLS, FCLIB_UNIT, __LINE__);
  }
  size_d--;
  file.swap(stack_d[size_d]);
  return true;
}

bool Console::close() {
  File popped;
  File old;
  if (!pop(popped)) {
    return Error::handle(CLASS_NAME, L"close", Error::ERR_IO, FCLIB_UNIT, __LINE__);
  }
  old.swap(cons_d);
  // The previous console is restored before the old one closes, so a close failure reports on it.
  cons_d.swap(popped);
  if (!old.close()) {
    return Error::handle(CLASS_NAME, L"close", Error::ERR_IO, FCLIB_UNIT, __LINE__);
  }
  return true;
}

bool Console::closeStack() {
  bool all = true;
  while (size_d > 0) all = close() && all;
  return all;
}
