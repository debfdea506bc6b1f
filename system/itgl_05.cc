// Integral: the normal end of a run and temporary file names.
#include "Integral.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "Console.h"
#include "Error.h"
#include "File.h"
#include "MemoryManager.h"

// Closes the error output, then the registered temporary files, then the console stack, and frees
// the static buffers last. It always returns false.
bool Integral::exit() {
  Error::closeSof();
  File::cleanTemps();
  Console::closeStack();
  MemoryManager::releaseStatics();
  return false;
}

// Builds the template from TMPDIR, TMP_FMT_0, the process id, TMP_FMT_1, the parent id, TMP_FMT_1
// again and TMP_TEMPLATE, and then creates the file through the other overload.
bool Integral::makeTemp(SysString& name) {
  static const SysString tmpdir(TMPDIR);
  static const SysString fmt_0(TMP_FMT_0);
  static const SysString fmt_1(TMP_FMT_1);
  static const SysString tmp_template(TMP_TEMPLATE);

  SysString pid;
  // Both ids are zero-padded to seven digits, so 4321 becomes 0004321.
  pid.assign(static_cast<uint32_t>(getpid()), L"%7.7lu");
  SysString ppid;
  ppid.assign(static_cast<uint32_t>(getppid()), L"%7.7lu");

  SysString full(tmpdir);
  full.concat(fmt_0);
  full.concat(pid);
  full.concat(fmt_1);
  full.concat(ppid);
  full.concat(fmt_1);
  full.concat(tmp_template);
  return makeTemp(name, full);
}

bool Integral::makeTemp(SysString& name, const SysString& name_template) {
  name.clear(Integral::RESET);
  // mkstemp makes the file, so a second call can never get the same name.
  int32_t len = name_template.length();
  // mkstemp rewrites the template in place, so it needs a writable copy of len bytes plus the
  // terminating zero.
  char* bytes = static_cast<char*>(std::malloc(static_cast<size_t>(len) + 1));
  if (bytes == nullptr) return false;
  name_template.getBuffer(reinterpret_cast<unsigned char*>(bytes), len + 1);
  int fd = mkstemp(bytes);
  bool made = fd >= 0;
  if (made) {
    ::close(fd);
    name.assign(reinterpret_cast<const unsigned char*>(bytes), len + 1);
    File::registerTemp(name);
  }
  std::free(bytes);
  return made;
}
