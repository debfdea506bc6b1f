// drel_util end to end: the built tool run in a temporary directory on small
// inputs; the three files, the console and the exit status, byte for byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "TempDir.h"
#include "TestHelpers.h"

namespace {

const std::string USAGE = "\n\tspecify the -help option for more information\n\n";
const std::string PHONES = "/data/raw/conv/20/2001/sw02001-tq41-a-drel-phone.text";
// A run that has not ended by then is stopped (status 128 + SIGALRM).
constexpr unsigned int RUN_SECONDS = 60;

// Reports of File name the unit and line of their call; the tool's tests
// compare them as "file_NN:N".
std::string lineless(const std::string& out) {
  return replaceMatches(unwrapped(out), "file_0[0-9]:[0-9]+:", "file_NN:N:");
}

// The fatal end of a run, its reports of File compared as above.
::testing::AssertionResult endsFatallyLineless(const ChildResult& r, const std::string& expected) {
  return endsFatally(ChildResult{lineless(r.out), r.status}, expected);
}

class DrelUtil : public ::testing::Test {
 protected:
  TempDir dir;
  std::string corpus = dir.file("corpus");

  // Runs the tool in the directory with the given words after its name;
  // `swb` null leaves SWB unset. Sleeps of the open retries are skipped.
  ChildResult run(const std::vector<std::string>& words, const char* swb = "") {
    std::string root = swb != nullptr && *swb == '\0' ? corpus : (swb ? swb : "");
    return runInChild([&] {
      if (chdir(dir.path().c_str()) != 0) _exit(99);
      if (swb == nullptr) {
        unsetenv("SWB");
      } else {
        setenv("SWB", root.c_str(), 1);
      }
      setenv("LD_PRELOAD", DREL_NOSLEEP_PATH, 1);
      // A sanitizer fault in the tool never passes for its fatal end.
      const std::string status = "exitcode=" + std::to_string(SANITIZER_EXIT_STATUS);
      std::string asan = "verify_asan_link_order=0:" + status;
      if (const char* old = getenv("ASAN_OPTIONS")) asan = std::string(old) + ":" + asan;
      setenv("ASAN_OPTIONS", asan.c_str(), 1);
      std::string ubsan = "print_stacktrace=1:" + status;
      if (const char* old = getenv("UBSAN_OPTIONS")) ubsan = std::string(old) + ":" + ubsan;
      setenv("UBSAN_OPTIONS", ubsan.c_str(), 1);
      std::vector<const char*> argv{"drel_util"};
      for (const std::string& w : words) argv.push_back(w.c_str());
      argv.push_back(nullptr);
      fflush(stdout);
      alarm(RUN_SECONDS);
      execv(DREL_UTIL_PATH, const_cast<char* const*>(argv.data()));
      _exit(98);
    });
  }

  void input(const std::string& text, const std::string& name = "vakt_input.text") {
    writeBytes(dir.file(name), text);
  }
  // The path of a phone file, its directories made.
  std::string phonePath(const std::string& relative) {
    std::filesystem::path path(corpus + relative);
    std::filesystem::create_directories(path.parent_path());
    return path.string();
  }
  void phones(const std::string& relative, const std::string& text) {
    writeBytes(phonePath(relative), text);
  }
  std::string file(const std::string& name) { return readBytes(dir.file(name)); }

  // Runs the tool without arguments: it ends well, prints nothing and
  // writes this output file.
  void expectOutput(const std::string& output) {
    ChildResult r = run({});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(file("vakt_output.text"), output);
  }
  bool exists(const std::string& name) { return std::filesystem::exists(dir.file(name)); }

  // The scoring files exist and are empty, and no output was written.
  void expectEndedEarly() {
    EXPECT_TRUE(exists("vakt_truth.text"));
    EXPECT_TRUE(exists("drel_score.text"));
    EXPECT_EQ(file("vakt_truth.text"), "");
    EXPECT_EQ(file("drel_score.text"), "");
    EXPECT_FALSE(exists("vakt_output.text"));
  }

  // The five announced waits of an open that fails, and its report.
  static std::string failedOpen(const std::string& expanded, const std::string& name) {
    std::string out;
    for (int i = 0; i < 5; i++) out += "<File::open> waiting for file open: " + expanded + "\n";
    return out + "File: " + name +
           "\nfile_NN:N: Error in File::openRead [0] No such file or directory\n";
  }
};

// A phone file that never ends: a FIFO into which, once the tool opens it,
// the head lines are written and then the filler line again and again until
// the tool closes its end (or the run's time is up).
class EndlessFifo {
 public:
  EndlessFifo(const std::string& path, const std::string& head, const std::string& filler) {
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    writer_ = std::thread([=] { feed(path, head, filler); });
  }
  ~EndlessFifo() { writer_.join(); }
  EndlessFifo(const EndlessFifo&) = delete;
  EndlessFifo& operator=(const EndlessFifo&) = delete;

 private:
  std::thread writer_;

  static void feed(const std::string& path, const std::string& head, const std::string& filler) {
    // A closed read end fails the write (EPIPE) instead of raising SIGPIPE.
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(RUN_SECONDS);
    int fd = -1;
    while (fd < 0 && std::chrono::steady_clock::now() < deadline) {
      fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);  // fails until a reader opened it
      if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (fd < 0) return;
    fcntl(fd, F_SETFL, 0);
    std::string text = head;
    while (writeAll(fd, text) && std::chrono::steady_clock::now() < deadline) text = filler;
    close(fd);
  }

  static bool writeAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
      ssize_t n = write(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }
};

}  // namespace

TEST_F(DrelUtil, MainPath) {
  input(
      "sw02001-A_0002 2.0 3.0 a [noise] b [laughter-yes]\n"
      "sw2001A-0002 1.5 3.5yes [breath] B!\n"
      "sw02001-A_0001 10.00 12.0 hello\n"
      "sw2001A-0001 8.5 13.25hi there\n"
      "sw02001-A_0003 30.0 31.0 {end}\n"
      "sw2001A-0003 29.0 30.5 end\n");
  phones(PHONES,
         "p1 0.0 1.0 x\n"
         "p2 1.0 5.0 b ... c\n"
         "p3 11.5 20.0 deep   words\n");
  ChildResult r = run({});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "drel_start<vakt sw02001-A_0001 sw2001A-0001 10.00 8.5\n"
            "drel_stop>vakt sw02001-A_0001 sw2001A-0001 12.0 13.25\n");
  EXPECT_EQ(file("vakt_truth.text"),
            "a b yes (sw02001-A_0002)\n"
            "hello (sw02001-A_0001)\n"
            " end  (sw02001-A_0003)\n");
  EXPECT_EQ(file("drel_score.text"),
            "yes b (sw2001A-0002)\n"
            "hi there (sw2001A-0001)\n"
            "end (sw2001A-0003)\n");
  EXPECT_EQ(file("vakt_output.text"),
            "sw02001-A_0001 10.000000 12.000000 hello\n"
            "sw2001A-0001 10.000000 12.000000 hi there\n"
            "p3 11.500000 12.000000 deep words (sw2001A-0001)\n\n"
            "sw02001-A_0002 2.000000 3.000000 a [noise] b [laughter-yes]\n"
            "sw2001A-0002 2.000000 3.000000 yes [breath] B!\n"
            "p2 2.000000 3.000000 b c (sw2001A-0002)\n\n"
            "sw02001-A_0003 30.000000 31.000000 {end}\n"
            "sw2001A-0003 30.000000 30.500000 end\n"
            "$SWB" +
                PHONES + " !!!Phones not found!!!\n\n");
}

TEST_F(DrelUtil, TimesAndTokens) {
  // A phone line that only touches the segment overlaps; times that are no
  // numbers read 0 and a NaN is never moved.
  input(
      "sw02001-A_0001 2.0 3.0 a\n"
      "sw2001A-0001 x 2.0word more\n"
      "sw02001-A_0002 5.0 6.0 b\n"
      "sw2001A-0002 nan 6.5\tc\n");
  phones(PHONES, "p1 0.0 1.0 x\np2 0.5 2.0 y\n");
  ChildResult r = run({});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "drel_start<vakt sw02001-A_0001 sw2001A-0001 2.0 x\n");
  EXPECT_EQ(file("drel_score.text"), "word more (sw2001A-0001)\nc (sw2001A-0002)\n");
  EXPECT_EQ(file("vakt_output.text"),
            "sw02001-A_0001 2.000000 3.000000 a\n"
            "sw2001A-0001 2.000000 2.000000 word more\n"
            "p2 2.000000 2.000000 y (sw2001A-0001)\n\n"
            "sw02001-A_0002 5.000000 6.000000 b\n"
            "sw2001A-0002 nan 6.000000 c\n"
            "$SWB" +
                PHONES + " !!!Phones not found!!!\n\n");
}

TEST_F(DrelUtil, FirstOverlappingPhoneLineInFileOrder) {
  // The lines are out of time order; one stop is no number. A line that
  // stops exactly at the segment's start overlaps it.
  input(
      "sw02001-A_0001 3.5 3.8 a\n"
      "sw2001A-0001 3.5 3.8 a\n"
      "sw02001-A_0002 2.0 2.2 b\n"
      "sw2001A-0002 2.0 2.2 b\n"
      "sw02001-A_0003 10.0 11.0 c\n"
      "sw2001A-0003 10.0 11.0 c\n");
  phones(PHONES,
         "p1 0.0 1.0 early\n"
         "p2 1.0 2.0 second\n"
         "p3 5.0 nan odd\n"
         "p4 2.0 3.0 third\n"
         "p5 6.0 9.0 late\n"
         "p6 2.5 4.0 back\n");
  expectOutput(
      "sw02001-A_0001 3.500000 3.800000 a\n"
      "sw2001A-0001 3.500000 3.800000 a\n"
      "p6 3.500000 3.800000 back (sw2001A-0001)\n\n"
      "sw02001-A_0002 2.000000 2.200000 b\n"
      "sw2001A-0002 2.000000 2.200000 b\n"
      "p2 2.000000 2.000000 second (sw2001A-0002)\n\n"
      "sw02001-A_0003 10.000000 11.000000 c\n"
      "sw2001A-0003 10.000000 11.000000 c\n"
      "$SWB" +
      PHONES + " !!!Phones not found!!!\n\n");
}

TEST_F(DrelUtil, EightBitTextPassesThrough) {
  input("sw02001-A_0001 1.0 2.0 caf\xe9 \xc0-b\nsw2001A-0001 1.0 2.0 CAF\xc9 \xff\n");
  phones(PHONES, "p1 1.0 2.0 \xe8t\xe9\n");
  ChildResult r = run({});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(file("vakt_truth.text"), "caf\xe9 \xc0 b (sw02001-A_0001)\n");
  EXPECT_EQ(file("drel_score.text"), "caf\xc9 \xff (sw2001A-0001)\n");
  EXPECT_EQ(file("vakt_output.text"),
            "sw02001-A_0001 1.000000 2.000000 caf\xe9 \xc0-b\n"
            "sw2001A-0001 1.000000 2.000000 CAF\xc9 \xff\n"
            "p1 1.000000 2.000000 \xe8t\xe9 (sw2001A-0001)\n\n");
}

TEST_F(DrelUtil, EmptyInput) {
  input("");
  ChildResult r = run({});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  for (const char* name : {"vakt_truth.text", "drel_score.text", "vakt_output.text"}) {
    EXPECT_TRUE(exists(name)) << name;
    EXPECT_EQ(file(name), "") << name;
  }
}

TEST_F(DrelUtil, MissingDrelLine) {
  input("sw02001-A_0009 5.0 6.0 lone\n", "lone.text");
  ChildResult r = run({"lone.text"});
  EXPECT_EQ(r.status, 0);
  const std::string name = "/data/raw/conv///sw02001-tq41-a-drel-phone.text";
  EXPECT_EQ(lineless(r.out),
            "Premature end of input.\n"
            "drel_start<vakt sw02001-A_0009  5.0 \n" +
                failedOpen(corpus + name, "$SWB" + name));
  EXPECT_EQ(file("vakt_truth.text"), "lone (sw02001-A_0009)\n");
  EXPECT_EQ(file("drel_score.text"), " ()\n");
  EXPECT_EQ(file("vakt_output.text"),
            "sw02001-A_0009 5.000000 6.000000 lone\n"
            " 5.000000 0.000000 \n"
            "$SWB" +
                name + " !!!Phone File not found!!!\n\n");
}

TEST_F(DrelUtil, SwbUnset) {
  input("sw02001-A_0001 1.0 2.0 a\nsw2001A-0001 1.0 2.0 a\n");
  ChildResult r = run({}, nullptr);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(lineless(r.out),
            "File not found: $SWB" + PHONES +
                "\nfile_NN:N: Error in File::open [15] Error expanding filename\n");
  EXPECT_EQ(file("vakt_output.text"),
            "sw02001-A_0001 1.000000 2.000000 a\n"
            "sw2001A-0001 1.000000 2.000000 a\n"
            "$SWB" +
                PHONES + " !!!Phone File not found!!!\n\n");
}

TEST_F(DrelUtil, IdentifiersAreNotExpanded) {
  // "$HOME" and "~" in an identifier name plain directories.
  input("~$HOME-A 1.0 2.0 a\nsw~$HOME 1.0 2.0 a\n");
  phones("/data/raw/conv/~$/~$HO/~$HOME--tq41-a-drel-phone.text", "p 1.0 2.0 z\n");
  expectOutput(
      "~$HOME-A 1.000000 2.000000 a\n"
      "sw~$HOME 1.000000 2.000000 a\n"
      "p 1.000000 2.000000 z (sw~$HOME)\n\n");
}

TEST_F(DrelUtil, MissingInputFile) {
  ChildResult r = run({"missing.text"});
  EXPECT_TRUE(endsFatallyLineless(
      r, failedOpen("missing.text", "missing.text") +
             "file_NN:N: Error in File::get [5] Attempt to read from a closed file\n" +
             EXITING_TEXT));
  expectEndedEarly();
}

TEST_F(DrelUtil, BlanksSkipLinesAfterEachRecord) {
  input(
      "sw02001-A_0001 1.0 2.0 a\nsw2001A-0001 1.0 2.0 a\nskip 1\nskip 2\n"
      "sw02001-A_0002 3.0 4.0 b\nsw2001A-0002 3.0 4.0 b\nskip 3\n");
  phones(PHONES, "p 0.0 9.0 z\n");
  ChildResult r = run({"-b", "2", "-echo_cmdl"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Running: drel_util -blanks 2 -echo_cmdl\n");
  EXPECT_EQ(file("vakt_truth.text"), "a (sw02001-A_0001)\nb (sw02001-A_0002)\n");
}

TEST_F(DrelUtil, CommandLineErrorsAndFlags) {
  struct Case {
    std::vector<std::string> words;
    std::string out;
  };
  const Case cases[] = {
      {{"-help"}, "\n" + EXITING_TEXT},
      {{"-version"}, "\n" + EXITING_TEXT},
      {{"-usage"}, USAGE + EXITING_TEXT},
      {{"-x"}, USAGE + EXITING_TEXT},
      {{"-Blanks", "1"}, USAGE + EXITING_TEXT},
      {{"-"},
       "option name /.*/ matches (help, usage, version, echo_cmdl, blanks)\n" + USAGE +
           EXITING_TEXT},
      {{"-blanks"}, USAGE + EXITING_TEXT},
      {{"-blanks", "-1"}, USAGE + EXITING_TEXT},
      {{"-b", "1", "-bl", "2"}, USAGE + EXITING_TEXT},
      {{"-help", "-version"}, "\n" + EXITING_TEXT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words[0]);
    input("sw02001-A_0001 1.0 2.0 a\nsw2001A-0001 1.0 2.0 a\n");
    ChildResult r = run(c.words);
    EXPECT_TRUE(endsFatally(r, c.out));
    expectEndedEarly();
  }
}

TEST_F(DrelUtil, PhoneFileThatNeverEndsIsReadToItsFirstOverlappingLine) {
  // A link to /dev/zero: each read brings a piece of NULs, an empty line of
  // times 0.0, which overlaps a segment from 0.0.
  input("sw02001-A_0001 0.0 1.0 a\nsw2001A-0001 0.0 1.0 a\n");
  std::filesystem::create_symlink("/dev/zero", phonePath(PHONES));
  expectOutput(
      "sw02001-A_0001 0.000000 1.000000 a\n"
      "sw2001A-0001 0.000000 1.000000 a\n"
      " 0.000000 0.000000  (sw2001A-0001)\n\n");
}

TEST_F(DrelUtil, PhoneFifoThatNeverEndsIsReadToItsFirstOverlappingLine) {
  input("sw02001-A_0001 2.0 3.0 a\nsw2001A-0001 2.0 3.0 a\n");
  EndlessFifo fifo(phonePath(PHONES), "p1 0.0 1.0 x\np2 1.0 5.0 b ... c\n",
                   std::string(64, ' ') + "p9 50.0 60.0 never\n");
  expectOutput(
      "sw02001-A_0001 2.000000 3.000000 a\n"
      "sw2001A-0001 2.000000 3.000000 a\n"
      "p2 2.000000 3.000000 b c (sw2001A-0001)\n\n");
}

TEST_F(DrelUtil, PhoneLineLongerThanTheReadLimitArrivesInPieces) {
  // A read takes at most 8191 characters: the rest of a longer line is a
  // line of its own.
  struct Case {
    std::string phones;
    std::string third_line;
  };
  const std::string head = "p1 50.0 60.0 ";
  const std::string words(8191 - 11, 'w');
  const Case cases[] = {
      // the piece after the cut overlaps
      {head + std::string(8191 - head.size(), 'x') + "q 2.0 3.0 tail\n",
       "q 2.000000 3.000000 tail (sw2001A-0001)"},
      // the overlapping line loses what follows the cut
      {"p1 2.0 3.0 " + words + "END\n", "p1 2.000000 3.000000 " + words + " (sw2001A-0001)"},
      // 8190 characters and the newline come whole
      {"p1 0.0 9.0 " + std::string(8190 - 11, 'v') + "\nq 2.0 3.0 next\n",
       "p1 2.000000 3.000000 " + std::string(8190 - 11, 'v') + " (sw2001A-0001)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.third_line.substr(0, 24));
    input("sw02001-A_0001 2.0 3.0 a\nsw2001A-0001 2.0 3.0 a\n");
    phones(PHONES, c.phones);
    expectOutput(
        "sw02001-A_0001 2.000000 3.000000 a\n"
        "sw2001A-0001 2.000000 3.000000 a\n" +
        c.third_line + "\n\n");
  }
}

TEST_F(DrelUtil, InterleavedConversationsEachOpenTheirOwnPhoneFile) {
  input(
      "sw02001-A_0001 6.0 7.0 a\nsw2001A-0001 6.0 7.0 a\n"
      "sw02002-A_0002 1.0 2.0 b\nsw2002A-0002 1.0 2.0 b\n"
      "sw02001-A_0003 1.0 2.0 c\nsw2001A-0003 1.0 2.0 c\n"
      "sw02002-A_0004 6.0 7.0 d\nsw2002A-0004 6.0 7.0 d\n");
  phones(PHONES, "a1 0.0 5.0 one\na2 5.0 10.0 two\n");
  phones("/data/raw/conv/20/2002/sw02002-tq41-a-drel-phone.text",
         "b1 0.0 5.0 uno\nb2 5.0 10.0 dos\n");
  expectOutput(
      "sw02001-A_0001 6.000000 7.000000 a\n"
      "sw2001A-0001 6.000000 7.000000 a\n"
      "a2 6.000000 7.000000 two (sw2001A-0001)\n\n"
      "sw02001-A_0003 1.000000 2.000000 c\n"
      "sw2001A-0003 1.000000 2.000000 c\n"
      "a1 1.000000 2.000000 one (sw2001A-0003)\n\n"
      "sw02002-A_0002 1.000000 2.000000 b\n"
      "sw2002A-0002 1.000000 2.000000 b\n"
      "b1 1.000000 2.000000 uno (sw2002A-0002)\n\n"
      "sw02002-A_0004 6.000000 7.000000 d\n"
      "sw2002A-0004 6.000000 7.000000 d\n"
      "b2 6.000000 7.000000 dos (sw2002A-0004)\n\n");
  EXPECT_EQ(file("vakt_truth.text"),
            "a (sw02001-A_0001)\nb (sw02002-A_0002)\nc (sw02001-A_0003)\nd (sw02002-A_0004)\n");
  EXPECT_EQ(file("drel_score.text"),
            "a (sw2001A-0001)\nb (sw2002A-0002)\nc (sw2001A-0003)\nd (sw2002A-0004)\n");
}

TEST_F(DrelUtil, ScoringFileThatCannotBeOpenedEndsTheRunAtItsFirstWrite) {
  // A directory in the way of each scoring file in turn: the open warns, the
  // first write is fatal; what the other file got is kept.
  struct Case {
    const char* blocked;
    const char* other;
    std::string other_bytes;
  };
  const Case cases[] = {
      {"vakt_truth.text", "drel_score.text", ""},
      {"drel_score.text", "vakt_truth.text", "a (sw02001-A_0001)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blocked);
    for (const char* name : {"vakt_truth.text", "drel_score.text", "vakt_output.text"}) {
      std::filesystem::remove_all(dir.file(name));
    }
    std::filesystem::create_directory(dir.file(c.blocked));
    input("sw02001-A_0001 1.0 2.0 a\nsw2001A-0001 1.0 2.0 a\n");
    ChildResult r = run({});
    EXPECT_TRUE(endsFatallyLineless(
        r, failedOpen(c.blocked, c.blocked) +
               "file_NN:N: Error in File::put [4] Attempt to write to a closed file\n" +
               EXITING_TEXT));
    EXPECT_EQ(file(c.other), c.other_bytes);
    EXPECT_FALSE(exists("vakt_output.text"));
  }
}

TEST_F(DrelUtil, OutputFileThatCannotBeOpened) {
  // Records to write: the first write ends the run, the scoring files are
  // complete. None: closing it warns and the run ends well.
  std::filesystem::create_directory(dir.file("vakt_output.text"));
  const std::string failed = failedOpen("vakt_output.text", "vakt_output.text");
  input("sw02001-A_0001 1.0 2.0 a\nsw2001A-0001 1.0 2.0 a\n");
  phones(PHONES, "p 0.0 9.0 z\n");
  ChildResult r = run({});
  EXPECT_TRUE(endsFatallyLineless(
      r, failed + "file_NN:N: Error in File::put [4] Attempt to write to a closed file\n" +
             EXITING_TEXT));
  EXPECT_EQ(file("vakt_truth.text"), "a (sw02001-A_0001)\n");
  EXPECT_EQ(file("drel_score.text"), "a (sw2001A-0001)\n");

  input("");
  r = run({});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(lineless(r.out), failed + "file_NN:N: Error in File::close [1002] File is not open\n");
}
