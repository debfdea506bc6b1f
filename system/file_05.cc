// File: operations on names: remove, rename, exists, mkdir, rmdir, compare, size.
#include "File.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Console.h"
#include "Error.h"

namespace {

// The string's byte form, through its unsigned char* conversion, for the C library calls below.
const char* bytes(const SysString& text) {
  return reinterpret_cast<const char*>(static_cast<unsigned char*>(text));
}

}  // namespace

// Names that fail expansion or hold characters above 255 are reported as missing files, as a
// warning.
bool File::reportName(const wchar_t* method) {
  return Error::handle(CLASS_NAME, method, Error::ERR_NOFILE, FCLIB_UNIT, __LINE__, Error::WARNING);
}

bool File::remove(const SysString& name) {
  // Clean-up inside the fatal end stays silent.
  SysString expanded;
  // During the fatal end both failures return true without a report; cleanTemps checks exists
  // before each remove.
  if (!expand(expanded, name)) return Error::isExiting() || reportName(L"remove");
  if (::remove(bytes(expanded)) != 0) {
    return Error::isExiting() || Error::handle(CLASS_NAME, L"remove", Error::ERR_SYSCALL,
                                               FCLIB_UNIT, __LINE__, Error::WARNING);
  }
  return true;
}

bool File::rename(const SysString& old_name, const SysString& new_name) {
  SysString old_expanded;
  SysString new_expanded;
  if (!expand(old_expanded, old_name) || !expand(new_expanded, new_name)) {
    return reportName(L"rename");
  }
  if (::rename(bytes(old_expanded), bytes(new_expanded)) != 0) {
    return Error::handle(CLASS_NAME, L"rename", Error::ERR_SYSCALL, FCLIB_UNIT, __LINE__,
                         Error::WARNING);
  }
  return true;
}

bool File::exists(const SysString& name) {
  SysString expanded;
  if (!expand(expanded, name)) return reportName(L"exists");
  struct stat status;
  // Any stat failure counts as absent, not only a missing file; with debugging on, the name and
  // the system's reason are printed.
  if (stat(bytes(expanded), &status) == 0) return true;
  if (debug_level_d > Integral::NONE) {
    const char* reason = strerror(errno);
    SysString line(expanded);
    line.concat(ERROR_SEPARATOR);
    line.concat(SysString(reinterpret_cast<const unsigned char*>(reason)));
    Console::put(line);
  }
  return false;
}

bool File::mkdir(const SysString& name) {
  SysString expanded;
  if (!expand(expanded, name)) return reportName(L"mkdir");
  // The directory's permissions are 0777 less the process umask.
  if (::mkdir(bytes(expanded), 0777) != 0) {
    return Error::handle(CLASS_NAME, L"mkdir", Error::ERR_SYSCALL, FCLIB_UNIT, __LINE__,
                         Error::WARNING);
  }
  return true;
}

bool File::rmdir(const SysString& name) {
  SysString expanded;
  if (!expand(expanded, name)) return reportName(L"rmdir");
  if (::rmdir(bytes(expanded)) != 0) {
    return Error::handle(CLASS_NAME, L"rmdir", Error::ERR_SYSCALL, FCLIB_UNIT, __LINE__,
                         Error::WARNING);
  }
  return true;
}

bool File::compare(const SysString& first, const SysString& second) {
  File one;
  File two;
  // Both are opened binary and read-only; if the second fails, the first is closed before
  // reporting.
  if (!one.open(first, READ_ONLY, BINARY)) {
    return Error::handle(CLASS_NAME, L"compare", Error::ERR_IO, FCLIB_UNIT, __LINE__);
  }
  if (!two.open(second, READ_ONLY, BINARY)) {
    one.close();
    return Error::handle(CLASS_NAME, L"compare", Error::ERR_IO, FCLIB_UNIT, __LINE__);
  }

  // Static, so the blocks are off the stack and shared by every call.
  static unsigned char buf_one[BUF_SIZE];
  static unsigned char buf_two[BUF_SIZE];
  bool same = true;
  while (true) {
    size_t n_one = one.getBytes(buf_one, BUF_SIZE);
    size_t n_two = two.getBytes(buf_two, BUF_SIZE);
    // Reads of different length or content end the loop as different.
    if (n_one != n_two || memcmp(buf_one, buf_two, n_one) != 0) {
      same = false;
      break;
    }
    // Both at end together: every block matched, and two empty files compare equal.
    if (n_one == 0) break;
  }
  one.close();
  two.close();
  return same;
}

int32_t File::size(const SysString& name) {
  File file;
  // A single attempt, so a missing file returns at once without waiting.
  file.setOpenRetry(0, 1);
  // -1 when the file cannot be opened; that value is not a size.
  if (!file.open(name, READ_ONLY, TEXT)) return -1;
  int32_t result = file.size(true);
  file.close();
  return result;
}
