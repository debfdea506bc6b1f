// Filename: helpers shared by the path operations (dirOf, joinDir, joinExt).
#include "Filename.h"

// The directory is everything before the last slash: "x/y/z" gives "x/y". No slash, or a slash
// only at position 0, gives an empty dir, so "/a" gives "".
void Filename::dirOf(String& dir, const SysString& path) {
  // When the output aliases the input, the work is done on a copy.
  if (&dir == &path) {
    String copy(path);
    return dirOf(dir, copy);
  }
  int32_t slash = path.lastStr(SLASH);
  if (slash <= 0) {
    dir.clear(Integral::RESET);
  } else {
    path.substr(dir, 0, slash);
  }
}

// No slash follows an empty dir, so a bare name stays as it is.
void Filename::joinDir(String& result, const String& dir, const String& name) {
  result.assign(dir);
  if (dir.length() > 0) result.concat(SLASH);
  result.concat(name);
}

void Filename::joinExt(String& result, const String& ext) {
  if (ext.length() == 0) return;
  result.concat(DOT);
  result.concat(ext);
}
