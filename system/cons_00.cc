// Console: put and broadcast.
#include "Console.h"

namespace {

// The text as written: with a final newline when it lacks one.
const SysString& withNewline(const SysString& text, SysString& scratch) {
  int32_t len = text.length();
  if (len > 0 && text.getValue()[len - 1] == L'\n') return text;
  scratch.setCapacity(len + 1);
  scratch.assign(text);
  scratch.concat(File::WRAP_TERM_STR);
  return scratch;
}

}  // namespace

bool Console::put(const SysString& text) {
  if (size_d == 0 && !initialized_wrap_d) {
    cons_d.setLineWrap(DEF_LINE_WRAP);
    initialized_wrap_d = true;
  }
  SysString scratch;
  cons_d.put(withNewline(text, scratch));
  cons_d.flush();
  return true;
}

bool Console::broadcast(const SysString& text) {
  SysString scratch;
  const SysString& line = withNewline(text, scratch);
  cons_d.put(line);
  if (size_d > 0 && !initialized_wrap_d) {
    stack_d[size_d - 1].setLineWrap(DEF_LINE_WRAP);
    initialized_wrap_d = true;
  }
  for (int32_t i = size_d - 1; i >= 0; i--) stack_d[i].put(line);
  return true;
}
