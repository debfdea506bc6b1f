// File: binary data, byte order, position, flush, truncate and size; the
// buffer of regular files.
#include "File.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Error.h"

// One window of a regular file held in memory: bytes [0, fill_) of data_ are
// the file's bytes from base_ on, as this process sees them, and the position
// is base_ + pos_ with pos_ <= fill_. Written bytes stay in the window (the
// range [dirty_lo_, dirty_hi_)) until it moves elsewhere, a flush or a close;
// a seek inside the window moves pos_ alone. Reading an end of file is sticky
// until the next seek, as for a stream. Buffers still open at exit write what
// they hold, as the streams do.
class File::Buffer {
 public:
  static constexpr int32_t CAPACITY = 1 << 16;

  Buffer(int fd, bool readable, bool writable, bool append, int64_t size)
      : fd_(fd),
        readable_(readable),
        writable_(writable),
        append_(append),
        data_(std::move(spare_)),
        size_(size) {
    if (data_ == nullptr) data_ = std::make_unique_for_overwrite<unsigned char[]>(CAPACITY);
    static const bool registered = std::atexit(flushAll) == 0;
    (void)registered;
    next_ = open_list_;
    if (next_ != nullptr) next_->prev_ = this;
    open_list_ = this;
  }
  ~Buffer() {
    // One window's memory is kept for the next file: files opened and closed
    // one after another take none from the heap.
    if (spare_ == nullptr) spare_ = std::move(data_);
    if (prev_ != nullptr) prev_->next_ = next_;
    if (next_ != nullptr) next_->prev_ = prev_;
    if (open_list_ == this) open_list_ = next_;
  }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  int64_t tell() const { return base_ + pos_; }

  // The file's size as this process sees it; the system is asked only when
  // nothing is pending, so that what others wrote is seen too.
  int64_t end() {
    if (dirty_lo_ == dirty_hi_) {
      struct stat status;
      calls_.others++;
      if (fstat(fd_, &status) == 0) size_ = status.st_size;
    }
    return fill_ > 0 ? std::max(size_, base_ + fill_) : size_;
  }

  // A move keeps the window only while it holds written bytes: bytes that
  // were only read are read afresh after a move, as a stream does, so that a
  // file changed by others since is seen as it now is.
  bool seek(int64_t target) {
    eof_ = false;
    if (target == base_ + pos_) return true;
    if (dirty_lo_ < dirty_hi_ && target >= base_ && target <= base_ + fill_) {
      pos_ = static_cast<int32_t>(target - base_);
      return true;
    }
    if (!flush()) return false;
    base_ = target;
    pos_ = 0;
    fill_ = 0;
    return true;
  }

  size_t write(const unsigned char* bytes, size_t n) {
    if (!writable_) return 0;
    if (append_ && !seek(end())) return 0;
    size_t done = 0;
    while (done < n) {
      if (pos_ == CAPACITY && !restart()) break;
      auto chunk = static_cast<int32_t>(std::min<size_t>(n - done, CAPACITY - pos_));
      memcpy(data_.get() + pos_, bytes + done, static_cast<size_t>(chunk));
      if (dirty_lo_ == dirty_hi_) {
        dirty_lo_ = pos_;
        dirty_hi_ = pos_ + chunk;
      } else {
        dirty_lo_ = std::min(dirty_lo_, pos_);
        dirty_hi_ = std::max(dirty_hi_, pos_ + chunk);
      }
      pos_ += chunk;
      fill_ = std::max(fill_, pos_);
      done += static_cast<size_t>(chunk);
    }
    // After the exit flush, nothing may wait in the buffer.
    if (exiting_) flush();
    return done;
  }

  size_t read(unsigned char* bytes, size_t n) {
    size_t done = 0;
    while (done < n && available()) {
      auto chunk = static_cast<int32_t>(std::min<size_t>(n - done, fill_ - pos_));
      memcpy(bytes + done, data_.get() + pos_, static_cast<size_t>(chunk));
      pos_ += chunk;
      done += static_cast<size_t>(chunk);
    }
    return done;
  }

  int getc() { return available() ? data_[pos_++] : EOF; }

  // As fgets: at most limit - 1 bytes, up to and with a newline.
  char* gets(char* line, int32_t limit) {
    int32_t got = 0;
    while (got < limit - 1 && available()) {
      int32_t n = std::min(fill_ - pos_, limit - 1 - got);
      const unsigned char* start = data_.get() + pos_;
      const void* newline = memchr(start, '\n', static_cast<size_t>(n));
      if (newline != nullptr)
        n = static_cast<int32_t>(static_cast<const unsigned char*>(newline) - start) + 1;
      memcpy(line + got, start, static_cast<size_t>(n));
      pos_ += n;
      got += n;
      if (newline != nullptr) break;
    }
    if (got == 0) return nullptr;
    line[got] = '\0';
    return line;
  }

  bool flush() {
    while (dirty_lo_ < dirty_hi_) {
      calls_.writes++;
      ssize_t n = pwrite(fd_, data_.get() + dirty_lo_, static_cast<size_t>(dirty_hi_ - dirty_lo_),
                         base_ + dirty_lo_);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      dirty_lo_ += static_cast<int32_t>(n);
      size_ = std::max(size_, base_ + dirty_lo_);
    }
    dirty_lo_ = 0;
    dirty_hi_ = 0;
    return true;
  }

  // Writes what is pending and starts an empty window at the position, so
  // that what others wrote is read afresh.
  bool restart() {
    if (!flush()) return false;
    emptyWindow();
    return true;
  }

  bool truncate(int64_t length) {
    if (!flush()) return false;
    calls_.others++;
    if (ftruncate(fd_, length) != 0) return false;
    size_ = length;
    if (base_ + fill_ > length) {
      fill_ = static_cast<int32_t>(std::max<int64_t>(0, length - base_));
      if (pos_ > fill_) emptyWindow();
    }
    return true;
  }

  static const File::SysCalls& calls() { return calls_; }

 private:
  // Bytes at the position: loads the next part of the file when the window
  // holds none; false at the end of the file (sticky) or on a failed read.
  bool available() {
    if (pos_ < fill_) return true;
    if (!readable_ || eof_) return false;
    if (fill_ == CAPACITY && !restart()) return false;
    for (;;) {
      calls_.reads++;
      ssize_t n =
          pread(fd_, data_.get() + fill_, static_cast<size_t>(CAPACITY - fill_), base_ + fill_);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        eof_ = true;
        return false;
      }
      fill_ += static_cast<int32_t>(n);
      return true;
    }
  }

  void emptyWindow() {
    base_ += pos_;
    pos_ = 0;
    fill_ = 0;
    eof_ = false;
  }

  static void flushAll() {
    exiting_ = true;
    for (Buffer* b = open_list_; b != nullptr; b = b->next_) b->flush();
  }

  int fd_;
  bool readable_;
  bool writable_;
  bool append_;
  bool eof_ = false;
  std::unique_ptr<unsigned char[]> data_;
  int64_t base_ = 0;
  int32_t pos_ = 0;
  int32_t fill_ = 0;
  int32_t dirty_lo_ = 0;
  int32_t dirty_hi_ = 0;
  int64_t size_;
  Buffer* prev_ = nullptr;
  Buffer* next_ = nullptr;

  static inline std::unique_ptr<unsigned char[]> spare_;
  static inline Buffer* open_list_ = nullptr;
  static inline bool exiting_ = false;
  static inline File::SysCalls calls_;
};

void File::BufferFree::operator()(Buffer* buffer) const { delete buffer; }

const File::SysCalls& File::sysCalls() { return Buffer::calls(); }

void File::attachBuffer() {
  struct stat status;
  if (fstat(fileno(fp_d), &status) != 0 || !S_ISREG(status.st_mode)) return;
  buf_d.reset(new Buffer(fileno(fp_d), mode_d != WRITE_ONLY && mode_d != APPEND_ONLY,
                         mode_d != READ_ONLY, mode_d == APPEND_ONLY || mode_d == APPEND_PLUS,
                         status.st_size));
}

bool File::detachBuffer() {
  bool flushed = buf_d == nullptr || buf_d->flush();
  buf_d.reset();
  return flushed;
}

size_t File::putBytes(const void* bytes, size_t n) {
  if (buf_d != nullptr) return buf_d->write(static_cast<const unsigned char*>(bytes), n);
  return fwrite_unlocked(bytes, 1, n, fp_d);
}

size_t File::getBytes(void* bytes, size_t n) {
  if (buf_d != nullptr) return buf_d->read(static_cast<unsigned char*>(bytes), n);
  return fread_unlocked(bytes, 1, n, fp_d);
}

char* File::getLine(char* line, int32_t limit) {
  if (buf_d != nullptr) return buf_d->gets(line, limit);
  return fgets_unlocked(line, limit, fp_d);
}

int File::getByte() { return buf_d != nullptr ? buf_d->getc() : getc_unlocked(fp_d); }

bool File::flushBytes(bool drop_window) {
  if (buf_d == nullptr) return fflush(fp_d) == 0;
  return drop_window ? buf_d->restart() : buf_d->flush();
}

namespace {

// Reverses the bytes of every unit of `width` bytes.
template <typename T, T (*SWAP)(T)>
void reverseUnits(unsigned char* out, const unsigned char* in, size_t units) {
  for (size_t i = 0; i < units; i++) {
    T v;
    memcpy(&v, in + i * sizeof(T), sizeof(T));
    v = SWAP(v);
    memcpy(out + i * sizeof(T), &v, sizeof(T));
  }
}

uint16_t swap16(uint16_t v) { return __builtin_bswap16(v); }
uint32_t swap32(uint32_t v) { return __builtin_bswap32(v); }
uint64_t swap64(uint64_t v) { return __builtin_bswap64(v); }

}  // namespace

bool File::convert(const wchar_t* method, void* destination, const void* source, int32_t size,
                   int32_t count) const {
  if (destination == nullptr || source == nullptr || size <= 0 || count <= 0) {
    return Error::handle(CLASS_NAME, method, Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  if (!byte_swap_d) {
    return Error::handle(CLASS_NAME, method, ERR_DECODE, FCLIB_UNIT, __LINE__);
  }
  auto* out = static_cast<unsigned char*>(destination);
  const auto* in = static_cast<const unsigned char*>(source);
  size_t total = static_cast<size_t>(size) * static_cast<size_t>(count);
  if (size % 8 == 0) {
    reverseUnits<uint64_t, swap64>(out, in, total / 8);
  } else if (size % 4 == 0) {
    reverseUnits<uint32_t, swap32>(out, in, total / 4);
  } else if (size % 2 == 0) {
    reverseUnits<uint16_t, swap16>(out, in, total / 2);
  } else if (out != in) {
    memmove(out, in, total);
  }
  return true;
}

bool File::encode(void* destination, const void* source, int32_t size, int32_t count) const {
  return convert(L"encode", destination, source, size, count);
}

bool File::decode(void* destination, const void* source, int32_t size, int32_t count) const {
  return convert(L"decode", destination, source, size, count);
}

int32_t File::read(void* buffer, int32_t size, int32_t count) {
  if (buffer == nullptr || size <= 0 || count < 0) {
    Error::handle(CLASS_NAME, L"read", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    return -1;
  }
  if (fp_d == nullptr || mode_d == WRITE_ONLY) {
    Error::handle(CLASS_NAME, L"read", Error::ERR_RCLOSED, FCLIB_UNIT, __LINE__);
    return -1;
  }
  auto n = static_cast<int32_t>(
      getBytes(buffer, static_cast<size_t>(size) * static_cast<size_t>(count)) /
      static_cast<size_t>(size));
  if (n > 0 && byte_swap_d) decode(buffer, buffer, size, n);
  return n;
}

int32_t File::write(const void* buffer, int32_t size, int32_t count) {
  if (buffer == nullptr || size <= 0) {
    Error::handle(CLASS_NAME, L"write", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    return -1;
  }
  if (fp_d == nullptr) {
    Error::handle(CLASS_NAME, L"write", Error::ERR_WCLOSED, FCLIB_UNIT, __LINE__);
    return -1;
  }
  if (mode_d == READ_ONLY) {
    Error::handle(CLASS_NAME, L"write", Error::ERR_ROFILE, FCLIB_UNIT, __LINE__);
    return -1;
  }
  if (count <= 0) return 0;
  if (!byte_swap_d || size % 2 != 0) {
    return static_cast<int32_t>(
        putBytes(buffer, static_cast<size_t>(size) * static_cast<size_t>(count)) /
        static_cast<size_t>(size));
  }

  // Swapped data goes out through a scratch buffer: the caller's stays as it is.
  static unsigned char scratch[BUF_SIZE];
  std::unique_ptr<unsigned char[]> large;
  unsigned char* chunk_buf = scratch;
  int32_t per_chunk = BUF_SIZE / size;
  if (per_chunk == 0) {
    large = std::make_unique<unsigned char[]>(static_cast<size_t>(size));
    chunk_buf = large.get();
    per_chunk = 1;
  }
  const auto* data = static_cast<const unsigned char*>(buffer);
  int32_t written = 0;
  while (written < count) {
    int32_t n = count - written < per_chunk ? count - written : per_chunk;
    if (!encode(chunk_buf, data + static_cast<size_t>(written) * size, size, n)) return written;
    auto done = static_cast<int32_t>(
        putBytes(chunk_buf, static_cast<size_t>(size) * static_cast<size_t>(n)) /
        static_cast<size_t>(size));
    written += done;
    if (done < n) break;
  }
  return written;
}

File::BMODE File::getBMode() const {
  if (byte_mode_d == NATIVE) return getMachineByteOrder();
  if (byte_mode_d == SWAP) return getMachineByteOrder() == LITTLE ? BIG : LITTLE;
  return byte_mode_d;
}

bool File::setBMode(BMODE mode) {
  const BMODE machine = getMachineByteOrder();
  switch (mode) {
    case NATIVE:
      byte_mode_d = machine;
      byte_swap_d = false;
      break;
    case SWAP:
      byte_mode_d = machine == LITTLE ? BIG : LITTLE;
      byte_swap_d = true;
      break;
    case BIG:
    case LITTLE:
      byte_mode_d = mode;
      byte_swap_d = mode != machine;
      break;
    default:
      return Error::handle(CLASS_NAME, L"setBMode", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  return true;
}

// Positions are 32-bit in this library: a seek that would end beyond
// INT32_MAX fails and leaves the position where it was.
bool File::seek(int32_t offset, SEEK whence) {
  if (fp_d == nullptr) {
    return Error::handle(CLASS_NAME, L"seek", ERR_NOTOPN, FCLIB_UNIT, __LINE__, Error::WARNING);
  }
  bool moved;
  if (buf_d != nullptr) {
    int64_t target = offset;
    if (whence == CUR) target += buf_d->tell();
    if (whence == END) target += buf_d->end();
    moved = (whence == SET || whence == CUR || whence == END) && target >= 0 &&
            target <= INT32_MAX && buf_d->seek(target);
  } else {
    const off_t before = whence == SET ? 0 : ftello(fp_d);
    moved = fseeko(fp_d, offset, static_cast<int>(whence)) == 0;
    if (moved && whence != SET && ftello(fp_d) > INT32_MAX) {
      fseeko(fp_d, before, SEEK_SET);
      moved = false;
    }
  }
  if (!moved) {
    return Error::handle(CLASS_NAME, L"seek", Error::ERR_SEEK, FCLIB_UNIT, __LINE__,
                         Error::WARNING);
  }
  return true;
}

// Positions are 32-bit in this library: a position beyond INT32_MAX (reached
// by reading or writing past it) is a failure.
int32_t File::tell() const {
  if (fp_d == nullptr) {
    Error::handle(CLASS_NAME, L"tell", ERR_NOTOPN, FCLIB_UNIT, __LINE__, Error::WARNING);
    return -1;
  }
  off_t position = buf_d != nullptr ? buf_d->tell() : ftello(fp_d);
  if (position < 0 || position > INT32_MAX) {
    Error::handle(CLASS_NAME, L"tell", Error::ERR_SYSCALL, FCLIB_UNIT, __LINE__, Error::WARNING);
    return 0;
  }
  return static_cast<int32_t>(position);
}

bool File::flush() {
  if (fp_d == nullptr) {
    return Error::handle(CLASS_NAME, L"flush", ERR_NOTOPN, FCLIB_UNIT, __LINE__, Error::WARNING);
  }
  if (mode_d == READ_ONLY) {
    return Error::handle(CLASS_NAME, L"flush", Error::ERR_ROFILE, FCLIB_UNIT, __LINE__,
                         Error::WARNING);
  }
  if (!flushBytes()) {
    return Error::handle(CLASS_NAME, L"flush", ERR_FLUSH, FCLIB_UNIT, __LINE__, Error::WARNING);
  }
  return true;
}

bool File::truncate(int32_t length) {
  if (fp_d == nullptr) {
    return Error::handle(CLASS_NAME, L"truncate", ERR_NOTOPN, FCLIB_UNIT, __LINE__);
  }
  if (mode_d == READ_ONLY) {
    return Error::handle(CLASS_NAME, L"truncate", Error::ERR_ROFILE, FCLIB_UNIT, __LINE__);
  }
  bool cut =
      length >= 0 && (buf_d != nullptr ? buf_d->truncate(length)
                                       : fflush(fp_d) == 0 && ftruncate(fileno(fp_d), length) == 0);
  if (!cut) {
    return Error::handle(CLASS_NAME, L"truncate", ERR_TRUNCATE, FCLIB_UNIT, __LINE__);
  }
  return true;
}

int32_t File::size(bool keep_position) {
  if (fp_d == nullptr) {
    Error::handle(CLASS_NAME, L"size", ERR_NOTOPN, FCLIB_UNIT, __LINE__);
    return -1;
  }
  if (buf_d != nullptr) {
    int64_t end = buf_d->end();
    if (!keep_position) buf_d->seek(end);
    return static_cast<int32_t>(end);
  }
  off_t position = keep_position ? ftello(fp_d) : 0;
  fseeko(fp_d, 0, SEEK_END);
  off_t end = ftello(fp_d);
  if (keep_position) fseeko(fp_d, position, SEEK_SET);
  return static_cast<int32_t>(end);
}
