// File: the buffer of regular files against a model of the file's bytes, and
// the bytes it still holds at the ends of a run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "ChildProcess.h"
#include "File.h"
#include "TempDir.h"
#include "TestHelpers.h"

namespace {

class FileBuffer : public ::testing::Test {
 protected:
  TempDir dir;
  std::string path = dir.file("data");
  SysString name = wide(path);
};

// Random reads, writes, seeks and truncations over a file several windows
// long; every read and the bytes on disk at the end match the model.
TEST_F(FileBuffer, MixedTransfersMatchAModel) {
  std::mt19937 gen(27);
  std::string model;
  int64_t position = 0;
  File file;
  ASSERT_TRUE(file.open(name, File::WRITE_PLUS, File::BINARY));
  std::string chunk;
  for (int step = 0; step < 400; step++) {
    const uint32_t op = gen() % 10;
    // Mostly small transfers, now and then one longer than a window.
    const size_t length = gen() % 8 == 0 ? 1 + gen() % 150000 : 1 + gen() % 300;
    if (op < 4) {
      chunk.assign(length, '\0');
      for (char& c : chunk) c = static_cast<char>('a' + gen() % 26);
      ASSERT_EQ(file.write(chunk.data(), 1, static_cast<int32_t>(length)),
                static_cast<int32_t>(length));
      if (model.size() < position + length) model.resize(position + length, '\0');
      model.replace(static_cast<size_t>(position), length, chunk);
      position += static_cast<int64_t>(length);
    } else if (op < 7) {
      chunk.assign(length, '\0');
      const int32_t n = file.read(chunk.data(), 1, static_cast<int32_t>(length));
      const size_t expected = position >= static_cast<int64_t>(model.size())
                                  ? 0
                                  : std::min(length, model.size() - static_cast<size_t>(position));
      ASSERT_EQ(n, static_cast<int32_t>(expected)) << "step " << step;
      ASSERT_TRUE(expected == 0 || chunk.substr(0, expected) ==
                                       model.substr(static_cast<size_t>(position), expected))
          << "step " << step;
      position += n;
      // The end of the file, once read, is sticky until the next seek.
      if (expected < length) {
        ASSERT_TRUE(file.seek(0, File::CUR));
      }
    } else if (op < 9) {
      const auto size = static_cast<int64_t>(model.size());
      const File::SEEK whence = static_cast<File::SEEK>(gen() % 3);
      const int64_t target = static_cast<int64_t>(gen() % (size + 1000));
      const int64_t base = whence == File::SET ? 0 : whence == File::CUR ? position : size;
      ASSERT_TRUE(file.seek(static_cast<int32_t>(target - base), whence));
      position = target;
      ASSERT_EQ(file.tell(), position);
    } else {
      const size_t length_kept = model.empty() ? 0 : gen() % model.size();
      ASSERT_TRUE(file.truncate(static_cast<int32_t>(length_kept)));
      model.resize(length_kept);
      ASSERT_EQ(file.size(true), static_cast<int32_t>(length_kept));
      ASSERT_EQ(file.tell(), position);
    }
  }
  file.close();
  EXPECT_TRUE(readBytes(path) == model) << readBytes(path).size() << " " << model.size();
}

// Writes go to the end of a file opened for appending, wherever it was moved.
TEST_F(FileBuffer, AppendingWritesAtTheEnd) {
  writeBytes(path, "head");
  File file;
  ASSERT_TRUE(file.open(name, File::APPEND_PLUS, File::BINARY));
  ASSERT_TRUE(file.seek(1, File::SET));
  EXPECT_EQ(file.write("12", 1, 2), 2);
  ASSERT_TRUE(file.seek(0, File::SET));
  char bytes[8] = {};
  EXPECT_EQ(file.read(bytes, 1, 8), 6);
  EXPECT_EQ(std::string(bytes, 6), "head12");
  file.close();
  EXPECT_EQ(readBytes(path), "head12");
}

// A reader sees what another file wrote once that was flushed and the reader
// moved; the end it had reached before stays until it moves.
TEST_F(FileBuffer, AReaderSeesFlushedBytesAfterASeek) {
  File writer;
  File reader;
  ASSERT_TRUE(writer.open(name, File::WRITE_ONLY, File::BINARY));
  EXPECT_EQ(writer.write("abc", 1, 3), 3);
  ASSERT_TRUE(writer.flush());
  ASSERT_TRUE(reader.open(name, File::READ_ONLY, File::BINARY));
  char bytes[8] = {};
  EXPECT_EQ(reader.read(bytes, 1, 8), 3);
  EXPECT_EQ(writer.write("de", 1, 2), 2);
  ASSERT_TRUE(writer.flush());
  EXPECT_EQ(reader.read(bytes, 1, 8), 0);
  ASSERT_TRUE(reader.seek(0, File::CUR));
  EXPECT_EQ(reader.read(bytes, 1, 8), 2);
  EXPECT_EQ(std::string(bytes, 2), "de");
  EXPECT_EQ(reader.size(true), 5);
  writer.close();
  reader.close();
}

// Files still open when the process exits keep every byte written, text and
// binary.
TEST_F(FileBuffer, OpenFilesAreCompleteAtExit) {
  const std::string line = std::string(6999, 't') + "\n";
  std::string text;
  for (int i = 0; i < 10; i++) text += line;
  std::string binary(200000, '\0');
  for (size_t i = 0; i < binary.size(); i++) binary[i] = static_cast<char>(i * 7);
  const std::string text_path = dir.file("text");
  ChildResult r = runInChild([&] {
    File text_file;
    text_file.open(wide(text_path), File::WRITE_ONLY);
    for (int i = 0; i < 10; i++) text_file.put(wide(line));
    File binary_file;
    binary_file.open(name, File::WRITE_PLUS, File::BINARY);
    binary_file.write(binary.data(), 1, 100);
    binary_file.seek(0, File::END);
    binary_file.write(binary.data() + 100, 1, static_cast<int32_t>(binary.size()) - 100);
    std::exit(0);
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(readBytes(text_path) == text) << readBytes(text_path).size();
  EXPECT_TRUE(readBytes(path) == binary) << readBytes(path).size();
}

}  // namespace
