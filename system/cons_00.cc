// Console: put and broadcast.
#include "Console.h"

#include <cstdio>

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
  initWrap();
  SysString scratch;
  const SysString& line = withNewline(text, scratch);
  // A failing console write or flush reports through the console again: that
  // report goes out as plain bytes, so it cannot fail and report in turn.
  static bool busy = false;
  if (busy) {
    if (cons_d.fp_d == nullptr) return true;
    cons_d.writeChars(line.getValue(), line.getValue() + line.length());
    cons_d.column_position_d = 0;
    cons_d.flushBytes();
    return true;
  }
  busy = true;
  cons_d.put(line);
  cons_d.flush();
  busy = false;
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
