// Filename: the parts of a path, output names, unique names and directories.
#include "Filename.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "ChildProcess.h"
#include "Error.h"
#include "File.h"
#include "TempDir.h"
#include "TestHelpers.h"

namespace {

// Turns bytes into a String through wide, for new directories and extensions.
String text(const std::string& bytes) { return String(wide(bytes).getValue()); }

Filename path(const std::string& bytes) { return Filename(wide(bytes).getValue()); }

bool isDirectory(const std::string& name) {
  struct stat status;
  // True only when stat succeeds and the path is a directory; a missing path gives false.
  return stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Makes an empty file so that the name exists on disk.
void touch(const std::string& name) { writeBytes(name, ""); }

TEST(FilenameParts, UnixReading) {
  struct Case {
    const char* path;
    const char* dir;
    const char* base;
    const char* name;
    const char* ext;
  };
  // A file at the root has an empty dir; the extension starts after the last "." of the base, so
  // ".profile" has an empty name; a trailing "/" leaves the base empty; "c." has an empty
  // extension.
  const Case cases[] = {
      {"/a/b/c.txt", "/a/b", "c.txt", "c", "txt"},
      {"c.txt", "", "c.txt", "c", "txt"},
      {"/c.txt", "", "c.txt", "c", "txt"},
      {"/a/b/.profile", "/a/b", ".profile", "", "profile"},
      {"a.b.c", "", "a.b.c", "a.b", "c"},
      // No "." after the last "/": no extension, the name is the whole base.
      {"noext", "", "noext", "noext", ""},
      {"/a/b.d/c", "/a/b.d", "c", "c", ""},
      {"/a/b/", "/a/b", "", "", ""},
      {"c.", "", "c.", "c", ""},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Filename fn = path(c.path);
    // Each part starts as "old", so an empty result shows that the getter overwrote it.
    String dir(L"old");
    String base(L"old");
    String name(L"old");
    String ext(L"old");
    EXPECT_TRUE(fn.getDir(dir));
    EXPECT_TRUE(fn.getBase(base));
    EXPECT_TRUE(fn.getName(name));
    EXPECT_TRUE(fn.getExt(ext));
    EXPECT_EQ(narrow(dir), c.dir);
    EXPECT_EQ(narrow(base), c.base);
    EXPECT_EQ(narrow(name), c.name);
    EXPECT_EQ(narrow(ext), c.ext);
  }
}

TEST(FilenameParts, DelimitersAndClassName) {
  Filename fn(L"a/b.c");
  String delim;
  EXPECT_TRUE(fn.getDirDelim(delim));
  EXPECT_EQ(narrow(delim), "/");
  EXPECT_TRUE(fn.getFileDelim(delim));
  EXPECT_EQ(narrow(delim), ".");
  EXPECT_EQ(narrow(Filename::name()), "Filename");
  EXPECT_EQ(narrow(Filename::DEF_EXTENSION), "sof");
}

TEST(FilenameParts, APartMayBeStoredIntoTheNameItself) {
  Filename fn(L"/a/b/c.txt");
  // The part may be written into the filename itself: "/a/b/c.txt" becomes "/a/b", whose base is
  // then "b".
  fn.getDir(fn);
  EXPECT_EQ(narrow(fn), "/a/b");
  fn.getBase(fn);
  EXPECT_EQ(narrow(fn), "b");
}

TEST(FilenameCopy, ConventionAndTextTravelTogether) {
  Filename other(L"x.y", Filename::WINDOWS);
  Filename copy(other);
  EXPECT_EQ(copy.getOS(), Filename::WINDOWS);
  EXPECT_EQ(narrow(copy), "x.y");

  Filename fn(L"a");
  EXPECT_EQ(fn.getOS(), Filename::UNIX);
  // Assigning a Filename takes its convention; assigning a String keeps the current one, so fn
  // stays WINDOWS at the end.
  fn.assign(other);
  EXPECT_EQ(fn.getOS(), Filename::WINDOWS);
  // A plain text keeps the convention.
  Filename unix_name(L"b");
  unix_name.assign(String(L"c.d"));
  EXPECT_EQ(unix_name.getOS(), Filename::UNIX);
  EXPECT_EQ(narrow(unix_name), "c.d");
  fn.assign(String(L"e"));
  EXPECT_EQ(fn.getOS(), Filename::WINDOWS);
}

TEST(FilenameCopy, NewObjectsComeFromThePool) {
  auto* fn = new Filename(L"pooled.txt");
  auto* copy = new Filename(*fn);
  EXPECT_EQ(narrow(*copy), "pooled.txt");
  delete fn;
  delete copy;
}

TEST(FilenameConvention, OtherConventionsAreRefused) {
  struct Case {
    const char* method;
    // Each getter is called through a member pointer, so one loop covers all six under the
    // MACINTOSH convention.
    bool (Filename::*get)(String&) const;
  };
  const Case cases[] = {
      {"getBase", &Filename::getBase},         {"getExt", &Filename::getExt},
      {"getDir", &Filename::getDir},           {"getName", &Filename::getName},
      {"getDirDelim", &Filename::getDirDelim}, {"getFileDelim", &Filename::getFileDelim},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    ChildResult r = runInChild([&] {
      Filename fn(L"/a/b.c", Filename::MACINTOSH);
      String part;
      (fn.*c.get)(part);
      printf("returned\n");
    });
    // "returned" is never printed: each getter ends the child with the invalid-argument report.
    EXPECT_TRUE(endsFatally(r, fatalReport("fn_04", "Filename", c.method, 52, "Invalid argument")));
  }
}

TEST(FilenameConvention, UnimplementedConventionsDoNothing) {
  Filename fn(L"/a/b.c");
  String part(L"kept");
  // The Windows and Macintosh variants return false and leave the text as it was.
  EXPECT_FALSE(fn.getBaseWin(part));
  EXPECT_FALSE(fn.getFileDelimMac(part));
  EXPECT_EQ(narrow(part), "kept");
}

TEST(FilenameTransform, OutputNames) {
  struct Case {
    const char* path;
    const char* new_dir;
    const char* new_ext;
    int32_t levels;
    const char* expected;
  };
  // levels is the number of trailing directories of the old path kept under the new one:
  // "/a/b/c.txt" at 1 keeps "b" and gives "/out/b/c.sof"; -1 acts as 0, an empty new directory
  // keeps the old one, and "c.txt", which has no directory, gives "/out/c.sof" at level 1.
  const Case cases[] = {
      {"/a/b/c.txt", "/out", "sof", 0, "/out/c.sof"},
      {"/a/b/c.txt", "/out", "sof", 1, "/out/b/c.sof"},
      {"/a/b/c.txt", "/out", "sof", 2, "/out/a/b/c.sof"},
      // Deeper than the path: the new directory is dropped.
      {"/a/b/c.txt", "/out", "sof", 3, "/a/b/c.sof"},
      // A trailing "/" on the new directory is ignored.
      {"/a/b/c.txt", "/out/", "sof", 0, "/out/c.sof"},
      {"/a/b/c.txt", "/out/", "sof", 1, "/out/b/c.sof"},
      {"/a/b/c.txt", "/out//", "sof", 2, "/out/a/b/c.sof"},
      {"/a/b/c.txt", "", "sof", 0, "/a/b/c.sof"},
      {"c.txt", "", "sof", 0, "c.sof"},
      {"c.txt", "/out", "sof", 1, "/out/c.sof"},
      {"/a/b/c.txt", "/out", "sof", -1, "/out/c.sof"},
      // An empty new extension keeps the old one.
      {"/a/b/c.txt", "/out", "", 0, "/out/c.txt"},
      // Without an extension no "." is added.
      {"/a/b/noext", "/out", "", 0, "/out/noext"},
      {"/a/b/noext", "/out", "sof", 0, "/out/noext.sof"},
      {"/a/b.d/c", "/out", "", 1, "/out/b.d/c"},
      {"x/y/z/c.txt", "out", "sof", 2, "out/y/z/c.sof"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.new_dir + " " + std::to_string(c.levels));
    Filename fn = path(c.path);
    EXPECT_TRUE(fn.transform(text(c.new_dir), text(c.new_ext), c.levels));
    EXPECT_EQ(narrow(fn), c.expected);
    // transform keeps the UNIX convention.
    EXPECT_EQ(fn.getOS(), Filename::UNIX);
  }
}

TEST(FilenameTransform, PreserveDirName) {
  struct Case {
    const char* new_dir;
    const char* old_dir;
    int32_t levels;
    const char* expected;
  };
  // A trailing "/" on either directory is dropped: "/out/" with "/" gives "/out", and "/a/b/" at 1
  // gives "/out/b"; an empty old directory gives the new one for any level.
  const Case cases[] = {
      {"/out", "", 2, "/out"},        {"/out/", "/", 0, "/out"},       {"/out", "/a/b", 0, "/out"},
      {"/out", "/a/b/", 1, "/out/b"}, {"/out", "/a/b", 2, "/out/a/b"}, {"/out", "/a/b", 3, "/a/b"},
      {"", "/a/b", 0, "/a/b"},        {"", "/a/b", 3, "/a/b"},         {"out", "a/b", 2, "out/a/b"},
  };
  Filename fn;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.new_dir) + " " + c.old_dir + " " + std::to_string(c.levels));
    String result(L"old");
    EXPECT_TRUE(fn.preserveDirName(result, text(c.new_dir), text(c.old_dir), c.levels));
    EXPECT_EQ(narrow(result), c.expected);
  }
}

TEST(FilenameUnique, FirstFreeNumberedName) {
  TempDir dir;
  Filename absent = path(dir.file("c.sof"));
  // A name that is not on disk is left as it is.
  EXPECT_TRUE(absent.transformUniquely());
  EXPECT_EQ(narrow(absent), dir.file("c.sof"));

  touch(dir.file("c.sof"));
  touch(dir.file("c_0.sof"));
  Filename fn = path(dir.file("c.sof"));
  // With "c.sof" and "c_0.sof" both present, the first free number is 1, put after "_" and before
  // the extension.
  EXPECT_TRUE(fn.transformUniquely());
  EXPECT_EQ(narrow(fn), dir.file("c_1.sof"));

  // No extension: nothing after the number.
  touch(dir.file("plain"));
  Filename plain = path(dir.file("plain"));
  EXPECT_TRUE(plain.transformUniquely());
  EXPECT_EQ(narrow(plain), dir.file("plain_0"));
}

TEST(FilenameBuildPath, CreatesEveryMissingLevel) {
  TempDir dir;
  std::string x = dir.file("x");
  // x exists first, so the walk has an existing level to build from.
  ASSERT_EQ(::mkdir(x.c_str(), 0777), 0);
  EXPECT_TRUE(Filename::buildPath(text(x + "/y/z")));
  EXPECT_TRUE(isDirectory(x + "/y"));
  EXPECT_TRUE(isDirectory(x + "/y/z"));
  // An existing directory, or file, answers at once.
  EXPECT_TRUE(Filename::buildPath(text(x)));
  touch(dir.file("f"));
  EXPECT_TRUE(Filename::buildPath(text(dir.file("f"))));
}

TEST(FilenameBuildPath, AFailedDirectoryIsReportedAndFalse) {
  TempDir dir;
  std::string file = dir.file("f");
  touch(file);
  // A file stands where a directory is needed: mkdir below it fails.
  ChildResult r = runInChild([&] { printf("%d\n", Filename::buildPath(text(file + "/sub"))); });
  // The child prints the File report and then 0 and exits with status 0, so a failed mkdir is not
  // fatal here.
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(
      printsExactly(r.out, errorLine("file_05", "File", "mkdir", 24, "System call error") + "0\n"));
}

TEST(FilenameBuildPath, AWalkThatFindsNoExistingDirectoryIsFatal) {
  TempDir dir;
  ChildResult r = runInChild([&] {
    // The relative path is taken inside the temporary directory, where neither "newdir/z" nor
    // "newdir" exists as a directory.
    if (chdir(dir.path().c_str()) != 0) return;
    Filename::buildPath(String(L"newdir/z"));
    printf("returned\n");
  });
  EXPECT_TRUE(
      endsFatally(r, fatalReport("fn_05", "Filename", "buildPath", 52, "Invalid argument")));
  // The levels made before the walk failed stay: none here.
  EXPECT_FALSE(isDirectory(dir.file("newdir")));
}

}  // namespace
