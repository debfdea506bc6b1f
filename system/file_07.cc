// File: binary data, byte order, position, flush, truncate and size.
#include <unistd.h>

#include <cstring>
#include <memory>

#include "Error.h"
#include "File.h"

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
    return Error::handle(CLASS_NAME, method, Error::ERR_ARG, __FILE__, __LINE__);
  }
  if (!byte_swap_d) {
    return Error::handle(CLASS_NAME, method, ERR_DECODE, __FILE__, __LINE__);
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
    Error::handle(CLASS_NAME, L"read", Error::ERR_ARG, __FILE__, __LINE__);
    return -1;
  }
  if (fp_d == nullptr || mode_d == WRITE_ONLY) {
    Error::handle(CLASS_NAME, L"read", Error::ERR_RCLOSED, __FILE__, __LINE__);
    return -1;
  }
  auto n = static_cast<int32_t>(
      fread_unlocked(buffer, static_cast<size_t>(size), static_cast<size_t>(count), fp_d));
  if (n > 0 && byte_swap_d) decode(buffer, buffer, size, n);
  return n;
}

int32_t File::write(const void* buffer, int32_t size, int32_t count) {
  if (buffer == nullptr || size <= 0) {
    Error::handle(CLASS_NAME, L"write", Error::ERR_ARG, __FILE__, __LINE__);
    return -1;
  }
  if (fp_d == nullptr) {
    Error::handle(CLASS_NAME, L"write", Error::ERR_WCLOSED, __FILE__, __LINE__);
    return -1;
  }
  if (mode_d == READ_ONLY) {
    Error::handle(CLASS_NAME, L"write", Error::ERR_ROFILE, __FILE__, __LINE__);
    return -1;
  }
  if (count <= 0) return 0;
  if (!byte_swap_d || size % 2 != 0) {
    return static_cast<int32_t>(
        fwrite_unlocked(buffer, static_cast<size_t>(size), static_cast<size_t>(count), fp_d));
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
        fwrite_unlocked(chunk_buf, static_cast<size_t>(size), static_cast<size_t>(n), fp_d));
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
      return Error::handle(CLASS_NAME, L"setBMode", Error::ERR_ARG, __FILE__, __LINE__);
  }
  return true;
}

bool File::seek(int32_t offset, SEEK whence) {
  if (fp_d == nullptr) {
    return Error::handle(CLASS_NAME, L"seek", ERR_NOTOPN, __FILE__, __LINE__, Error::WARNING);
  }
  if (fseeko(fp_d, offset, static_cast<int>(whence)) != 0) {
    return Error::handle(CLASS_NAME, L"seek", Error::ERR_SEEK, __FILE__, __LINE__, Error::WARNING);
  }
  return true;
}

int32_t File::tell() const {
  if (fp_d == nullptr) {
    Error::handle(CLASS_NAME, L"tell", ERR_NOTOPN, __FILE__, __LINE__, Error::WARNING);
    return -1;
  }
  off_t position = ftello(fp_d);
  if (position < 0) {
    Error::handle(CLASS_NAME, L"tell", Error::ERR_SYSCALL, __FILE__, __LINE__, Error::WARNING);
    return 0;
  }
  return static_cast<int32_t>(position);
}

bool File::flush() {
  if (fp_d == nullptr) {
    return Error::handle(CLASS_NAME, L"flush", ERR_NOTOPN, __FILE__, __LINE__, Error::WARNING);
  }
  if (mode_d == READ_ONLY) {
    return Error::handle(CLASS_NAME, L"flush", Error::ERR_ROFILE, __FILE__, __LINE__,
                         Error::WARNING);
  }
  if (fflush(fp_d) != 0) {
    return Error::handle(CLASS_NAME, L"flush", ERR_FLUSH, __FILE__, __LINE__, Error::WARNING);
  }
  return true;
}

bool File::truncate(int32_t length) {
  if (fp_d == nullptr) {
    return Error::handle(CLASS_NAME, L"truncate", ERR_NOTOPN, __FILE__, __LINE__);
  }
  if (mode_d == READ_ONLY) {
    return Error::handle(CLASS_NAME, L"truncate", Error::ERR_ROFILE, __FILE__, __LINE__);
  }
  if (fflush(fp_d) != 0 || length < 0 || ftruncate(fileno(fp_d), length) != 0) {
    return Error::handle(CLASS_NAME, L"truncate", ERR_TRUNCATE, __FILE__, __LINE__);
  }
  return true;
}

int32_t File::size(bool keep_position) {
  if (fp_d == nullptr) {
    Error::handle(CLASS_NAME, L"size", ERR_NOTOPN, __FILE__, __LINE__);
    return -1;
  }
  off_t position = keep_position ? ftello(fp_d) : 0;
  fseeko(fp_d, 0, SEEK_END);
  off_t end = ftello(fp_d);
  if (keep_position) fseeko(fp_d, position, SEEK_SET);
  return static_cast<int32_t>(end);
}
