// Filename: parts of a path (getBase, getExt, getDir, getName, delimiters).
#include "Filename.h"

#include "Error.h"

namespace {

// count characters of path from offset into out (count -1: to the end); out
// may be the path itself.
void part(String& out, const SysString& path, int32_t offset, int32_t count) {
  // When out is the path itself, substr reads from a copy so the source text survives while out is
  // written.
  if (&out == &path) {
    String copy(path);
    copy.substr(out, offset, count);
  } else {
    path.substr(out, offset, count);
  }
}

// Callers add 1 to this, so a path without a slash starts its base at 0.
int32_t lastSlash(const SysString& path) { return path.lastStr(Filename::SLASH); }

// Where the base starts and where its extension's "." stands (-1: none).
struct BaseParts {
  int32_t start;
  int32_t dot;
};

// A dot before the last slash belongs to a directory and is ignored. "a.d/f" gives start 4 and dot
// -1, "a/f.txt" gives start 2 and dot 3, and ".rc" gives start 0 and dot 0.
BaseParts baseParts(const SysString& path) {
  int32_t start = lastSlash(path) + 1;
  int32_t dot = path.lastStr(Filename::DOT);
  return {start, dot >= start ? dot : -1};
}

}  // namespace

// Every getter below works only when os_d is UNIX. Otherwise it reports ERR_ARG and the Unix
// helper is not called.
bool Filename::checkUnix(const wchar_t* method) const {
  if (os_d == UNIX) return true;
  return Error::handle(CLASS_NAME, method, Error::ERR_ARG, FCLIB_UNIT, __LINE__);
}

bool Filename::getBase(String& base) const { return checkUnix(L"getBase") && getBaseUnix(base); }
bool Filename::getExt(String& ext) const { return checkUnix(L"getExt") && getExtUnix(ext); }
bool Filename::getDir(String& dir) const { return checkUnix(L"getDir") && getDirUnix(dir); }
bool Filename::getName(String& name) const { return checkUnix(L"getName") && getNameUnix(name); }
bool Filename::getDirDelim(String& delim) const {
  return checkUnix(L"getDirDelim") && getDirDelimUnix(delim);
}
bool Filename::getFileDelim(String& delim) const {
  return checkUnix(L"getFileDelim") && getFileDelimUnix(delim);
}

bool Filename::getBaseUnix(String& base) const {
  part(base, *this, lastSlash(*this) + 1, -1);
  return true;
}

// The extension is the text after the base's last dot, and an empty string when there is none. For
// example, "dir/f.tar.gz" gives "gz".
bool Filename::getExtUnix(String& ext) const {
  BaseParts parts = baseParts(*this);
  if (parts.dot < 0) {
    ext.clear(Integral::RESET);
  } else {
    part(ext, *this, parts.dot + 1, -1);
  }
  return true;
}

bool Filename::getDirUnix(String& dir) const {
  dirOf(dir, *this);
  return true;
}

// The name is the base without its extension: "dir/f.tar.gz" has start 4 and dot 9, so 5
// characters give "f.tar". Without a dot the name is the whole base.
bool Filename::getNameUnix(String& name) const {
  BaseParts parts = baseParts(*this);
  part(name, *this, parts.start, parts.dot < 0 ? -1 : parts.dot - parts.start);
  return true;
}

bool Filename::getDirDelimUnix(String& delim) const { return delim.assign(SLASH); }

bool Filename::getFileDelimUnix(String& delim) const { return delim.assign(DOT); }
