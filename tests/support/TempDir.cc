// Temporary directories for tests.
#include "TempDir.h"

#include <cstdlib>
#include <system_error>

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "fclib_test_XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) std::abort();
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}
