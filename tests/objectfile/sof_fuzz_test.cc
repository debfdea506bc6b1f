// Sof: damaged and truncated binary files are refused cleanly.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Sof.h"
#include "TempDir.h"
#include "TestHelpers.h"

namespace {

// Opens a possibly damaged file and, when it opens, reads every object whole.
// Returns whether it opened.
bool openAndReadAll(const std::string& path) {
  Sof sof;
  bool opened = sof.open(wide(path));
  if (opened) {
    SofSymbolTable& table = sof.getSymbolTable();
    // Symbol indices run from 0 to getLastIndex. Those with a count of 0 or less name no objects
    // and are skipped.
    for (int32_t index = 0; index <= table.getLastIndex(); index++) {
      if (table.getRefCount(index) <= 0) continue;
      // Tags come from the index list, so each object named in the index is located and read.
      for (int32_t tag = sof.getIndexList().first(index); tag != Sof::NO_TAG;
           tag = sof.next(index, tag)) {
        if (!sof.find(index, tag)) continue;
        int32_t size = sof.getObjectSize();
        // One extra byte keeps the buffer nonempty for an object of size 0.
        std::vector<unsigned char> data(static_cast<size_t>(size) + 1);
        // A read that returns less than the declared size prints a marker that the test looks for.
        if (size > 0 && sof.read(data.data(), 1, size) != size) {
          std::printf("short read\n");
        }
      }
    }
  }
  // close is called whether or not the open succeeded.
  sof.close();
  return opened;
}

TEST(SofFuzz, MutatedBinaryFilesFailCleanly) {
  TempDir dir;
  std::string good = dir.file("good.sof");
  {
    Sof sof;
    ASSERT_TRUE(sof.open(wide(good), File::WRITE_ONLY, File::BINARY));
    const char* names[] = {"alpha", "b", "gamma_long_name"};
    for (int32_t k = 0; k < 9; k++) {
      // The file gets nine objects over three names, with tags -20, -13, and so on up to 36.
      // Object k holds k bytes, each of value k.
      ASSERT_TRUE(sof.put(wide(names[k % 3]), k * 7 - 20, k));
      std::vector<unsigned char> bytes(static_cast<size_t>(k), static_cast<unsigned char>(k));
      // Object 0 is empty, so nothing is written for it.
      if (k > 0) {
        ASSERT_EQ(sof.write(bytes.data(), 1, k), k);
      }
    }
    ASSERT_TRUE(sof.close());
  }
  const std::string original = readBytes(good);
  // The unchanged file must open and read whole, so any failure below comes from a mutation.
  ASSERT_TRUE(openAndReadAll(good));

  // Deterministic mutations: byte flips across the whole file, then
  // truncations at every length and a few appended tails.
  std::vector<std::string> cases;
  const unsigned char flips[] = {0x01, 0x80, 0xFF, 0x10};
  for (size_t i = 0; i < original.size(); i++) {
    // Each byte is flipped by two of the four masks, chosen by its position.
    for (unsigned char f : {flips[i % 4], flips[(i + 1) % 4]}) {
      std::string m = original;
      m[i] = static_cast<char>(m[i] ^ f);
      cases.push_back(m);
    }
  }
  // Every proper prefix is tried, starting from the empty file.
  for (size_t n = 0; n < original.size(); n++) cases.push_back(original.substr(0, n));
  cases.push_back(original + std::string(40, '\x11'));
  cases.push_back(original + std::string(3, '\0'));
  ASSERT_GT(cases.size(), 300u);

  std::string path = dir.file("bad.sof");
  // All cases run in one child, so a crash or fatal end shows in its status and output.
  ChildResult r = runInChild([&] {
    int opened = 0;
    for (const std::string& bytes : cases) {
      writeBytes(path, bytes);
      opened += openAndReadAll(path) ? 1 : 0;
    }
    std::printf("\nopened %d of %zu\n", opened, cases.size());
  });
  // No crash, no fatal end, no read past an object.
  EXPECT_EQ(r.status, 0) << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
  EXPECT_EQ(r.out.find("short read"), std::string::npos);
  EXPECT_EQ(r.out.find("Exiting."), std::string::npos);
  EXPECT_NE(r.out.find("\nopened "), std::string::npos);
  // At least one mutation must be refused as bad structure, and at least one by its checksum.
  EXPECT_NE(r.out.find("Invalid data in Sof file structure"), std::string::npos);
  EXPECT_NE(unwrapped(r.out).find("Checksum class general error"), std::string::npos);
}

}  // namespace
