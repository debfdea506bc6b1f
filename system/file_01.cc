// File: debug.
#include "File.h"

#include "DebugLine.h"

bool File::debug(const wchar_t* message) const {
  SysString stream;
  if (fp_d == nullptr) {
    stream.assign(L"null");
  } else if (fp_d == stdout) {
    stream.assign(L"stdout");
  } else if (fp_d == stdin) {
    stream.assign(L"stdin");
  } else if (fp_d == stderr) {
    stream.assign(L"stderr");
  } else {
    // Any other stream is shown by its descriptor number, as "desc #3".
    stream.assign(L"desc #");
    stream.concat(static_cast<int32_t>(fileno(fp_d)));
  }
  // Only these fields are listed; the retry count, retry delay and buffer are not shown.
  DebugLine out(CLASS_NAME, message);
  out.put(L"fp_d", stream);
  out.put(L"mode_d", mode_d);
  out.put(L"type_d", type_d);
  out.put(L"byte_mode_d", byte_mode_d);
  out.put(L"byte_swap_d", byte_swap_d);
  out.put(L"lock_d", lock_d);
  out.put(L"indent_level_d", indent_level_d);
  out.put(L"line_wrap_d", line_wrap_d);
  out.put(L"column_position_d", column_position_d);
  return true;
}
