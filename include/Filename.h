// Filename: a file name that takes itself apart and rewrites itself.
//
// A String holding a path, plus the operating-system convention the path
// follows. Only the Unix convention is implemented: every path operation on a
// name of another convention is fatal 52. Besides the parts of a path
// (directory, base, name, extension) a Filename can rewrite itself into an
// output name under another directory and with another extension, make itself
// unique among existing files, and create the directories a path needs.
//
// Unix reading of a path, from the last "/" and the last ".":
//   directory  the text before the last "/" (empty without one, or when it is
//              the first character);
//   base       the text after the last "/", extension included;
//   name       the base up to the last "." (the whole base when no "." lies in
//              it; empty when the "." is its first character);
//   extension  the text after the last ".", empty when no "." lies in the base.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Integral.h"
#include "MemoryManager.h"
#include "String.h"

class Filename : public String {
 public:
  enum OS : int32_t { UNIX = 0, WINDOWS, MACINTOSH };

  static const String CLASS_NAME;
  static const String SLASH;
  static const String DOT;
  static const String DEF_EXTENSION;
  static MemoryManager mgr_d;

  static constexpr int32_t ERR = 45200;

  explicit Filename(int32_t capacity = 0) : String(capacity), os_d(UNIX) {}
  Filename(const wchar_t* text, OS os = UNIX) : String(text), os_d(os) {}
  Filename(const Filename& other) : String(0), os_d(UNIX) { assign(other); }
  ~Filename() = default;

  Filename& operator=(const Filename& other) {
    assign(other);
    return *this;
  }

  static void* operator new(size_t size) { return mgr_d.getObject(size, CLASS_NAME); }
  static void operator delete(void* ptr) { mgr_d.release(ptr); }

  static const String& name() { return CLASS_NAME; }

  // The convention and the text; the text alone keeps the convention.
  bool assign(const Filename& other) {
    setOS(other.os_d);
    return SysString::assign(other);
  }
  bool assign(const String& text) { return SysString::assign(text); }
  using String::assign;

  bool setOS(OS os) {
    os_d = os;
    return true;
  }
  OS getOS() const { return os_d; }

  // ---- parts of the path (fn_04) ----
  bool getBase(String& base) const;
  bool getExt(String& ext) const;
  bool getDir(String& dir) const;
  bool getName(String& name) const;
  bool getDirDelim(String& delim) const;
  bool getFileDelim(String& delim) const;

  bool getBaseUnix(String& base) const;
  bool getExtUnix(String& ext) const;
  bool getDirUnix(String& dir) const;
  bool getNameUnix(String& name) const;
  bool getDirDelimUnix(String& delim) const;
  bool getFileDelimUnix(String& delim) const;

  // Placeholders of the conventions not implemented: false, nothing stored.
  bool getBaseWin(String&) const { return false; }
  bool getExtWin(String&) const { return false; }
  bool getDirWin(String&) const { return false; }
  bool getNameWin(String&) const { return false; }
  bool getDirDelimWin(String&) const { return false; }
  bool getFileDelimWin(String&) const { return false; }
  bool getBaseMac(String&) const { return false; }
  bool getExtMac(String&) const { return false; }
  bool getDirMac(String&) const { return false; }
  bool getNameMac(String&) const { return false; }
  bool getDirDelimMac(String&) const { return false; }
  bool getFileDelimMac(String&) const { return false; }

  // ---- output names and directories (fn_05) ----
  // Rewrites the name into new_dir (keeping the last `levels` directory
  // levels of its own directory) with new_ext (the old one when empty).
  bool transform(const String& new_dir, const String& new_ext, int32_t levels);
  // The output directory of transform.
  bool preserveDirName(String& result, const String& new_dir, const String& old_dir,
                       int32_t levels) const;
  // When a file of this name exists: the first free name with "_" and a
  // number before the extension.
  bool transformUniquely();
  // Creates every missing directory of the path; true when it exists after.
  static bool buildPath(const String& path);

 private:
  OS os_d;

  // The Unix directory of a path (see the header comment).
  static void dirOf(String& dir, const SysString& path);
  // Directory, name and extension of the current name.
  void split(String& dir, String& base_name, String& ext) const;
  // Fatal 52 under the method's name unless the convention is Unix.
  bool checkUnix(const wchar_t* method) const;
  // The stem of a new name: the directory and "/" when there is one, then
  // the name.
  static void joinDir(String& result, const String& dir, const String& name);
  // Appends "." and the extension, or nothing for an empty extension.
  static void joinExt(String& result, const String& ext);
};

inline const String Filename::CLASS_NAME{L"Filename"};
inline const String Filename::SLASH{L"/"};
inline const String Filename::DOT{L"."};
inline const String Filename::DEF_EXTENSION{L"sof"};
inline MemoryManager Filename::mgr_d{sizeof(Filename), Filename::CLASS_NAME,
                                     MemoryManager::DEF_GROW};
