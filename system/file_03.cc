// File: construction, destruction, opening, closing, open retries and swap.
#include "File.h"

#include <unistd.h>

#include <cwchar>
#include <utility>

#include "Console.h"
#include "Error.h"

namespace {

// Platform open modes by File::MODE, text then binary.
constexpr const char* OPEN_MODES[2][6] = {
    {File::SYS_TEXT_READ_ONLY, File::SYS_TEXT_READ_PLUS, File::SYS_TEXT_WRITE_ONLY,
     File::SYS_TEXT_WRITE_PLUS, File::SYS_TEXT_APPEND_ONLY, File::SYS_TEXT_APPEND_PLUS},
    {File::SYS_BINARY_READ_ONLY, File::SYS_BINARY_READ_PLUS, File::SYS_BINARY_WRITE_ONLY,
     File::SYS_BINARY_WRITE_PLUS, File::SYS_BINARY_APPEND_ONLY, File::SYS_BINARY_APPEND_PLUS}};

}  // namespace

// Every field starts closed, read-only and text with the default wrap and retry settings; the
// stream then picks the standard stream and its mode, and NO_STREAM leaves the file closed.
File::File(STREAM stream)
    : fp_d(nullptr),
      mode_d(READ_ONLY),
      type_d(TEXT),
      lock_d(false),
      byte_mode_d(NATIVE),
      byte_swap_d(false),
      indent_level_d(0),
      line_wrap_d(DEF_LINE_WRAP),
      column_position_d(0),
      open_retry_d(DEF_OPEN_RETRY),
      open_delay_d(DEF_OPEN_DELAY) {
  switch (stream) {
    case OUT:
      fp_d = stdout;
      mode_d = WRITE_ONLY;
      break;
    case IN:
      fp_d = stdin;
      mode_d = READ_ONLY;
      break;
    case ERR:
      fp_d = stderr;
      mode_d = WRITE_ONLY;
      break;
    case NO_STREAM:
      break;
    default:
      Error::handle(CLASS_NAME, L"default constructor", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
}

File::~File() {
  // Standard output and error may stay open; any other open stream, standard input included, is
  // warned about and closed.
  if (fp_d == nullptr || fp_d == stdout || fp_d == stderr) return;
  Error::handle(CLASS_NAME, L"destructor", ERR_NOTCLS, FCLIB_UNIT, __LINE__, Error::WARNING);
  close();
}

bool File::fitsBytes(const SysString& name) {
  // Bytes are characters 0 to 255: anything above would name another file.
  for (const wchar_t* c = name.getValue(); *c != L'\0'; c++) {
    if (static_cast<uint32_t>(*c) > 0xFF) return false;
  }
  return true;
}

bool File::expand(SysString& expanded, const SysString& name) {
  // Succeeds only if the name expands and every expanded character fits one byte.
  return Integral::expandName(expanded, name) && fitsBytes(expanded);
}

bool File::open(const SysString& name, MODE mode, TYPE type) {
  return openParts(name, nullptr, mode, type);
}

bool File::openLiteral(const SysString& prefix, const SysString& rest, MODE mode, TYPE type) {
  return openParts(prefix, &rest, mode, type);
}

// Only the prefix goes through name expansion; rest, when given, is appended after expansion as it
// stands. The joined name serves the "-" check and the messages.
bool File::openParts(const SysString& prefix, const SysString* rest, MODE mode, TYPE type) {
  SysString whole;
  if (rest != nullptr) {
    whole.concat(prefix, *rest);
  }
  const SysString& name = rest != nullptr ? whole : prefix;
  if (fp_d != nullptr) {
    // An open file is warned about and released first; if releasing fails, the open fails.
    Error::handle(CLASS_NAME, L"open", ERR_REOPEN, FCLIB_UNIT, __LINE__, Error::WARNING);
    if (!release()) {
      return Error::handle(CLASS_NAME, L"open", ERR_CLOSE, FCLIB_UNIT, __LINE__, Error::WARNING);
    }
  }
  type_d = type;

  // "-" is standard input or output, as it stands.
  if (wcscmp(name.getValue(), STREAM_FILE.getValue()) == 0) {
    // Only the two one-way modes map to a stream; no buffer is attached on this path.
    if (mode == READ_ONLY) {
      fp_d = stdin;
    } else if (mode == WRITE_ONLY) {
      fp_d = stdout;
    } else {
      return Error::handle(CLASS_NAME, L"open", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    }
    mode_d = mode;
    lock_d = false;
    return true;
  }

  SysString expanded;
  bool expanded_ok = Integral::expandName(expanded, prefix);
  if (rest != nullptr) expanded.concat(*rest);
  if (!expanded_ok || !fitsBytes(expanded)) {
    SysString extras(NOT_FOUND_MESSAGE);
    extras.concat(name);
    extras.concat(WRAP_TERM_STR);
    return Error::handle(CLASS_NAME, L"open", Error::ERR_EXPAND, FCLIB_UNIT, __LINE__,
                         Error::WARNING, extras);
  }

  // There are open_retry_d + 1 attempts in all: with retry 2 and delay 5, three tries and two
  // 5-second waits, each announced on the console.
  for (int32_t attempt = 0; attempt <= open_retry_d && fp_d == nullptr; attempt++) {
    if (type != TEXT && type != BINARY) {
      return Error::handle(CLASS_NAME, L"open", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    }
    // An out-of-range mode skips fopen, so it runs through every wait and ends in the not-found
    // report.
    if (mode >= READ_ONLY && mode <= APPEND_PLUS) {
      // Row by type, column by mode.
      fp_d = fopen(reinterpret_cast<const char*>(static_cast<unsigned char*>(expanded)),
                   OPEN_MODES[type][mode]);
    }
    if (fp_d != nullptr) break;
    if (attempt < open_retry_d) {
      SysString line(OPEN_WAIT_MESSAGE);
      line.concat(expanded);
      Console::put(line);
      sleep(static_cast<unsigned int>(open_delay_d));
    } else {
      SysString extras(FILE_MESSAGE);
      extras.concat(name);
      extras.concat(WRAP_TERM_STR);
      return Error::handle(CLASS_NAME, L"openRead", Error::ERR_NOFILE, FCLIB_UNIT, __LINE__,
                           Error::WARNING, extras);
    }
  }

  mode_d = mode;
  type_d = type;
  lock_d = false;
  // The buffer is attached only once the stream is open and its mode and type are recorded.
  attachBuffer();
  return true;
}

bool File::close() {
  if (fp_d == nullptr) {
    // Closing a closed file is reported as a warning.
    return Error::handle(CLASS_NAME, L"close", ERR_NOTOPN, FCLIB_UNIT, __LINE__, Error::WARNING);
  }
  if (!release()) {
    return Error::handle(CLASS_NAME, L"close", ERR_CLOSE, FCLIB_UNIT, __LINE__, Error::WARNING);
  }
  return true;
}

bool File::release() {
  // The standard streams are let go, never closed.
  bool flushed = detachBuffer();
  // Flushing comes first so buffered bytes reach the stream; fclose still runs when the flush
  // failed, and the fields are reset either way, so the file always ends closed.
  bool closed = (isStandardStream() || fclose(fp_d) == 0) && flushed;
  fp_d = nullptr;
  mode_d = READ_ONLY;
  type_d = TEXT;
  return closed;
}

bool File::setOpenRetry(int32_t retry, int32_t delay) {
  // A retry of 0 means a single attempt; the delay is in whole seconds, at least 1.
  if (retry < 0 || delay < 1) {
    return Error::handle(CLASS_NAME, L"setOpenRetry", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  open_retry_d = retry;
  open_delay_d = delay;
  return true;
}

bool File::swap(File& other) {
  // Column position and the retry settings stay with each object; Console redirection, push and
  // pop move files by this exchange.
  std::swap(fp_d, other.fp_d);
  std::swap(buf_d, other.buf_d);
  std::swap(mode_d, other.mode_d);
  std::swap(type_d, other.type_d);
  std::swap(lock_d, other.lock_d);
  std::swap(byte_mode_d, other.byte_mode_d);
  std::swap(byte_swap_d, other.byte_swap_d);
  std::swap(indent_level_d, other.indent_level_d);
  std::swap(line_wrap_d, other.line_wrap_d);
  return true;
}
