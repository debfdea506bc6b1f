// Console: final newlines, the 79-column wrap, redirections and their stack.
//
// Every case runs in a child process: the console is process-wide state and
// its wrap starts with the first put.
#include "Console.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "ChildProcess.h"
#include "Error.h"
#include "TempDir.h"
#include "TestHelpers.h"

namespace {

const std::string letters100 = std::string(50, 'a') + std::string(50, 'b');
// The 100 letters and a newline as the console wraps them at 79 columns.
const std::string wrapped100 =
    std::string(50, 'a') + std::string(30, 'b') + "\n>" + std::string(20, 'b') + "\n";

// path's initializer calls dir.file, which works because dir is declared first and so built first;
// each test gets a fresh directory, removed along with it.
class ConsoleTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string path = dir.file("console");
};

// put adds a newline only where the text lacks one, and empty text becomes a lone newline; the
// printed length of 10 shows the caller's SysString keeps no added newline.
TEST_F(ConsoleTest, PutEndsEveryTextWithANewline) {
  ChildResult r = runInChild([] {
    SysString text(L"no newline");
    Console::put(text);
    printf("[%d]\n", text.length());
    Console::put(L"has one\n");
    Console::put(L"");
    Console::put(L"two\n\n");
  });
  EXPECT_EQ(r.out, "no newline\n[10]\nhas one\n\ntwo\n\n");
}

TEST_F(ConsoleTest, StandardOutputWrapsFromTheFirstPut) {
  // The first broadcast comes before any put and is printed unwrapped; from the put on, both put
  // and broadcast wrap, and the 79 c's get the wrap's extra empty line.
  ChildResult r = runInChild([] {
    SysString line = wide(letters100);
    Console::broadcast(line);
    Console::put(line);
    Console::broadcast(line);
    Console::put(SysString(std::wstring(79, L'c').c_str()));
  });
  EXPECT_EQ(r.out, letters100 + "\n" + wrapped100 + wrapped100 + std::string(79, 'c') + "\n\n");
}

TEST_F(ConsoleTest, ErrorReportsAreWrapped) {
  // The report runs past 79 columns, so it breaks after the last blank that fits, "Too ", and goes
  // on after ">".
  ChildResult r = runInChild([] {
    Error::handle(Console::CLASS_NAME, L"a_rather_long_method_name_for_wrapping", 1401, "cons_09",
                  12, Error::WARNING);
  });
  EXPECT_EQ(r.out,
            "cons_09:12: Error in Console::a_rather_long_method_name_for_wrapping [1401] Too \n"
            ">many open consoles\n");
}

TEST_F(ConsoleTest, RedirectionToAFileAndBack) {
  // Only the text before open and after close reaches standard output; the file gets its own
  // wrapped lines.
  ChildResult r = runInChild([&] {
    Console::put(L"before");
    Console::open(wide(path), File::WRITE_ONLY);
    Console::put(wide(letters100));
    Console::put(L"short");
    Console::close();
    Console::put(L"after");
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "before\nafter\n");
  EXPECT_EQ(readBytes(path), wrapped100 + "short\n");
}

TEST_F(ConsoleTest, BroadcastReachesEverySavedConsole) {
  // Broadcast writes to the file on top and to the standard output saved beneath it.
  ChildResult r = runInChild([&] {
    Console::open(wide(path), File::WRITE_ONLY);
    Console::broadcast(L"to all");
    Console::close();
    Console::put(L"done");
  });
  EXPECT_EQ(r.out, "to all\ndone\n");
  EXPECT_EQ(readBytes(path), "to all\n");
}

TEST_F(ConsoleTest, PutFlushesAndBroadcastDoesNot) {
  // The first read of the file finds nothing because broadcast leaves its text buffered; put's
  // flush then writes both lines.
  ChildResult r = runInChild([&] {
    Console::open(wide(path), File::WRITE_ONLY);
    Console::broadcast(L"kept");
    printf("[%s]\n", readBytes(path).c_str());
    Console::put(L"flushed");
    printf("[%s]\n", readBytes(path).c_str());
    Console::close();
  });
  EXPECT_EQ(r.out, "kept\n[]\n[kept\nflushed\n]\n");
}

// A console whose writes fail reports the failed flush through itself
// without reporting again; its close then ends the run.
TEST_F(ConsoleTest, AConsoleThatCannotBeWritten) {
  // Only the broadcast text and the printf reach standard output before close reports the file's
  // failure and then the fatal end.
  ChildResult r = runInChild([&] {
    Console::open(L"/dev/full", File::WRITE_ONLY);
    Console::put(L"lost");
    Console::put(L"lost again");
    Console::broadcast(L"pending");
    printf("still running\n");
    fflush(stdout);
    Console::close();
  });
  EXPECT_TRUE(
      endsFatally(r, "pending\nstill running\n" +
                         errorLine("file_03", "File", "close", 1004, "Could not close file") +
                         fatalReport("cons_04", "Console", "close", 1, "I/O Error")));
}

TEST_F(ConsoleTest, OpenOfANameThatCannotBeOpenedIsFatal) {
  // The tilde names a user that does not exist, so expanding the filename fails with 15 before the
  // console's own fatal report.
  ChildResult r = runInChild([] { Console::open(L"~no_such_user_4711/c", File::WRITE_ONLY); });
  EXPECT_TRUE(
      endsFatally(r, "File not found: ~no_such_user_4711/c\n" +
                         errorLine("file_03", "File", "open", 15, "Error expanding filename") +
                         fatalReport("cons_04", "Console", "open", 1, "I/O Error")));

  // A value outside File::STREAM is refused by the File made for it.
  r = runInChild([] { Console::open(static_cast<File::STREAM>(7)); });
  EXPECT_TRUE(endsFatally(
      r, fatalReport("file_03", "File", "default constructor", 52, "Invalid argument")));
}

TEST_F(ConsoleTest, RedirectionToStandardError) {
  ChildResult r = runInChild([&] {
    // Text put while standard error is on top does not appear in r.out; closeStack brings back
    // standard output for the next put.
    Console::open(File::ERR);
    Console::put(L"to stderr");
    Console::closeStack();
    Console::put(L"back");
  });
  EXPECT_EQ(r.out, "back\n");
}

TEST_F(ConsoleTest, ThirtyOneRedirectionsAndNoMore) {
  ChildResult r = runInChild([&] {
    // Thirty-one redirections fill the stack (size_d is 31), and the 32nd makes push fail with
    // 1401.
    for (int i = 0; i < 31; i++) Console::open(wide(dir.file(std::to_string(i))), File::WRITE_ONLY);
    Console::put(L"deepest");
    printf("size=%d\n", Console::size_d);
    fflush(stdout);
    Console::open(wide(dir.file("32")), File::WRITE_ONLY);
  });
  // The report and the exit message go to the newest console; the exit
  // message also reaches every saved one, standard output at the bottom.
  EXPECT_TRUE(endsFatally(r, "size=31\n" + EXITING_TEXT));
  // The bottom file gets only the exit message, while the newest, number 30, holds its put text
  // and the whole report.
  EXPECT_EQ(readBytes(dir.file("0")), "\nExiting.\n");
  EXPECT_TRUE(printsExactly(
      readBytes(dir.file("30")),
      "deepest\n" + fatalReport("cons_04", "Console", "push", 1401, "Too many open consoles")));
}

TEST_F(ConsoleTest, CloseStackRestoresStandardOutput) {
  ChildResult r = runInChild([&] {
    // File 1 stays empty because nothing was put while it was on top; closeStack returns true and
    // leaves size_d at 0.
    Console::open(wide(dir.file("1")), File::WRITE_ONLY);
    Console::open(wide(dir.file("2")), File::APPEND_ONLY);
    Console::put(L"two");
    bool closed = Console::closeStack();
    printf("closed=%d size=%d\n", closed, Console::size_d);
    Console::put(L"out");
  });
  EXPECT_EQ(r.out, "closed=1 size=0\nout\n");
  EXPECT_EQ(readBytes(dir.file("1")), "");
  EXPECT_EQ(readBytes(dir.file("2")), "two\n");
}

TEST_F(ConsoleTest, FatalMisuse) {
  // The file exists, so opening it READ_ONLY fails because of the mode and not because of a
  // missing name.
  std::ofstream(path) << "x";
  struct Case {
    const char* report;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"open [1] I/O Error", [&] { Console::open(wide(path), File::READ_ONLY); }},
      {"open [1] I/O Error", [] { Console::open(File::IN); }},
      {"open [1] I/O Error", [] { Console::open(File::NO_STREAM); }},
      {"pop [61] Internal stack exceeded", [] { Console::close(); }},
      {"pop [61] Internal stack exceeded",
       [] {
         // With no redirection made, pop has nothing to take back and reports 61, as close does
         // above.
         File file;
         Console::pop(file);
       }},
      {"push [52] Invalid argument",
       [] {
         // A File that was never opened is refused by push with 52.
         File closed;
         Console::push(closed);
       }},
      // The exit message reaches the console pushed below as well.
      {"pop [1001] Deleting File object without closing file\n\nExiting.",
       [] {
         File out(File::OUT);
         Console::push(out);
         File open(File::ERR);
         Console::pop(open);
       }},
  };
  for (const Case& c : cases) {
    ChildResult r = runInChild([&] {
      // Each case runs in its own child, so the console and File's debug level start fresh every
      // time.
      File::debug_level_d = Integral::NONE;
      c.call();
    });
    EXPECT_TRUE(endsFatally(
        r, std::string("cons_04:N: Error in Console::") + c.report + "\n" + EXITING_TEXT));
  }
}

}  // namespace
