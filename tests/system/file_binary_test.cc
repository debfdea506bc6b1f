// File: binary items in each byte order, position, flush, truncate and size.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "File.h"
#include "TempDir.h"
#include "TestHelpers.h"

namespace {

// Members are initialised in declaration order, so dir must precede path and path must precede
// name. Reordering them would build the name from a directory not yet made. Each test gets a fresh
// directory.
class FileBinary : public ::testing::Test {
 protected:
  TempDir dir;
  std::string path = dir.file("data");
  SysString name{reinterpret_cast<const unsigned char*>(path.c_str())};

  // The bytes on disk after writing `count` items of `size` bytes in `mode`.
  std::string writeIn(File::BMODE mode, const void* data, int32_t size, int32_t count) {
    // The file is closed before readBytes so every written byte has reached the disk.
    File file;
    EXPECT_TRUE(file.open(name, File::WRITE_ONLY, File::BINARY));
    file.setBMode(mode);
    EXPECT_EQ(file.write(data, size, count), count);
    file.close();
    return readBytes(path);
  }
};

// A warning of the file unit's binary methods.
std::string report(const std::string& method, int code, const std::string& message) {
  return errorLine("file_07", "File", method, code, message);
}

TEST_F(FileBinary, ByteOrderSettings) {
  // Each case gives the mode set, the resolved order getBMode reports, and whether items are
  // byte-swapped.
  struct Case {
    File::BMODE set;
    File::BMODE reads;
    bool swaps;
  };
  // On the little-endian machine asserted at 390, NATIVE resolves to LITTLE and SWAP to BIG. Only
  // the big order swaps, for example 0x0102 becomes 0x0201.
  const Case cases[] = {{File::NATIVE, File::LITTLE, false},
                        {File::SWAP, File::BIG, true},
                        {File::BIG, File::BIG, true},
                        {File::LITTLE, File::LITTLE, false}};
  File file;
  // A new File starts in LITTLE order, the machine's own.
  EXPECT_EQ(file.getBMode(), File::LITTLE);
  EXPECT_EQ(File::getMachineByteOrder(), File::LITTLE);
  for (const Case& c : cases) {
    EXPECT_TRUE(file.setBMode(c.set));
    EXPECT_EQ(file.getBMode(), c.reads) << c.set;
    EXPECT_EQ(file.encode(int16_t{0x0102}), c.swaps ? 0x0201 : 0x0102) << c.set;
    EXPECT_EQ(file.decode(int32_t{0x01020304}), c.swaps ? 0x04030201 : 0x01020304) << c.set;
    EXPECT_EQ(file.encode(int64_t{0x0102030405060708}),
              c.swaps ? 0x0807060504030201 : 0x0102030405060708)
        << c.set;
  }
}

TEST_F(FileBinary, SwappedWriteReversesEachItemAndLeavesTheCallersData) {
  const uint16_t shorts[3] = {0x0102, 0x0304, 0x0506};
  // On this machine 0x0102 is held in memory as 02 01. SWAP writes it as 01 02, while NATIVE
  // writes the memory bytes unchanged.
  EXPECT_EQ(writeIn(File::SWAP, shorts, 2, 3), std::string("\x01\x02\x03\x04\x05\x06", 6));
  // The swap works on a copy, so the caller's array is checked to be untouched.
  EXPECT_EQ(shorts[0], 0x0102);
  EXPECT_EQ(writeIn(File::NATIVE, shorts, 2, 3), std::string("\x02\x01\x04\x03\x06\x05", 6));

  const uint32_t longs[2] = {0x01020304, 0x05060708};
  EXPECT_EQ(writeIn(File::BIG, longs, 4, 2), std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
  EXPECT_EQ(longs[1], 0x05060708u);

  // An item of 8 bytes holding two 4-byte fields is reversed as one unit.
  const uint64_t wide = 0x0102030405060708;
  EXPECT_EQ(writeIn(File::BIG, &wide, 8, 1), std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));

  // Items of odd size go out as they are.
  const char odd[6] = {1, 2, 3, 4, 5, 6};
  // An item of size 3 is not swapped. A count of 0 writes nothing and raises no report, unlike
  // encode with count 0 at 483.
  EXPECT_EQ(writeIn(File::SWAP, odd, 3, 2), std::string(odd, 6));
  EXPECT_EQ(writeIn(File::SWAP, odd, 3, 0), "");
}

TEST_F(FileBinary, SwappedRoundTripAcrossChunks) {
  // More than one 8192-byte chunk, and an item larger than a chunk.
  for (int32_t size : {4, 12, 10000}) {
    // Size 4 gives 5003 items (20012 bytes) and size 12 gives 1669 items (20028 bytes). Size 10000
    // gives 5 items (50000 bytes), each item larger than a chunk.
    const int32_t count = 5000 * 4 / size + 3;
    std::vector<unsigned char> data(static_cast<size_t>(size) * count);
    for (size_t i = 0; i < data.size(); i++) data[i] = static_cast<unsigned char>(i * 7 + 1);
    const std::vector<unsigned char> original = data;

    std::string disk = writeIn(File::BIG, data.data(), size, count);
    EXPECT_EQ(data, original);
    ASSERT_EQ(disk.size(), data.size());
    // Items whose size is a multiple of 8 are reversed in 8-byte units, and others in 4-byte
    // units. So size 12 uses 4 and size 10000 uses 8.
    const int32_t unit = size % 8 == 0 ? 8 : 4;
    for (size_t i = 0; i < data.size(); i++) {
      // Reflects i within its unit. For unit 4 and i=5: 5-1+(3-1) = 6.
      size_t mirrored = i - i % unit + (unit - 1 - i % unit);
      ASSERT_EQ(static_cast<unsigned char>(disk[i]), data[mirrored]) << size << " " << i;
    }

    File file;
    ASSERT_TRUE(file.open(name, File::READ_ONLY, File::BINARY));
    file.setBMode(File::BIG);
    std::vector<unsigned char> back(data.size());
    // The read asks for one item more than the file holds and gets count back, so read returns the
    // number of whole items actually read.
    EXPECT_EQ(file.read(back.data(), size, count + 1), count);
    EXPECT_EQ(back, original) << size;
    file.close();
  }
}

TEST_F(FileBinary, BufferConversion) {
  File file;
  file.setBMode(File::SWAP);
  uint16_t in[2] = {0x0102, 0x0304};
  uint16_t out[2] = {};
  EXPECT_TRUE(file.encode(out, in, 2, 2));
  EXPECT_EQ(out[1], 0x0403);
  // Decoding in place with size 4 and count 1 treats the two shorts as one item. in still holds 02
  // 01 04 03, since the encode at 454 left it unchanged. Reversed, these are 03 04 01 02, which
  // reads little-endian as 0x02010403.
  EXPECT_TRUE(file.decode(in, in, 4, 1));
  uint32_t as_one;
  memcpy(&as_one, in, 4);
  EXPECT_EQ(as_one, 0x02010403u);  // bytes 02 01 04 03 reversed
}

TEST_F(FileBinary, RefusedCallsAreFatal) {
  struct Case {
    const char* report;
    std::function<void(File&, const std::string&)> call;
  };
  // A pointer to the fixture's name lets the capturing lambdas open the file written at 520.
  const SysString* n = &name;
  const Case cases[] = {
      {"decode [1008] Cannot decode binary mode",
       [](File& f, const std::string&) {
         char b[2] = {};
         // The buffer form of decode on a new File, left in its default LITTLE mode, is refused
         // with 1008.
         f.decode(b, b, 2, 1);
       }},
      {"encode [52] Invalid argument",
       [](File& f, const std::string&) {
         f.setBMode(File::SWAP);
         f.encode(nullptr, nullptr, 2, 1);
       }},
      {"encode [52] Invalid argument",
       [](File& f, const std::string&) {
         char b[2] = {};
         f.setBMode(File::SWAP);
         // A count of 0 is refused here, though write accepts it at 419.
         f.encode(b, b, 2, 0);
       }},
      {"read [52] Invalid argument", [](File& f, const std::string&) { f.read(nullptr, 1, 1); }},
      {"read [5] Attempt to read from a closed file",
       [](File& f, const std::string&) {
         char b[1] = {};
         f.read(b, 1, 1);
       }},
      {"read [5] Attempt to read from a closed file",
       [n](File& f, const std::string&) {
         char b[1] = {};
         // Reading a file opened write-only is reported as a read from a closed file (5).
         f.open(*n, File::WRITE_ONLY, File::BINARY);
         f.read(b, 1, 1);
       }},
      {"write [52] Invalid argument", [](File& f, const std::string&) { f.write(nullptr, 1, 1); }},
      {"write [4] Attempt to write to a closed file",
       [](File& f, const std::string&) { f.write("x", 1, 1); }},
      {"write [8] Attempt to modify a read only file",
       [n](File& f, const std::string&) {
         f.open(*n, File::READ_ONLY, File::BINARY);
         f.write("x", 1, 1);
       }},
      {"truncate [1002] File is not open", [](File& f, const std::string&) { f.truncate(0); }},
      {"truncate [8] Attempt to modify a read only file",
       [n](File& f, const std::string&) {
         f.open(*n, File::READ_ONLY, File::BINARY);
         f.truncate(0);
       }},
      {"size [1002] File is not open", [](File& f, const std::string&) { f.size(true); }},
      {"setBMode [52] Invalid argument",
       [](File& f, const std::string&) { f.setBMode(static_cast<File::BMODE>(4)); }},
      {"truncate [1006] Could not truncate file",
       [](File& f, const std::string&) {
         // /dev/full opens for writing, but truncating it fails and is reported as 1006.
         f.open(L"/dev/full", File::WRITE_ONLY, File::BINARY);
         f.truncate(0);
       }},
  };
  // Gives the file content before the cases run, so the READ_ONLY opens succeed.
  std::ofstream(path) << "content";
  for (const Case& c : cases) {
    // Each case runs in its own child process because each one ends the process.
    ChildResult r = runInChild([&] {
      File file;
      c.call(file, path);
    });
    EXPECT_TRUE(
        endsFatally(r, std::string("file_07:N: Error in File::") + c.report + "\n" + EXITING_TEXT));
  }
}

TEST_F(FileBinary, PositionSizeAndTruncate) {
  File file;
  ASSERT_TRUE(file.open(name, File::WRITE_PLUS, File::BINARY));
  EXPECT_EQ(file.write("0123456789", 1, 10), 10);
  EXPECT_TRUE(file.seek(4, File::SET));
  // size(true) restores the position, so tell still gives 4. size(false) at 542 leaves the
  // position at the end, 10.
  EXPECT_EQ(file.size(true), 10);
  EXPECT_EQ(file.tell(), 4);
  // END -2 from size 10 gives 8, and CUR -3 from there gives 5.
  EXPECT_TRUE(file.seek(-2, File::END));
  EXPECT_EQ(file.tell(), 8);
  EXPECT_TRUE(file.seek(-3, File::CUR));
  EXPECT_EQ(file.tell(), 5);
  EXPECT_EQ(file.size(false), 10);
  EXPECT_EQ(file.tell(), 10);
  EXPECT_TRUE(file.flush());
  // Truncating to 3 bytes leaves "012" on disk after close.
  EXPECT_TRUE(file.truncate(3));
  EXPECT_EQ(file.size(true), 3);
  file.close();
  EXPECT_EQ(readBytes(path), "012");
}

TEST_F(FileBinary, PlatformFailuresOfFlushAndTell) {
  ChildResult r = runInChild([&] {
    File full;
    // The write to /dev/full is accepted into the buffer. The failure appears only at flush, which
    // reports 1005 and returns 0.
    full.open(L"/dev/full", File::WRITE_ONLY, File::BINARY);
    full.write("x", 1, 1);
    printf("flush=%d\n", full.flush());
    full.close();
    // Standard output is a pipe here, which has no position.
    File out(File::OUT);
    // tell on a pipe warns with 24 and returns 0, unlike a closed file, where it returns -1 (see
    // 598).
    int32_t position = out.tell();
    printf("tell=%d\n", position);
  });
  EXPECT_TRUE(printsExactly(r.out, report("flush", 1005, "Could not flush file") + "flush=0\n" +
                                       report("tell", 24, "System call error") + "tell=0\n"));
}

// Positions are 32-bit: a seek past INT32_MAX fails and keeps the position;
// a position passed by writing is a failed tell. The file is sparse.
TEST_F(FileBinary, PositionsStopAtTheThirtyTwoBitLimit) {
  ChildResult r = runInChild([&] {
    File file;
    file.open(name, File::WRITE_PLUS, File::BINARY);
    // INT32_MAX-1 is in range and succeeds. Adding 2 at 574 would pass the limit, so that seek
    // fails and tell still gives 2147483646.
    printf("seek=%d\n", file.seek(INT32_MAX - 1, File::SET));
    printf("seek=%d\n", file.seek(2, File::CUR));
    printf("tell=%d\n", file.tell());
    // The file is empty, so END plus INT32_MAX lands exactly on INT32_MAX and succeeds. One more
    // byte at 577 fails.
    printf("seek=%d\n", file.seek(INT32_MAX, File::END));  // the file is empty
    printf("seek=%d\n", file.seek(1, File::CUR));
    // Writing at INT32_MAX succeeds and moves the position past the 32-bit limit, so the following
    // tell warns with 24 and returns 0.
    printf("write=%d\n", file.write("x", 1, 1));
    printf("tell=%d\n", file.tell());
    file.close();
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(printsExactly(r.out, "seek=1\n" + report("seek", 3, "File seek Error") +
                                       "seek=0\n"
                                       "tell=2147483646\n"
                                       "seek=1\n" +
                                       report("seek", 3, "File seek Error") +
                                       "seek=0\n"
                                       "write=1\n" +
                                       report("tell", 24, "System call error") + "tell=0\n"));
}

TEST_F(FileBinary, WarningsOfPositionAndFlush) {
  std::ofstream(path) << "x";
  ChildResult r = runInChild([&] {
    File file;
    // On a file never opened, seek returns 0, tell returns -1 and flush returns 0, each with a
    // warning. Status 0 confirms that none of them is fatal.
    printf("seek=%d\n", file.seek(0, File::SET));
    printf("tell=%d\n", file.tell());
    printf("flush=%d\n", file.flush());
    file.open(name, File::READ_ONLY, File::BINARY);
    // Flushing a read-only file warns with 8.
    printf("flush=%d\n", file.flush());
    // A negative absolute position fails with 3.
    printf("seek=%d\n", file.seek(-5, File::SET));
    file.close();
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(printsExactly(r.out, report("seek", 1002, "File is not open") + "seek=0\n" +
                                       report("tell", 1002, "File is not open") + "tell=-1\n" +
                                       report("flush", 1002, "File is not open") + "flush=0\n" +
                                       report("flush", 8, "Attempt to modify a read only file") +
                                       "flush=0\n" + report("seek", 3, "File seek Error") +
                                       "seek=0\n"));
}

}  // namespace
