// File: a file on a byte stream of the C library, or one of the standard streams.
//
// A File carries the settings its text and binary operations obey (type, byte
// order, indentation, line wrapping) and the state of an open file (mode,
// advisory lock, open retries). Streams are byte-oriented: byte b is the
// character b, both ways. Names are expanded (Integral::expandName) before the
// platform sees them; "-" names standard input or output. The class also keeps
// the registry of temporary files removed at the end of a run, and the static
// operations on file names (remove, rename, exists, mkdir, rmdir, compare, size).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "Integral.h"
#include "MemoryManager.h"
#include "SysChar.h"
#include "SysString.h"

class File {
 public:
  enum MODE : int32_t {
    READ_ONLY = 0,
    READ_PLUS,
    WRITE_ONLY,
    WRITE_PLUS,
    APPEND_ONLY,
    APPEND_PLUS
  };
  enum TYPE : int32_t { TEXT = 0, BINARY };
  enum BMODE : int32_t { NATIVE = 0, SWAP, BIG, LITTLE };
  enum SEEK : int32_t { SET = 0, CUR, END };
  enum STREAM : int32_t { OUT = 0, IN, ERR, NO_STREAM = -1 };

  // Codes of this class; its general code (1000) has no short name because
  // File::ERR names standard error.
  static constexpr int32_t ERR_GENERAL = 1000;
  static constexpr int32_t ERR_NOTCLS = 1001;
  static constexpr int32_t ERR_NOTOPN = 1002;
  static constexpr int32_t ERR_REOPEN = 1003;
  static constexpr int32_t ERR_CLOSE = 1004;
  static constexpr int32_t ERR_FLUSH = 1005;
  static constexpr int32_t ERR_TRUNCATE = 1006;
  static constexpr int32_t ERR_WRAP = 1007;
  static constexpr int32_t ERR_DECODE = 1008;

  static const SysString CLASS_NAME;
  static const SysString TYPE_TEXT;
  static const SysString TYPE_BINARY;
  static const SysString INDENT_STR;
  static const SysString WRAP_TERM_STR;
  static const SysString WRAP_PRE_INDENT_STR;
  static const SysString WRAP_POST_INDENT_STR;
  static const SysString STREAM_FILE;
  static const SysString OPEN_WAIT_MESSAGE;
  static const SysString LOCK_WAIT_MESSAGE;
  static const SysString NOT_FOUND_MESSAGE;
  static const SysString FILE_MESSAGE;
  static const SysString ERROR_SEPARATOR;

  // Platform open modes by MODE, text and binary.
  static constexpr const char* SYS_TEXT_READ_ONLY = "r";
  static constexpr const char* SYS_TEXT_READ_PLUS = "r+";
  static constexpr const char* SYS_TEXT_WRITE_ONLY = "w";
  static constexpr const char* SYS_TEXT_WRITE_PLUS = "w+";
  static constexpr const char* SYS_TEXT_APPEND_ONLY = "a";
  static constexpr const char* SYS_TEXT_APPEND_PLUS = "a+";
  static constexpr const char* SYS_BINARY_READ_ONLY = "rb";
  static constexpr const char* SYS_BINARY_READ_PLUS = "rb+";
  static constexpr const char* SYS_BINARY_WRITE_ONLY = "wb";
  static constexpr const char* SYS_BINARY_WRITE_PLUS = "wb+";
  static constexpr const char* SYS_BINARY_APPEND_ONLY = "ab";
  static constexpr const char* SYS_BINARY_APPEND_PLUS = "ab+";

  static constexpr int32_t DEF_OPEN_RETRY = 5;
  static constexpr int32_t DEF_OPEN_DELAY = 2;
  static constexpr int32_t DEF_LINE_WRAP = -1;
  // Blocks of compare and of byte-swapped writing.
  static constexpr int32_t BUF_SIZE = 8192;
  // The temporary-file registry grows by this many names.
  static constexpr int32_t TEMP_GROW = 1024;

  static inline Integral::DEBUG debug_level_d = Integral::NONE;
  // Objects made with new, and the temporary-file registry.
  static MemoryManager mgr_d;

  // ---- object, opening and closing, locks ----
  File(STREAM stream = NO_STREAM);
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  static void* operator new(size_t size) { return mgr_d.getObject(size, CLASS_NAME); }
  static void operator delete(void* ptr) { mgr_d.release(ptr); }

  bool open(const SysString& name, MODE mode = READ_ONLY, TYPE type = TEXT);
  bool open(const wchar_t* name, MODE mode = READ_ONLY, TYPE type = TEXT) {
    return open(SysString(name), mode, type);
  }
  // Opens the file named `prefix` followed by `rest`, where only the prefix is
  // expanded and the rest is taken as it stands; reports, retries and the
  // standard streams as open, under the whole name.
  bool openLiteral(const SysString& prefix, const SysString& rest, MODE mode = READ_ONLY,
                   TYPE type = TEXT);
  bool close();
  bool setOpenRetry(int32_t retry, int32_t delay);
  bool lock(int32_t retry, int32_t delay);
  bool unlock();
  bool swap(File& other);
  int32_t memSize() const { return 38; }
  bool debug(const wchar_t* message) const;
  static const SysString& name() { return CLASS_NAME; }

  // Read access to the state; the line wrap is also set by the console.
  bool isOpen() const { return fp_d != nullptr; }
  MODE getMode() const { return mode_d; }
  TYPE getType() const { return type_d; }
  bool isLocked() const { return lock_d; }
  int32_t getIndention() const { return indent_level_d; }
  int32_t getLineWrap() const { return line_wrap_d; }
  bool setLineWrap(int32_t width) {
    line_wrap_d = width;
    return true;
  }
  int32_t getColumnPosition() const { return column_position_d; }
  int32_t getOpenRetry() const { return open_retry_d; }
  int32_t getOpenDelay() const { return open_delay_d; }
  FILE* getStream() const { return fp_d; }

  // System calls made on the buffers of named files since the start of the
  // run: reads, writes, and the rest (sizes, truncations).
  struct SysCalls {
    uint64_t reads = 0;
    uint64_t writes = 0;
    uint64_t others = 0;
  };
  static const SysCalls& sysCalls();

  // ---- temporary files and operations on names ----
  static bool registerTemp(const SysString& name);
  static bool registerTemp(const wchar_t* name) { return registerTemp(SysString(name)); }
  static bool cleanTemps();
  static bool remove(const SysString& name);
  static bool remove(const wchar_t* name) { return remove(SysString(name)); }
  static bool rename(const SysString& old_name, const SysString& new_name);
  static bool rename(const wchar_t* old_name, const wchar_t* new_name) {
    return rename(SysString(old_name), SysString(new_name));
  }
  static bool exists(const SysString& name);
  static bool exists(const wchar_t* name) { return exists(SysString(name)); }
  static bool mkdir(const SysString& name);
  static bool mkdir(const wchar_t* name) { return mkdir(SysString(name)); }
  static bool rmdir(const SysString& name);
  static bool rmdir(const wchar_t* name) { return rmdir(SysString(name)); }
  static bool compare(const SysString& first, const SysString& second);
  static bool compare(const wchar_t* first, const wchar_t* second) {
    return compare(SysString(first), SysString(second));
  }
  static int32_t size(const SysString& name);
  static int32_t size(const wchar_t* name) { return size(SysString(name)); }

  // ---- text ----
  bool get(SysString& line, int32_t limit);
  bool get(SysChar& c);
  bool put(const SysString& text);
  bool put(const wchar_t* text) { return put(SysString(text)); }
  bool put(const SysChar& c);
  bool increaseIndention();
  bool decreaseIndention();
  int32_t getLineLength() const;

  // ---- binary data, byte order and position ----
  int32_t read(void* buffer, int32_t size, int32_t count);
  int32_t write(const void* buffer, int32_t size, int32_t count);
  BMODE getBMode() const;
  bool setBMode(BMODE mode);
  static BMODE getMachineByteOrder() { return LITTLE; }
  int16_t encode(int16_t value) const { return byte_swap_d ? swapBytes(value) : value; }
  int32_t encode(int32_t value) const { return byte_swap_d ? swapBytes(value) : value; }
  int64_t encode(int64_t value) const { return byte_swap_d ? swapBytes(value) : value; }
  int16_t decode(int16_t value) const { return encode(value); }
  int32_t decode(int32_t value) const { return encode(value); }
  int64_t decode(int64_t value) const { return encode(value); }
  bool encode(void* destination, const void* source, int32_t size, int32_t count) const;
  bool decode(void* destination, const void* source, int32_t size, int32_t count) const;
  bool seek(int32_t offset, SEEK whence);
  int32_t tell() const;
  bool flush();
  bool truncate(int32_t length);
  int32_t size(bool keep_position = true);

 private:
  friend class Console;

  // The open stream; null when closed.
  FILE* fp_d;
  MODE mode_d;
  TYPE type_d;
  bool lock_d;
  BMODE byte_mode_d;
  bool byte_swap_d;
  int32_t indent_level_d;
  int32_t line_wrap_d;
  int32_t column_position_d;
  int32_t open_retry_d;
  int32_t open_delay_d;

  class Buffer;
  struct BufferFree {
    void operator()(Buffer* buffer) const;
  };
  // A regular file is read and written through its own buffer (file_07), not
  // the stream's: a seek inside the buffered window and a write into it cost
  // no system call. The standard streams and other files use the stream.
  std::unique_ptr<Buffer, BufferFree> buf_d;

  static inline SysString** temp_files_d = nullptr;
  static inline int32_t temp_size_d = 0;
  static inline int32_t temp_num_d = 0;

  static int16_t swapBytes(int16_t v) {
    return static_cast<int16_t>(__builtin_bswap16(static_cast<uint16_t>(v)));
  }
  static int32_t swapBytes(int32_t v) {
    return static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(v)));
  }
  static int64_t swapBytes(int64_t v) {
    return static_cast<int64_t>(__builtin_bswap64(static_cast<uint64_t>(v)));
  }
  bool isStandardStream() const { return fp_d == stdout || fp_d == stderr || fp_d == stdin; }
  // Byte transfers of the open file, through the buffer when it has one;
  // getLine and getByte read as fgets and getc do.
  size_t putBytes(const void* bytes, size_t n);
  size_t getBytes(void* bytes, size_t n);
  char* getLine(char* line, int32_t limit);
  int getByte();
  // Writes what is pending; drop_window also forgets what was read, so that
  // what others wrote is seen (after a lock).
  bool flushBytes(bool drop_window = false);
  // Gives the stream just opened a buffer when it is a regular file.
  void attachBuffer();
  // Writes what is pending and frees the buffer; false when the write failed.
  bool detachBuffer();
  // Closes the open stream (the standard streams are only let go) and resets
  // the mode and type; false when the platform's close fails.
  bool release();
  // Writes characters [begin, end) as bytes; false on a character above 0xFF
  // or a stream error.
  bool writeChars(const wchar_t* begin, const wchar_t* end);
  // Writes a marker of a line start and counts it into the column.
  bool putPiece(const wchar_t* piece, int32_t& column);
  // Writes what starts a line: the indentation, between the wrap's marks when
  // the line continues a wrapped one.
  bool putLineStart(bool continued, int32_t& column);
  // Ends a partly written line before the indentation changes.
  bool endPartialLine();
  bool convert(const wchar_t* method, void* destination, const void* source, int32_t size,
               int32_t count) const;
  // Every name goes through Integral::expandName before the platform sees it;
  // a name with a character above 0xFF has no bytes and fails too.
  static bool expand(SysString& expanded, const SysString& name);
  static bool fitsBytes(const SysString& name);
  bool openParts(const SysString& prefix, const SysString* rest, MODE mode, TYPE type);
  // The warning of a static operation whose name cannot be expanded.
  static bool reportName(const wchar_t* method);
};

inline const SysString File::CLASS_NAME{L"File"};
inline const SysString File::TYPE_TEXT{L"text"};
inline const SysString File::TYPE_BINARY{L"binary"};
inline const SysString File::INDENT_STR{L"  "};
inline const SysString File::WRAP_TERM_STR{L"\n"};
inline const SysString File::WRAP_PRE_INDENT_STR{L""};
inline const SysString File::WRAP_POST_INDENT_STR{L">"};
inline const SysString File::STREAM_FILE{L"-"};
inline const SysString File::OPEN_WAIT_MESSAGE{L"<File::open> waiting for file open: "};
inline const SysString File::LOCK_WAIT_MESSAGE{L"<File::lock> waiting for file lock\n"};
inline const SysString File::NOT_FOUND_MESSAGE{L"File not found: "};
inline const SysString File::FILE_MESSAGE{L"File: "};
inline const SysString File::ERROR_SEPARATOR{L": "};
inline MemoryManager File::mgr_d{sizeof(File), File::CLASS_NAME, File::TEMP_GROW};
