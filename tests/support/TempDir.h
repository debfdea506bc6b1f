// A fresh temporary directory per test, removed with everything in it.
#pragma once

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
