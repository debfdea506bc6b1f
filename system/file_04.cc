// File: advisory locks.
#include "File.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "Console.h"
#include "Error.h"

bool File::lock(int32_t retry, int32_t delay) {
  if (mode_d == READ_ONLY) {
    return Error::handle(CLASS_NAME, L"lock", Error::ERR_ROLOCK, FCLIB_UNIT, __LINE__);
  }
  if (lock_d) return true;

  // An exclusive region lock from the current position to the end and beyond.
  // What others wrote before the lock is read afresh.
  flushBytes(true);
  struct flock region = {};
  region.l_type = F_WRLCK;
  region.l_whence = SEEK_SET;
  region.l_start = buf_d != nullptr ? tell() : ftello(fp_d);
  region.l_len = 0;
  if (region.l_start < 0) region.l_start = 0;
  int fd = fileno(fp_d);

  if (retry < 0) {
    int status;
    while ((status = fcntl(fd, F_SETLKW, &region)) != 0 && errno == EINTR) {
    }
    lock_d = status == 0;
  } else {
    for (int32_t attempt = 0; attempt <= retry; attempt++) {
      if (fcntl(fd, F_SETLK, &region) == 0) {
        lock_d = true;
        break;
      }
      if (attempt < retry) {
        Console::put(LOCK_WAIT_MESSAGE);
        sleep(static_cast<unsigned int>(delay < 0 ? 0 : delay));
      }
    }
  }

  if (lock_d) return true;
  return Error::handle(CLASS_NAME, L"lock", Error::ERR_LOCK, FCLIB_UNIT, __LINE__, Error::WARNING);
}

bool File::unlock() {
  if (!lock_d) return true;
  // Closing the stream has already released the lock.
  if (fp_d == nullptr) {
    lock_d = false;
    return true;
  }
  flushBytes();
  struct flock region = {};
  region.l_type = F_UNLCK;
  region.l_whence = SEEK_SET;
  region.l_start = 0;
  region.l_len = 0;
  if (fcntl(fileno(fp_d), F_SETLK, &region) != 0) {
    return Error::handle(CLASS_NAME, L"unlock", Error::ERR_UNLOCK, FCLIB_UNIT, __LINE__);
  }
  lock_d = false;
  return true;
}
