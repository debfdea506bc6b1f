// Filename: output names and directories (transform, preserveDirName,
// transformUniquely, buildPath).
#include "Filename.h"

#include "Error.h"
#include "File.h"

// Builds an output directory from new_dir followed by the last levels components of old_dir, after
// trailing slashes are trimmed from both. With new "out", old "a/b/c" and levels 2, pos walks back
// from 3 to 1 and the result is "out/b/c". Levels 0 gives new_dir, or old_dir when new_dir is
// empty. An old_dir with fewer components than levels gives old_dir itself, and an empty old_dir
// gives new_dir.
bool Filename::preserveDirName(String& result, const String& new_dir, const String& old_dir,
                               int32_t levels) const {
  String target(new_dir);
  String source(old_dir);
  target.trimRight(SLASH);
  source.trimRight(SLASH);

  if (source.length() == 0) return result.assign(target);

  if (levels > 0 && source.countTokens(SLASH) >= levels) {
    // Back from the end over `levels` delimiters; running out of them leaves
    // the position before the text.
    int32_t pos = source.length();
    for (int32_t i = 0; i < levels && pos >= 0; i++) {
      pos = pos > 0 ? source.lastStr(SLASH, pos - 1) : -1;
    }
    const wchar_t* tail = source.getValue() + pos + 1;
    result.setCapacity(target.length() + SLASH.length() + source.length() - (pos + 1));
    result.assign(target);
    result.concat(SLASH);
    return result.concat(tail);
  }
  if (levels > 0 || target.length() == 0) return result.assign(source);
  return result.assign(target);
}

void Filename::split(String& dir, String& base_name, String& ext) const {
  getDir(dir);
  getName(base_name);
  getExt(ext);
}

// Moves the name to a new directory and extension. The directory comes from preserveDirName,
// falling back to the old one when that is empty. new_ext replaces the old extension unless
// new_ext is empty. For example, "a/b/f.txt" with "out", "dat" and levels 1 becomes "out/b/f.dat".
bool Filename::transform(const String& new_dir, const String& new_ext, int32_t levels) {
  String dir;
  String base_name;
  String ext;
  split(dir, base_name, ext);

  String out_dir;
  preserveDirName(out_dir, new_dir, dir, levels);
  if (out_dir.length() == 0) out_dir.assign(dir);

  String result(out_dir.length() + base_name.length() + ext.length() + new_ext.length() + 2);
  joinDir(result, out_dir, base_name);
  joinExt(result, new_ext.length() > 0 ? new_ext : ext);
  return SysString::assign(result);
}

// A name that does not exist is left alone. Otherwise numbers are tried in turn after the stem and
// an underscore, keeping the old extension, until a free name is found. For example, an existing
// "f.txt" becomes "f_0.txt", or "f_1.txt" if that also exists.
bool Filename::transformUniquely() {
  if (!File::exists(*this)) return true;

  String dir;
  String base_name;
  String ext;
  split(dir, base_name, ext);

  String stem;
  joinDir(stem, dir, base_name);
  stem.concat(L"_");

  String candidate;
  for (uint32_t k = 0;; k++) {
    candidate.assign(stem);
    candidate.concat(static_cast<int32_t>(k), SysString::DEF_FMT_LONG);
    joinExt(candidate, ext);
    if (!File::exists(candidate)) break;
  }
  return SysString::assign(candidate);
}

// Creates path and any missing parents, parents first, by recursion on dirOf. Returns true at once
// when path exists. A path whose directory part equals itself, such as an empty one, is reported
// as ERR_ARG, which ends the recursion.
bool Filename::buildPath(const String& path) {
  if (File::exists(path)) return true;

  String dir;
  dirOf(dir, path);
  if (dir.eq(path)) {
    return Error::handle(CLASS_NAME, L"buildPath", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  // The parent's result is ignored; mkdir and the final exists check decide.
  buildPath(dir);
  // A failing mkdir has warned; the answer is whether the directory is there.
  File::mkdir(path);
  return File::exists(path);
}
