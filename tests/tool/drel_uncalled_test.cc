// drel_util: the helpers that the driver does not call: the statistics
// report, the output-file opener and the scan of a VAKT segment file.
#include <gtest/gtest.h>

#include <string>

#include "ChildProcess.h"
#include "TempDir.h"
#include "TestHelpers.h"
#include "drel_util.h"

namespace {

// %T is replaced by each case's total. The third line really ends in a space.
const std::string STATS =
    "Total DREL records = %T\n"
    "DREL in VAKT matches = 6 (A)\n"
    "including 2 where DREL ends after VAKT \n"
    "and 3 which include run-on words.\n"
    "DREL non-match with end past VAKT end = 1 (B)\n"
    "DREL utterance not matched = 1 (C)\n"
    "DREL not matched due to a or uh = 1 (D)\n"
    "DREL not matched due to uh or um = 1 (E)\n"
    "DREL not matched due to contractions 1 (F)\n";

}  // namespace

TEST(DisplayStatistics, CountsAndTheirCheck) {
  struct Case {
    int32_t total;
    std::string tail;
  };
  // The six category counts sum to 6+1+1+1+1+1 = 11. A total of 11 adds nothing. A total of 12
  // reports a difference of 12 − 11 = 1, and 10 reports −1.
  const Case cases[] = {
      {11, ""},
      {12, "Error in counts!\nDifference = 1\n"},
      {10, "Error in counts!\nDifference = -1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    // The child's standard output is captured, so the report can be compared byte for byte.
    ChildResult r = runInChild([&] {
      // The call returns true even when the counts disagree.
      EXPECT_TRUE(display_statistics(c.total, 6, String(L"A"), 2, String(L"B"), 3, 1, 1,
                                     String(L"C"), 1, String(L"D"), 1, String(L"E"), 1,
                                     String(L"F")));
    });
    std::string expected = STATS;
    expected.replace(expected.find("%T"), 2, std::to_string(c.total));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, expected + c.tail);
  }
}

TEST(OpenFile, OpensForWritingOrEndsTheRun) {
  TempDir dir;
  File file;
  ASSERT_TRUE(open_file(file, Filename(wide(dir.file("out.text")).getValue())));
  EXPECT_EQ(file.getMode(), File::WRITE_ONLY);
  file.put(L"x\n");
  file.close();
  // The file was created and holds only what was put, so open_file truncates or creates it.
  EXPECT_EQ(readBytes(dir.file("out.text")), "x\n");

  // The directory "no" does not exist, so the open fails.
  const std::string missing = dir.file("no/out.text");
  ChildResult r = runInChild([&] {
    File other;
    other.setOpenRetry(0, 1);
    open_file(other, Filename(wide(missing).getValue()));
  });
  // The file name comes first, then the openRead error, then the fatal report from drel_open_file.
  EXPECT_TRUE(
      endsFatally(r, "File: " + missing + "\n" +
                         errorLine("file_03", "File", "openRead", 0, "No such file or directory") +
                         fatalReport("drel_open_file", "File", "open", 1, "I/O Error")));
}

// The fields are the in/out arguments of read_vakt_file. The found_* fields start at -1 or
// "untouched", so a test can tell which ones the scan wrote.
class ReadVaktFile : public ::testing::Test {
 protected:
  TempDir dir;
  std::string path = dir.file("segments.text");
  File file;
  String line;
  int32_t pos = -1;
  String id;
  String start_token;
  String stop_token;
  float start = 0;
  float stop = 0;
  float found_stop = -1;
  String found_line{L"untouched"};
  float found_start = -1;
  int32_t found_pos = -1;

  bool scan(float target, float limit) {
    return read_vakt_file(file, Filename(wide(path).getValue()), found_stop, line, pos, id,
                          String(L" "), start_token, stop_token, start, target, stop, found_line,
                          found_start, found_pos, limit);
  }

  void SetUp() override { writeBytes(path, "s1 0.0 1.0 a\ns2 1.0 2.0 b\ns3 2.0 5.0 c\n"); }
};

TEST_F(ReadVaktFile, AStopNearTheTargetIsPassedOverBelowTheLimit) {
  struct Case {
    float target;
    float limit;
    float stop;
    const char* line;
    float start;
  };
  // With limit 10 the scan returns s3 (stop 5.0). With limit 1.8 it returns s2 (stop 2.0). With
  // target and limit 0.5 it returns s1 (stop 1.0).
  for (const Case& c :
       {Case{1.5f, 10.0f, 5.0f, "s3 2.0 5.0 c", 2.0f}, Case{1.5f, 1.8f, 2.0f, "s2 1.0 2.0 b", 1.0f},
        Case{0.5f, 0.5f, 1.0f, "s1 0.0 1.0 a", 0.0f}}) {
    SCOPED_TRACE(c.limit);
    EXPECT_TRUE(scan(c.target, c.limit));
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(found_stop, c.stop);
    EXPECT_EQ(narrow(found_line), c.line);
    EXPECT_EQ(found_start, c.start);
    EXPECT_EQ(found_pos, 10);
  }
}

TEST_F(ReadVaktFile, NoSegmentReachesTheTarget) {
  // The target lies past every stop: the scan still returns true and sets found_stop to 0, but
  // leaves the other found_* fields as they were.
  EXPECT_TRUE(scan(9.0f, 10.0f));
  EXPECT_EQ(found_stop, 0.0f);
  EXPECT_EQ(narrow(found_line), "untouched");
  EXPECT_EQ(found_start, -1.0f);
  EXPECT_EQ(found_pos, -1);
}

TEST_F(ReadVaktFile, AMissingFileEndsTheRun) {
  // scan reads path when it is called, so this reassignment takes effect.
  path = dir.file("missing.text");
  ChildResult r = runInChild([&] {
    file.setOpenRetry(0, 1);
    scan(1.0f, 1.0f);
  });
  EXPECT_TRUE(
      endsFatally(r, "File: " + path + "\n" +
                         errorLine("file_03", "File", "openRead", 0, "No such file or directory") +
                         fatalReport("drel_read_vakt", "File", "open", 1, "I/O Error")));
}
