// drel_util: the helpers that the driver does not call: the statistics
// report.
#include <gtest/gtest.h>

#include <string>

#include "ChildProcess.h"
#include "drel_util.h"

namespace {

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
  const Case cases[] = {
      {11, ""},
      {12, "Error in counts!\nDifference = 1\n"},
      {10, "Error in counts!\nDifference = -1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    ChildResult r = runInChild([&] {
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
