// Integral: environment and login-directory look-up.
#include "Integral.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "SysString.h"

// Looks the name up with getenv. An unset variable clears the value and returns false, while a
// variable that is set returns true even when it holds no characters, so callers can tell the two
// apart.
bool Integral::getEnv(SysString& value, const SysString& name) {
  const char* text = getenv(reinterpret_cast<const char*>(static_cast<unsigned char*>(name)));
  if (text == nullptr) {
    value.clear(RESET);
    return false;
  }
  value.assign(reinterpret_cast<const unsigned char*>(text), SysString::DEF_DECODE_MAX,
               SysChar::ASCII);
  return true;
}

// The directory is cleared first, so every failing path below leaves it empty.
bool Integral::getLoginDir(SysString& directory, const SysString& user) {
  directory.clear(RESET);
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system sets no limit, and then 16384 bytes is the first try.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry;
  passwd* found = nullptr;
  const char* name = reinterpret_cast<const char*>(static_cast<unsigned char*>(user));
  int status;
  // getpwnam_r answers ERANGE while the buffer is too small, so the buffer doubles each time, for
  // example 16384, then 32768, then 65536.
  while ((status = getpwnam_r(name, &entry, buffer.data(), buffer.size(), &found)) == ERANGE) {
    buffer.resize(buffer.size() * 2);
  }
  // A status of 0 with found still null means no such user exists, which fails the same as an
  // error.
  if (status != 0 || found == nullptr || found->pw_dir == nullptr) return false;
  directory.assign(reinterpret_cast<const unsigned char*>(found->pw_dir), SysString::DEF_DECODE_MAX,
                   SysChar::ASCII);
  return true;
}
