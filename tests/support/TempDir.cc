// Temporary directories for tests.
#include "TempDir.h"

#include <cstdlib>
#include <system_error>

#include "TestHelpers.h"

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "fclib_test_XXXXXX").string();
  // mkdtemp fills in the XXXXXX of tmpl's own buffer, so path_ is set only after it succeeds;
  // without a directory the run aborts.
  if (mkdtemp(tmpl.data()) == nullptr) std::abort();
  path_ = tmpl;
}

TempDir::~TempDir() {
  // The error_code overload keeps the destructor from throwing, and anything left behind is
  // ignored.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::put(const std::string& name, const std::string& bytes) const {
  writeBytes(file(name), bytes);
  return file(name);
}
