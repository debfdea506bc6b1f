// File: opening with retries, the stream name "-", closing, locks and swap.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "ChildProcess.h"
#include "File.h"
#include "SleepLog.h"
#include "TempDir.h"
#include "TestHelpers.h"

namespace {

// path is created only by the tests that need it; missing is never created.
class FileOpen : public ::testing::Test {
 protected:
  TempDir dir;
  std::string path = dir.file("f");
  std::string missing = dir.file("missing");

  // The report of an open that never succeeded, after `waits` waiting lines.
  std::string failedOpen(int waits) {
    // One line is added per retry wait, each naming the missing file, and then the final warning,
    // which names openRead whatever the open mode.
    std::string out;
    for (int i = 0; i < waits; i++) out += "<File::open> waiting for file open: " + missing + "\n";
    return out + "File: " + missing + "\n" +
           errorLine("file_03", "File", "openRead", 0, "No such file or directory");
  }
};

TEST_F(FileOpen, RetriesThenWarns) {
  struct Case {
    int32_t retries;
    int32_t delay;  // 0: the defaults, 5 retries 2 seconds apart
    const char* waits;
  };
  // Each case gives the retry count, the delay in seconds and the delays the sleep log should
  // record, joined by blanks: 2 retries at 1 second log "1 1". The last case leaves the settings
  // alone, since setOpenRetry(0, 0) is fatal, and expects the defaults.
  for (const Case c :
       {Case{0, 1, ""}, Case{2, 1, "1 1"}, Case{3, 4, "4 4 4"}, Case{5, 0, "2 2 2 2 2"}}) {
    ChildResult r = runInChild([&] {
      takeSleepLog();  // only this child's waits
      File file;
      if (c.delay > 0) file.setOpenRetry(c.retries, c.delay);
      printf("open=%d\n", file.open(wide(missing), File::READ_ONLY));
      printf("waits=%s\n", takeSleepLog().c_str());
    });
    EXPECT_EQ(r.status, 0);
    // The number of waiting lines equals the retry count, and a retry count of 0 prints the
    // warning without any wait.
    EXPECT_TRUE(printsExactly(r.out, failedOpen(c.retries) + "open=0\nwaits=" + c.waits + "\n"));
  }
}

// Opening for writing inside a directory that does not exist fails with the same openRead report
// that a read would give.
TEST_F(FileOpen, WriteModesWarnAsOpenReadToo) {
  ChildResult r = runInChild([&] {
    File file;
    file.setOpenRetry(0, 1);
    file.open(wide(dir.file("no/such/dir")), File::WRITE_ONLY);
  });
  EXPECT_TRUE(printsExactly(
      r.out, "File: " + dir.file("no/such/dir") + "\n" +
                 errorLine("file_03", "File", "openRead", 0, "No such file or directory")));
}

TEST_F(FileOpen, ModesAndReopen) {
  std::ofstream(path) << "old";
  ChildResult r = runInChild([&] {
    File file;
    file.setOpenRetry(0, 1);
    // APPEND_ONLY reads back as mode 4, and put adds "+new" after the existing "old".
    printf("open=%d\n", file.open(wide(path), File::APPEND_ONLY));
    file.put(L"+new");
    printf("mode=%d\n", file.getMode());
    // Opening an open file closes it first.
    printf("open=%d\n", file.open(wide(path), File::READ_PLUS, File::BINARY));
    // The reopen warns with 1003 but succeeds; the new mode is READ_PLUS (1) and the type BINARY
    // (1), and the pending "+new" reached the disk when the first stream closed.
    printf("mode=%d type=%d\n", file.getMode(), file.getType());
    bool first = file.close();
    // The second close finds nothing open, warns with 1002 and returns false; mode and type then
    // read 0, which DebugLines shows as read only and text.
    bool second = file.close();
    printf("close=%d close=%d\n", first, second);
    printf("mode=%d type=%d\n", file.getMode(), file.getType());
  });
  EXPECT_TRUE(printsExactly(
      r.out, "open=1\nmode=4\n" +
                 errorLine("file_03", "File", "open", 1003, "Attempt to reopen a file") +
                 "open=1\nmode=1 type=1\n" +
                 errorLine("file_03", "File", "close", 1002, "File is not open") +
                 "close=1 close=0\nmode=0 type=0\n"));
  std::ifstream in(path);
  std::string content;
  // put wrote no newline, so the whole content is one line.
  std::getline(in, content);
  EXPECT_EQ(content, "old+new");
}

TEST_F(FileOpen, DashIsAStandardStream) {
  ChildResult r = runInChild([&] {
    File out;
    // "-" opened for writing takes standard output, with mode 2 (WRITE_ONLY).
    printf("open=%d\n", out.open(L"-", File::WRITE_ONLY));
    fflush(stdout);
    printf("same=%d mode=%d\n", out.getStream() == stdout, out.getMode());
    out.put(L"through the file\n");
    out.close();
    // Standard output is let go, not closed.
    printf("still=%d\n", fprintf(stdout, "x\n") > 0);
    File in;
    // Opened for reading, "-" takes standard input, with mode 0.
    in.open(L"-", File::READ_ONLY);
    printf("in=%d mode=%d\n", in.getStream() == stdin, in.getMode());
    in.close();
  });
  EXPECT_EQ(r.out, "open=1\nsame=1 mode=2\nthrough the file\nx\nstill=1\nin=1 mode=0\n");

  r = runInChild([] {
    File file;
    // "-" cannot be opened read-plus; this mode is fatal with Invalid argument (52).
    file.open(L"-", File::READ_PLUS);
  });
  EXPECT_TRUE(endsFatally(r, fatalReport("file_03", "File", "open", 52, "Invalid argument")));
}

TEST_F(FileOpen, UnexpandableNameIsNeverOpened) {
  ChildResult r = runInChild([&] {
    File file;
    // There is no setOpenRetry here, yet no waiting lines appear: a name that fails to expand is
    // refused under open with code 15 before any open is tried.
    printf("open=%d\n", file.open(L"~no_such_user_4711/x", File::WRITE_ONLY));
  });
  EXPECT_TRUE(printsExactly(
      r.out, "File not found: ~no_such_user_4711/x\n" +
                 errorLine("file_03", "File", "open", 15, "Error expanding filename") +
                 "open=0\n"));
}

TEST_F(FileOpen, ReopenWhenTheCloseFails) {
  ChildResult r = runInChild([&] {
    File file;
    file.setOpenRetry(0, 1);
    // /dev/full opens for writing but refuses every write, so "pending" stays buffered until the
    // close inside the next open tries to flush it.
    file.open(L"/dev/full", File::WRITE_ONLY);
    file.put(L"pending");
    bool opened = file.open(wide(path), File::WRITE_ONLY);
    // When the close fails the reopen gives up: open returns false and the object is left not
    // open.
    printf("open=%d open=%d\n", opened, file.isOpen());
  });
  // One report of the failed close, under the method that closed.
  EXPECT_TRUE(
      printsExactly(r.out, errorLine("file_03", "File", "open", 1003, "Attempt to reopen a file") +
                               errorLine("file_03", "File", "open", 1004, "Could not close file") +
                               "open=0 open=0\n"));
}

// Bytes are characters 0 to 255: a name holding a character above that names
// no file, and never the file its low bytes would name.
TEST_F(FileOpen, ANameWithoutBytesIsNeverOpened) {
  writeBytes(dir.file("nA"), "kept");
  ChildResult r = runInChild([&] {
    File file;
    file.setOpenRetry(0, 1);
    SysString name = wide(dir.file("n"));
    // Character 0x141 is above 255; its low byte 0x41 would turn the name into "nA".
    name.concat(L'\x141');
    printf("open=%d\n", file.open(name, File::WRITE_ONLY));
  });
  // The name's echo stops at the character it cannot write, and the report
  // follows it on the same line.
  EXPECT_TRUE(printsExactly(
      r.out, "File not found: " + dir.file("n") +
                 errorLine("file_03", "File", "open", 15, "Error expanding filename") +
                 "open=0\n"));
  // "nA" keeps its bytes, so the write-only open did not reach it and truncate it.
  EXPECT_EQ(readBytes(dir.file("nA")), "kept");
}

// Four objects go out of scope and exactly two warnings are expected; the opened file still holds
// "kept", so destruction both closed and flushed it.
TEST_F(FileOpen, DestroyingAnOpenFileWarnsAndCloses) {
  ChildResult r = runInChild([&] {
    { File out(File::OUT); }
    { File err(File::ERR); }
    {
      File file;
      file.open(wide(path), File::WRITE_ONLY);
      file.put(L"kept");
    }
    { File in(File::IN); }
  });
  const std::string line =
      errorLine("file_03", "File", "destructor", 1001, "Deleting File object without closing file");
  EXPECT_TRUE(printsExactly(r.out, line + line));
  std::ifstream in(path);
  std::string content;
  in >> content;
  EXPECT_EQ(content, "kept");
}

TEST_F(FileOpen, BadSettingsAreFatal) {
  struct Case {
    const char* unit;
    const char* report;
    std::function<void()> call;
  };
  // Each case runs in its own child and must end the process. The cases are a negative retry
  // count, a zero delay, a stream value outside the enum, a type value outside the enum, locking
  // standard input, which is read only, and an unlock whose system call fails.
  const Case cases[] = {
      {"file_03", "setOpenRetry [52] Invalid argument", [] { File().setOpenRetry(-1, 1); }},
      {"file_03", "setOpenRetry [52] Invalid argument", [] { File().setOpenRetry(0, 0); }},
      {"file_03", "default constructor [52] Invalid argument",
       [] { File file(static_cast<File::STREAM>(7)); }},
      {"file_03", "open [52] Invalid argument",
       [this] { File().open(wide(path), File::WRITE_ONLY, static_cast<File::TYPE>(2)); }},
      {"file_04", "lock [11] Cannot lock a read only file", [] { File(File::IN).lock(0, 1); }},
      {"file_04", "unlock [13] Cannot unlock file",
       [this] {
         File file;
         file.open(wide(path), File::WRITE_ONLY);
         file.lock(0, 1);
         ::close(fileno(file.getStream()));
         // The descriptor under the stream was closed behind the object's back, so the unlock call
         // on it fails.
         file.unlock();
       }},
  };
  for (const Case& c : cases) {
    ChildResult r = runInChild(c.call);
    EXPECT_TRUE(endsFatally(
        r, std::string(c.unit) + ":N: Error in File::" + c.report + "\n" + EXITING_TEXT));
  }
}

TEST_F(FileOpen, SwapKeepsColumnAndRetries) {
  File a(File::OUT);
  File b;
  a.setOpenRetry(1, 3);
  a.setLineWrap(40);
  a.increaseIndention();
  b.setBMode(File::BIG);
  // swap exchanges the stream, mode, line wrap, indentation and byte mode, while the retry count
  // and delay stay with each object: a keeps 1 and 3, and b keeps the default 5.
  ASSERT_TRUE(a.swap(b));
  EXPECT_FALSE(a.isOpen());
  EXPECT_EQ(b.getStream(), stdout);
  EXPECT_EQ(b.getMode(), File::WRITE_ONLY);
  EXPECT_EQ(b.getLineWrap(), 40);
  EXPECT_EQ(b.getIndention(), 1);
  EXPECT_EQ(a.getBMode(), File::BIG);
  EXPECT_EQ(a.getOpenRetry(), 1);
  EXPECT_EQ(a.getOpenDelay(), 3);
  EXPECT_EQ(b.getOpenRetry(), 5);
  EXPECT_EQ(b.memSize(), 38);
}

TEST_F(FileOpen, DebugLines) {
  // debug prints one line per field, prefixed with "<File::" and the given text; a closed object
  // shows a null stream and the defaults, including line_wrap_d -1 for no wrapping.
  ChildResult r = runInChild([&] {
    File file;
    file.debug(L"closed");
    file.open(wide(path), File::WRITE_PLUS, File::BINARY);
    file.setBMode(File::BIG);
    file.setLineWrap(30);
    // After setBMode(BIG), byte_swap_d reads true, and after putting "x" the column position is 1,
    // which marks a partly written line.
    file.put(L"x");
    file.debug(L"open");
    file.close();
  });
  // The stream shows as "desc #" and a number, matched by the pattern because the descriptor
  // number varies.
  EXPECT_TRUE(matchesWhole(r.out,
                           "<File::closed> fp_d = null\n"
                           "<File::closed> mode_d = read only\n"
                           "<File::closed> type_d = text\n"
                           "<File::closed> byte_mode_d = native\n"
                           "<File::closed> byte_swap_d = false\n"
                           "<File::closed> lock_d = false\n"
                           "<File::closed> indent_level_d = 0\n"
                           "<File::closed> line_wrap_d = -1\n"
                           "<File::closed> column_position_d = 0\n"
                           "<File::open> fp_d = desc #[0-9]+\n"
                           "<File::open> mode_d = write plus\n"
                           "<File::open> type_d = binary\n"
                           "<File::open> byte_mode_d = big_endian\n"
                           "<File::open> byte_swap_d = true\n"
                           "<File::open> lock_d = false\n"
                           "<File::open> indent_level_d = 0\n"
                           "<File::open> line_wrap_d = 30\n"
                           "<File::open> column_position_d = 1\n"))
      << r.out;
}

// A second process holds a lock on the file until it is told to let go.
class LockHolder {
 public:
  // The child opens the file read-plus, takes the lock with a first argument of 0, reports "1" or
  // "0" through the pipe and then waits. The parent blocks on the pipe read, so the lock is held
  // before the constructor returns.
  explicit LockHolder(const std::string& path) {
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    pid_ = fork();
    if (pid_ == 0) {
      File file;
      file.open(wide(path), File::READ_PLUS);
      bool locked = file.lock(0, 1);
      (void)!write(ready[1], locked ? "1" : "0", 1);
      // pause waits for a signal; the destructor's SIGKILL ends the child here, and the lock goes
      // with the process.
      pause();
      _exit(0);
    }
    char c = 0;
    EXPECT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, '1');
    close(ready[0]);
    close(ready[1]);
  }
  ~LockHolder() {
    kill(pid_, SIGKILL);
    // waitpid reaps the killed child, so the holder is fully gone once the destructor returns.
    waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_;
};

TEST_F(FileOpen, ALockHeldElsewhereCostsTriesThenWarns) {
  std::ofstream(path) << "data";
  // From here to the end of the test, another process holds byte 0 of the file.
  LockHolder holder(path);
  ChildResult r = runInChild([&] {
    takeSleepLog();
    File file;
    file.open(wide(path), File::READ_PLUS);
    // With 3 and 1 the lock is tried through three waits of 1 second, each printing a waiting
    // line, and then warns with code 12 and returns false.
    printf("lock=%d\n", file.lock(3, 1));
    // A failed lock leaves isLocked false, and unlock with nothing held still returns true.
    printf("locked=%d unlock=%d\n", file.isLocked(), file.unlock());
    printf("waits=%s\n", takeSleepLog().c_str());
    file.close();
  });
  const std::string waiting = "<File::lock> waiting for file lock\n";
  EXPECT_TRUE(printsExactly(
      r.out, waiting + waiting + waiting +
                 errorLine("file_04", "File", "lock", 12, "Cannot acquire file lock") +
                 "lock=0\nlocked=0 unlock=1\nwaits=1 1 1\n"));
}

TEST_F(FileOpen, LockAndUnlock) {
  std::ofstream(path) << "data";
  File file;
  ASSERT_TRUE(file.open(wide(path), File::READ_PLUS));
  EXPECT_TRUE(file.lock(0, 1));
  EXPECT_TRUE(file.isLocked());
  // Locking again while the lock is held also returns true.
  EXPECT_TRUE(file.lock(0, 1));
  // Another process cannot take it now, and can once it is released.
  auto tryElsewhere = [&] {
    return runInChild([&] {
             File other;
             other.open(wide(path), File::READ_PLUS);
             // The child exits with status 3 when its lock fails, so the status tells whether the
             // range was free.
             if (!other.lock(0, 1)) _exit(3);
             other.close();
           })
        .status;
  };
  // While this process holds the lock, the other process's attempt fails.
  EXPECT_EQ(tryElsewhere(), 3);
  EXPECT_TRUE(file.unlock());
  EXPECT_FALSE(file.isLocked());
  EXPECT_EQ(tryElsewhere(), 0);
  // A second unlock, with nothing held, still returns true.
  EXPECT_TRUE(file.unlock());

  // A lock left at close is gone with the stream; unlock then only clears the flag.
  EXPECT_TRUE(file.lock(-1, 1));
  file.close();
  EXPECT_TRUE(file.isLocked());
  EXPECT_TRUE(file.unlock());
  EXPECT_FALSE(file.isLocked());
}

}  // namespace
