// Shared by the value-class tests that read hand-built object files: a
// fixture holding one open object file, and report output made comparable.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ChildProcess.h"
#include "Sof.h"
#include "TempDir.h"
#include "TestHelpers.h"

class ObjectFileRead : public ::testing::Test {
 protected:
  TempDir dir_;
  std::string path_ = dir_.file("s.sof");

  // Opens the fixture; the object file is then left open for the test.
  void open(const std::string& bytes) {
    writeBytes(path_, bytes);
    ASSERT_TRUE(sof_.open(wide(path_), File::READ_ONLY));
  }
  void select(const char* name, int32_t tag) {
    ASSERT_TRUE(sof_.find(sof_.getSymbolTable().getIndex(SysString(wide(name))), tag));
  }
  void TearDown() override {
    if (sof_.isOpen()) sof_.close();
  }

  Sof sof_;
};

// The fatal end with one object file open.
inline std::string fatalEnd(const std::string& path) { return EXITING_TEXT + sofClosing({path}); }

// The object file refusing a read that no longer fits the object.
inline std::string refusedReadEnd(const std::string& path) {
  return errorLine("sof_10", "Sof", "fread", 52, "Invalid argument") + fatalEnd(path);
}

// A whole-object read under "value" where the object lacks the parameter: the
// look-up shows the name and gives -1, and the read that follows is refused.
inline std::string missingValueEnd(const std::string& path) {
  return "<SysString::param_a> value_d = (5 >= 5) \"value\"\n" +
         errorLine("sofp_05", "SofParser", "getEntry", 10100, "SofList class general error") +
         refusedReadEnd(path);
}
