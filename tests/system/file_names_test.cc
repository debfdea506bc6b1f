// File: operations on names and the temporary-file registry.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "ChildProcess.h"
#include "Error.h"
#include "File.h"
#include "TempDir.h"
#include "TestHelpers.h"

namespace {

// Checks existence with stat directly, so the tests can confirm what File did without relying on
// File::exists; any stat failure, not only a missing entry, counts as absent.
bool onDisk(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0;
}

// Each test gets its own TempDir, so names such as "a" or "nothing" never meet files left by
// another test.
class FileNames : public ::testing::Test {
 protected:
  TempDir dir;
  std::string make(const std::string& name, const std::string& bytes) {
    std::string path = dir.file(name);
    // The temporary stream opens in truncating mode and is closed at the end of this statement, so
    // the file holds exactly these bytes before make returns, even when the name was used before.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
};

TEST_F(FileNames, Compare) {
  std::string big(20000, 'a');
  struct Case {
    std::string first;
    std::string second;
    bool same;
  };
  // The cases cover two empty files, an empty file against a nonempty one, 20000-byte contents
  // against 20001 bytes, and equal lengths that differ only in the last byte.
  const Case cases[] = {{"abc", "abc", true},
                        {"abc", "abd", false},
                        {"", "x", false},
                        {"", "", true},
                        {big, big, true},
                        {big, big + "a", false},
                        {big + "b", big + "c", false}};
  for (const Case& c : cases) {
    std::string one = make("one", c.first);
    std::string two = make("two", c.second);
    EXPECT_EQ(File::compare(wide(one), wide(two)), c.same) << c.first.size();
    // A file compared with itself must be reported the same in every case, whatever its contents.
    EXPECT_TRUE(File::compare(wide(one), wide(one)));
  }
}

TEST_F(FileNames, CompareOfAMissingFileIsFatal) {
  std::string present = make("present", "x");
  const std::string gone = dir.file("gone");
  // This runs in a child because the missing second file ends the process; the expected output has
  // five waiting lines, then the openRead report, then the fatal compare report.
  ChildResult r = runInChild([&] { File::compare(wide(present), wide(gone)); });
  std::string waits;
  for (int i = 0; i < 5; i++) waits += "<File::open> waiting for file open: " + gone + "\n";
  EXPECT_TRUE(
      endsFatally(r, waits + "File: " + gone + "\n" +
                         errorLine("file_03", "File", "openRead", 0, "No such file or directory") +
                         fatalReport("file_05", "File", "compare", 1, "I/O Error")));
}

TEST_F(FileNames, SizeOfANameAndOfAMissingOne) {
  EXPECT_EQ(File::size(wide(make("five", "12345"))), 5);
  EXPECT_EQ(File::size(wide(make("empty", ""))), 0);
  // A missing name warns under openRead and returns -1 with no waiting lines, unlike compare,
  // which retries first.
  ChildResult r = runInChild([&] { printf("size=%d\n", File::size(wide(dir.file("none")))); });
  EXPECT_TRUE(printsExactly(
      r.out, "File: " + dir.file("none") + "\n" +
                 errorLine("file_03", "File", "openRead", 0, "No such file or directory") +
                 "size=-1\n"));
}

TEST_F(FileNames, RemoveRenameMkdirRmdirExists) {
  std::string a = make("a", "x");
  std::string b = dir.file("b");
  std::string sub = dir.file("sub");
  EXPECT_TRUE(File::exists(wide(a)));
  EXPECT_TRUE(File::rename(wide(a), wide(b)));
  EXPECT_FALSE(File::exists(wide(a)));
  EXPECT_TRUE(onDisk(b));
  EXPECT_TRUE(File::remove(wide(b)));
  EXPECT_FALSE(onDisk(b));
  EXPECT_TRUE(File::mkdir(wide(sub)));
  EXPECT_TRUE(File::exists(wide(sub)));
  // The check goes through stat so the test sees a real directory, not just a name that
  // File::exists accepts.
  struct stat status;
  ASSERT_EQ(stat(sub.c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
  EXPECT_TRUE(File::rmdir(wide(sub)));
  EXPECT_FALSE(onDisk(sub));
}

// Each refused operation prints its report and returns false instead of ending the process; system
// call failures carry code 24, and names that fail to expand carry code 0 with the system's text.
TEST_F(FileNames, RefusalsAreWarnings) {
  std::string there = make("there", "x");
  ChildResult r = runInChild([&] {
    printf("%d", File::remove(wide(dir.file("nothing"))));
    printf("%d", File::rename(wide(dir.file("nothing")), wide(dir.file("other"))));
    // mkdir on a name that is already a regular file is refused.
    printf("%d", File::mkdir(wide(there)));
    printf("%d", File::rmdir(wide(dir.file("nothing"))));
    // exists of a plain missing name is the one refusal here that prints no report, which is why a
    // bare "0" follows the four failures in the expected output.
    printf("%d", File::exists(wide(dir.file("nothing"))));
    printf("%d", File::remove(L"~no_such_user_4711/a"));
    printf("%d", File::rename(L"~no_such_user_4711/a", L"b"));
    // Unlike the plain missing name, exists of a name that fails to expand does report.
    printf("%d", File::exists(L"~no_such_user_4711/a"));
    printf("%d", File::mkdir(L"~no_such_user_4711/a"));
    printf("%d\n", File::rmdir(L"~no_such_user_4711/a"));
  });
  // Each result is printed right after its report, at the start of the next line.
  auto failed = [](const char* method) {
    return errorLine("file_05", "File", method, 24, "System call error") + "0";
  };
  auto unexpanded = [](const char* method) {
    return errorLine("file_05", "File", method, 0, "No such file or directory") + "0";
  };
  EXPECT_TRUE(printsExactly(r.out, failed("remove") + failed("rename") + failed("mkdir") +
                                       failed("rmdir") + "0" + unexpanded("remove") +
                                       unexpanded("rename") + unexpanded("exists") +
                                       unexpanded("mkdir") + unexpanded("rmdir") + "\n"));
}

TEST_F(FileNames, ANameWithoutBytesNamesNoFile) {
  std::string low = make("nA", "kept");
  ChildResult r = runInChild([&] {
    SysString name = wide(dir.file("n"));
    // Character 0x141 has no single-byte form; its low byte is 0x41, "A", so a name cut down to
    // bytes would reach "nA", which the test creates and checks afterwards.
    name.concat(L'\x141');
    printf("%d", File::remove(name));
    printf("%d\n", File::exists(name));
  });
  EXPECT_TRUE(printsExactly(
      r.out, errorLine("file_05", "File", "remove", 0, "No such file or directory") + "0" +
                 errorLine("file_05", "File", "exists", 0, "No such file or directory") + "0\n"));
  EXPECT_TRUE(onDisk(low));
}

// Inside the fatal end remove stays silent and succeeds.
bool removeWhileExiting() {
  // The first name lies under a missing directory and the second cannot be expanded; outside the
  // fatal end both would report and return 0, but here both print 1.
  printf("remove=%d%d\n", File::remove(L"/nonexistent_dir_4711/x"),
         File::remove(L"~no_such_user_4711/x"));
  return true;
}

TEST_F(FileNames, RemoveIsSilentDuringTheFatalEnd) {
  ChildResult r = runInChild([] {
    // This is registered as the function the fatal end calls; the expected output shows it runs
    // after "Exiting.".
    Error::setSofPointer(removeWhileExiting);
    Error::handle(File::CLASS_NAME, L"test", Error::ERR_IO, "file_99", 3);
  });
  EXPECT_TRUE(
      endsFatally(r, "file_99:3: Error in File::test [1] I/O Error\n\nExiting.\nremove=11\n"));
}

TEST_F(FileNames, ExistsTellsWhyAtARaisedDebugLevel) {
  std::string nothing = dir.file("nothing");
  ChildResult r = runInChild([&] {
    // The level is a static member, so it is raised only inside the child, and other tests keep
    // the default, under which exists of a missing name is silent.
    File::debug_level_d = Integral::BRIEF;
    printf("exists=%d\n", File::exists(wide(nothing)));
  });
  EXPECT_EQ(r.out, nothing + ": No such file or directory\nexists=0\n");
}

TEST_F(FileNames, CleanTempsRemovesWhatExists) {
  std::string made = make("made", "x");
  std::string second = make("second", "y");
  ChildResult r = runInChild([&] {
    // An empty registry still cleans with success.
    printf("%d", File::cleanTemps());
    File::registerTemp(wide(made));
    // A registered name that was never created is passed over without making cleanTemps fail; the
    // parent checks afterwards that the two real files are gone.
    File::registerTemp(wide(dir.file("never made")));
    File::registerTemp(wide(second));
    printf("%d", File::cleanTemps());
    printf("%d\n", File::cleanTemps());
  });
  EXPECT_EQ(r.out, "111\n");
  EXPECT_FALSE(onDisk(made));
  EXPECT_FALSE(onDisk(second));
}

TEST_F(FileNames, TheRegistryGrows) {
  ChildResult r = runInChild([&] {
    // 2500 registrations followed by a clean must run through to "done"; none of these names exist
    // on disk, so the clean only passes over them.
    for (int i = 0; i < 2500; i++) File::registerTemp(wide(dir.file(std::to_string(i))));
    File::cleanTemps();
    printf("done\n");
  });
  EXPECT_EQ(r.out, "done\n");
}

}  // namespace
