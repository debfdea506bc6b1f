// Integral::exit and Integral::makeTemp: the two ends of a run and their steps.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "ChildProcess.h"
#include "Console.h"
#include "Error.h"
#include "File.h"
#include "Integral.h"
#include "MemoryManager.h"
#include "TempDir.h"
#include "TestHelpers.h"

namespace {

bool onDisk(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0;
}

// What the hook sees when the end of a run calls it.
std::string temp_seen;
bool hook() {
  printf("hook: temp %s, console %s\n", onDisk(temp_seen) ? "present" : "gone",
         Console::size_d > 0 ? "redirected" : "standard");
  return true;
}

TEST(MakeTemp, UniqueNamesUnderTmpOfThisProcess) {
  ChildResult r = runInChild([] {
    SysString first;
    SysString second;
    EXPECT_TRUE(Integral::makeTemp(first));
    EXPECT_TRUE(Integral::makeTemp(second));
    char prefix[64];
    snprintf(prefix, sizeof(prefix), "/tmp/tmp_%07lu_%07lu_", static_cast<unsigned long>(getpid()),
             static_cast<unsigned long>(getppid()));
    printf("%d %d %d %d\n", narrow(first).rfind(prefix, 0) == 0,
           narrow(first).size() == strlen(prefix) + 6, narrow(first) != narrow(second),
           onDisk(narrow(first)));
    Integral::exit();
    printf("%d %d\n", onDisk(narrow(first)), onDisk(narrow(second)));
  });
  EXPECT_EQ(r.out, "1 1 1 1\n0 0\n");
}

TEST(MakeTemp, ATemplateWithoutXsGivesNothing) {
  ChildResult r = runInChild([] {
    SysString name(L"left over");
    bool made = Integral::makeTemp(name, SysString(L"/tmp/no_pattern"));
    printf("%d [%s]\n", made, narrow(name).c_str());
    TempDir dir;
    std::string pattern = dir.file("mine_XXXXXX");
    EXPECT_TRUE(Integral::makeTemp(
        name, SysString(reinterpret_cast<const unsigned char*>(pattern.c_str()))));
    printf("%d\n", narrow(name).rfind(dir.file("mine_"), 0) == 0 && onDisk(narrow(name)));
    Integral::exit();
    printf("%d\n", onDisk(narrow(name)));
  });
  EXPECT_EQ(r.out, "0 []\n1\n0\n");
}

// Both ends of a run: a temporary file, the object-file hook and one console
// redirection to be cleaned up. A registered name that was never made tells,
// at a raised debug level, on which console the temporary files went.
void prepareEnd(const std::string& redirect) {
  File::debug_level_d = Integral::BRIEF;
  File::registerTemp(wide(redirect + ".never"));
  SysString temp;
  Integral::makeTemp(temp);
  temp_seen = narrow(temp);
  printf("made %s %s\n", temp_seen.c_str(), onDisk(temp_seen) ? "present" : "gone");
  Error::setSofPointer(hook);
  Console::open(SysString(reinterpret_cast<const unsigned char*>(redirect.c_str())),
                File::WRITE_ONLY);
}

const std::string MADE = "made (/tmp/tmp_[0-9]{7}_[0-9]{7}_.{6}) present\n";

TEST(NormalEnd, StepsInOrder) {
  TempDir dir;
  std::string redirect = dir.file("console");
  ChildResult r = runInChild([&] {
    prepareEnd(redirect);
    Console::put(L"redirected");
    uint32_t generation = MemoryManager::staticGeneration();
    printf("exit=%d\n", Integral::exit());
    printf("temp %s, statics %s\n", onDisk(temp_seen) ? "present" : "gone",
           MemoryManager::staticGeneration() != generation ? "released" : "kept");
    Console::put(L"back on standard output");
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(matchesWhole(r.out, MADE + "hook: temp present, console redirected\n"
                                         "exit=0\ntemp gone, statics released\n"
                                         "back on standard output\n"))
      << r.out;
  // Temporary files go before the redirection is closed.
  EXPECT_EQ(readBytes(redirect), "redirected\n" + redirect + ".never: No such file or directory\n");
}

TEST(FatalEnd, RemovesTempsAndClosesConsoles) {
  TempDir dir;
  std::string redirect = dir.file("console");
  ChildResult r = runInChild([&] {
    prepareEnd(redirect);
    Error::handle(File::CLASS_NAME, L"test", Error::ERR_IO, "file_99", 7);
  });
  // The name of the temporary file is the run's own: taken from the output.
  const std::vector<std::string> made = wholeMatch(r.out, MADE + "[^]*");
  ASSERT_EQ(made.size(), 2u) << r.out;
  EXPECT_TRUE(endsFatally(r, "made " + made[1] + " present\n" + EXITING_TEXT +
                                 "hook: temp present, console redirected\n"));
  EXPECT_EQ(readBytes(redirect), "file_99:7: Error in File::test [1] I/O Error\n\nExiting.\n" +
                                     redirect + ".never: No such file or directory\n");
  EXPECT_FALSE(onDisk(made[1]));
}

}  // namespace
