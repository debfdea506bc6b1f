// A fresh temporary directory per test, removed with everything in it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The path of a file inside the directory.
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Writes the bytes as the file of that name; its path.
  std::string put(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
};

// A test with a temporary directory of its own: `path` names a file in it,
// `put` writes one and gives its path.
class TempDirTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return dir_.file(name); }
  std::string put(const std::string& name, const std::string& bytes) const {
    return dir_.put(name, bytes);
  }

  TempDir dir_;
};
