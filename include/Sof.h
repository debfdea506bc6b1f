// Sof: the self-describing object file, in text or binary form.
//
// An object file holds any number of objects, each addressed by a name and a
// 32-bit signed tag. A text file is a header line followed by label lines, each
// starting an object whose data are the parameter-text lines after it; a binary
// file is a header line, two header fields, the raw object data and a trailer
// holding the symbol table of names, the object index and a CRC over both.
// One object is current at a time; reads, writes and positions are bounded by
// it and counted from its first data byte. Every object file is registered so
// that the end of a run, normal or fatal, can bring the open ones up to date.
#pragma once

#include <array>
#include <cstdint>

#include "Checksum.h"
#include "File.h"
#include "Integral.h"
#include "MemoryManager.h"
#include "SofList.h"
#include "SofSymbolTable.h"
#include "SysString.h"

class Sof {
 public:
  static const SysString CLASS_NAME;
  static const SysString VERSION;
  static const SysString BSTR_NATIVE;
  static const SysString BSTR_SWAP;
  static constexpr unsigned char NEWLINE_BUFFER[] = "\n";
  static constexpr int32_t NEWLINE_LENGTH = 1;

  // Tag value space.
  static constexpr int32_t NO_TAG = SofList::NO_TAG;      // 0x80000001, the index's walk end
  static constexpr int32_t IMPLICIT_TAG = INT32_MIN + 3;  // 0x80000003
  static constexpr int32_t FIRST_IMPLICIT_TAG = INT32_MIN + 4;
  static constexpr int32_t LIMIT_IMPLICIT_TAG = INT32_MIN / 2 + 1;  // 0xC0000001
  static constexpr int32_t RESERVED_TAG_MAX = INT32_MIN / 2;        // 0xC0000000

  static constexpr wchar_t DEF_DELIMITER = L'@';
  static constexpr int32_t MAGIC = 0x61626364;
  static constexpr int32_t MAGIC_SWAPPED = 0x64636261;
  static constexpr int32_t BLOCK_SIZE = 8192;
  static constexpr int32_t LINE_LIMIT = 8192;
  static constexpr int32_t TABLE_HEAD_SIZE = 6;
  static constexpr int32_t ENTRY_OVERHEAD = 10;
  static constexpr int32_t MAX_NAME_BYTES = 245;
  static constexpr int32_t RECORD_SIZE = 17;
  static constexpr int32_t DEF_LOCK_RETRY = 5;
  static constexpr int32_t DEF_LOCK_DELAY = 2;

  // Class-specific error codes.
  static constexpr int32_t ERR = 10000;
  static constexpr int32_t ERR_NOTSOF = 10001;
  static constexpr int32_t ERR_NOOBJ = 10002;
  static constexpr int32_t ERR_NOTAG = 10003;
  static constexpr int32_t ERR_UPHDR = 10011;
  static constexpr int32_t ERR_UPDATE = 10012;
  static constexpr int32_t ERR_CLOSE = 10015;
  static constexpr int32_t ERR_RANGE = 10020;
  static constexpr int32_t ERR_NOPOS = 10021;
  static constexpr int32_t ERR_HEADER = 10043;
  static constexpr int32_t ERR_FTYPE = 10044;
  static constexpr int32_t ERR_DATA = 10045;
  static constexpr int32_t ERR_LABEL = 10051;
  static constexpr int32_t ERR_IMPLICIT = 10061;
  static constexpr int32_t ERR_RESERVED = 10062;
  static constexpr int32_t ERR_BINIMPL = 10063;
  static constexpr int32_t ERR_PARTIAL = 10070;
  static constexpr int32_t ERR_NOTPARTIAL = 10071;
  // Codes of the index, symbol table and checksum that this class reports.
  static constexpr int32_t ERR_LIST = 10100;
  static constexpr int32_t ERR_SYMBOL = 10102;
  static constexpr int32_t ERR_COPY = 10104;
  static constexpr int32_t ERR_DELETE = 10105;
  static constexpr int32_t ERR_INDEX_ADD = 10106;
  static constexpr int32_t ERR_TABLE = 10200;
  static constexpr int32_t ERR_NONAME = 10202;
  static constexpr int32_t ERR_CKSUM = 1600;
  // Codes of File that this class reports about its own file.
  static constexpr int32_t ERR_FILE_DELETE = 1001;
  static constexpr int32_t ERR_FILE_CLOSE = 1004;

  static Checksum cksm_d;
  static MemoryManager mgr_d;

  Sof();
  ~Sof();
  Sof(const Sof&) = delete;
  Sof& operator=(const Sof&) = delete;

  static void* operator new(size_t size) { return mgr_d.getObject(size, CLASS_NAME); }
  static void operator delete(void* ptr) { mgr_d.release(ptr); }

  // Most failures end the run through a fatal report (Error::handle); the
  // lines below say where a failure returns instead.

  // Lifecycle.
  // Opens `name`: READ_ONLY reads an existing file, WRITE_ONLY and WRITE_PLUS
  // start a new one, READ_PLUS updates an existing one. False with a warning
  // when already open, the name does not expand, the file cannot be opened or
  // locked, or it is not an object file.
  bool open(const SysString& name, File::MODE mode = File::READ_ONLY, File::TYPE type = File::TEXT);
  bool open(const wchar_t* name, File::MODE mode = File::READ_ONLY, File::TYPE type = File::TEXT) {
    return open(SysString(name), mode, type);
  }
  // Brings a writable file up to date and closes it; true, also when closed.
  bool close();
  // Writes the header and, for binary files, the trailer.
  bool update();
  // Closes the file without an update and resets every member but the
  // partial-write flag, the lock settings and the debug level; true.
  bool cleanUp();
  // Empties the symbol table and the index.
  bool freeIndex();
  // The writing half of open (the name already set); false with a warning.
  bool openWrite(File::MODE mode);
  // The reading half of open; false with a warning.
  bool openRead();
  // Whether the file of that name starts with an object file's header line.
  static bool isSof(const SysString& name);
  // Enters this object in the registry that closeAll walks.
  bool registerPtr();
  // Takes it out of the registry; false (fatal 54 unless exiting) when it is
  // not there.
  bool unRegisterPtr();
  // Brings up to date and closes every registered file still open,
  // announcing each on the consoles; true.
  static bool closeAll();
  // Hands closeAll to the error system, which calls it at the end of a run.
  static void setErrorPointer();
  // Copies the other file's symbol table and index, not its file; the types
  // must match.
  bool assign(const Sof& other);
  // Empties an open writable file down to its header (the mode is not used).
  bool clear(Integral::CMODE cmode = Integral::RESET);
  // The memory the object holds, in bytes.
  int32_t memSize() const;
  // One console line per member, headed by `message`; true.
  bool debug(const wchar_t* message) const;
  static const SysString& name() { return CLASS_NAME; }

  // Format: header, trailer and labels.
  // Writes the binary trailer's symbol table / object index.
  bool writeTable();
  bool writeIndex();
  // Reads the header line of the open file and takes its type, delimiter
  // and byte order; false (no report) when it is not an object file's.
  bool isSof();
  // Indexes a text file by its label lines / reads a binary file's trailer;
  // false with a warning on data that do not fit the format.
  bool openReadIndexText();
  bool openReadIndexBinary();
  // Reads the trailer's symbol table / object index; false on bad data.
  bool readTable();
  bool readIndex();
  // Writes the label line of (name or name index, tag) at the file position.
  bool writeLabel(const SysString& name, int32_t tag);
  bool writeLabel(int32_t index, int32_t tag);
  // Splits a label line into name and tag; false when it is no label.
  bool parseLabel(SysString& name, int32_t& tag, const SysString& line) const;
  // Reads past the label line at the file position.
  bool skipLabel();
  // Writes `nbytes` of blank space at the file position.
  bool clearSpace(int32_t nbytes);

  // Selection.
  // Makes (name index, tag) current, positioned at its data; false, no
  // report, when absent.
  bool find(int32_t index, int32_t tag);
  // The lowest / highest tag of a name (the index's current entry moves, the
  // file does not); NO_TAG for an unknown name.
  int32_t first(const SysString& name);
  int32_t last(const SysString& name);
  // The next / previous tag of a name index after `tag`; NO_TAG at the end.
  int32_t next(int32_t index, int32_t tag) { return index_d.next(index, tag); }
  int32_t prev(int32_t index, int32_t tag) { return index_d.prev(index, tag); }
  // The current object's size (a text object without one is measured); -1
  // after a report.
  int32_t getObjectSize();
  // The size of (name, tag), which becomes the index's current entry; -1
  // after a report when absent.
  int32_t getObjectSize(const SysString& name, int32_t tag);

  // Creation and removal. Note the orders: put takes (name, tag, size) and
  // add takes (name, size, tag).
  // Creates (name, tag) with `size` bytes, replacing one of the same name
  // and tag, and makes it current at its data start; IMPLICIT_TAG takes the
  // next implicit tag (text files only).
  bool put(const SysString& name, int32_t tag, int32_t size);
  // The same with the next implicit tag; text files only.
  bool put(const SysString& name, int32_t size);
  // Enters the name in the symbol table and creates (name, tag) without
  // looking for one to replace; false with a warning when the implicit tags
  // are exhausted or the index refuses the entry.
  bool add(const SysString& name, int32_t size, int32_t tag);
  bool add(int32_t index, int32_t size, int32_t tag);
  // Removes one object, blanking its label and data; false with warning
  // 10002 when absent.
  bool remove(const SysString& name, int32_t tag);
  bool remove(int32_t index, int32_t tag);
  // Removes every object of a name, lowest tag first.
  bool remove(const SysString& name);
  bool remove(int32_t index);
  // Copies one object of `source` in under `tag`; false, no report, when the
  // source has no such object.
  bool copy(int32_t tag, Sof& source, const SysString& name, int32_t source_tag);
  bool copy(int32_t tag, Sof& source, int32_t index, int32_t source_tag);
  // Copies every object of a name from `source`, keeping the tags.
  bool copy(Sof& source, const SysString& name);
  bool copy(Sof& source, int32_t index);
  // Gives (name, tag) a new size: shrunk in place, grown by moving it to the
  // end of the file.
  bool resize(const SysString& name, int32_t tag, int32_t size);
  // Gives the current object a new size; partial-write mode only.
  bool resize(int32_t size);

  // Transfer and position inside the current object.
  // Reads up to `count` elements of `size` bytes, cut at the object's end;
  // the count read, -1 after a refused argument.
  int32_t read(void* buffer, int32_t size, int32_t count);
  // Writes `count` elements; the count written, -1 after a refused argument.
  int32_t write(const void* buffer, int32_t size, int32_t count);
  // Reads one line of at most `max` characters without its newline; false,
  // no report, at the object's end.
  bool gets(SysString& text, int32_t max);
  // Writes text, cut at the object's end; false with warning 6 when the
  // write fails.
  bool puts(const SysString& text);
  // Positions relative to the object, clamped into it.
  bool seek(int32_t offset, File::SEEK whence);
  // The position relative to the object's data start; -1 after a report.
  int32_t tell() const;
  // The absolute file position; -1 after a report.
  int32_t ftell() const;
  // Positions in the whole file; false with warning 41 when a binary file's
  // tracked position is lost.
  bool fseek(int32_t offset, File::SEEK whence);
  // Transfers at the file position, unbounded by the object; the count
  // transferred, -1 after a refused argument.
  int32_t fread(void* buffer, int32_t size, int32_t count);
  int32_t fwrite(const void* buffer, int32_t size, int32_t count);
  // Positions at the current entry's data (text: past its label) and
  // records the data start.
  bool seekDataText();
  bool seekDataBinary();
  // Copies `length` bytes from `source` to `destination` (front to back),
  // or to the end of the file.
  bool copySegment(int32_t source, int32_t destination, int32_t length);
  bool copySegment(int32_t source, int32_t length);
  // Opens ("name = {") / closes ("};") a nested block in a text object and
  // moves the indentation; true and nothing done for binary files or an
  // empty name.
  bool writeLabelPrefix(const SysString& name);
  bool writeLabelSuffix(const SysString& name);
  // Positions at the current object's data start.
  bool rewind();

  // Member access: the getters give the member, the setters set it and
  // return true. The symbol table and the index are handed out for reading
  // and for the classes that maintain them.
  File::TYPE getType() const { return file_type_d; }
  bool isText() const { return file_type_d == File::TEXT; }
  bool isBinary() const { return file_type_d == File::BINARY; }
  bool isOpen() const { return fp_d.isOpen(); }
  File::MODE getMode() const { return fp_d.getMode(); }
  const SysString& getName() const { return name_d; }
  const SysString& getExpandedName() const { return expanded_name_d; }
  wchar_t getDelimiter() const { return delimiter_d; }
  bool getPartialWrite() const { return partial_write_d; }
  bool setPartialWrite(bool flag) {
    partial_write_d = flag;
    return true;
  }
  bool getDisableLock() const { return disable_lock_d; }
  bool setDisableLock(bool flag) {
    disable_lock_d = flag;
    return true;
  }
  int32_t getLockRetry() const { return lock_retry_d; }
  int32_t getLockDelay() const { return lock_delay_d; }
  bool setLockRetry(int32_t retry) {
    lock_retry_d = retry;
    return true;
  }
  bool setLockDelay(int32_t delay) {
    lock_delay_d = delay;
    return true;
  }
  Integral::DEBUG getDebugLevel() const { return debug_level_d; }
  bool setDebug(Integral::DEBUG level) {
    debug_level_d = level;
    return true;
  }
  SofSymbolTable& getSymbolTable() { return table_d; }
  const SofSymbolTable& getSymbolTable() const { return table_d; }
  SofList& getIndexList() { return index_d; }
  const SofList& getIndexList() const { return index_d; }
  int32_t getEndOfHeader() const { return end_of_header_d; }
  int32_t getEndOfData() const { return end_of_data_d; }
  int32_t getCurData() const { return cur_data_d; }

 private:
  SysString name_d;
  SysString expanded_name_d;
  File::TYPE file_type_d = File::TEXT;
  File fp_d;
  wchar_t delimiter_d = DEF_DELIMITER;
  int32_t end_of_header_d = -1;
  int32_t end_of_data_d = -1;
  int32_t cur_data_d = -1;
  int32_t cur_pos_d = -1;
  int32_t implicit_tag_d = FIRST_IMPLICIT_TAG;
  bool disable_lock_d = true;
  bool partial_write_d = false;
  int32_t lock_retry_d = DEF_LOCK_RETRY;
  int32_t lock_delay_d = DEF_LOCK_DELAY;
  SofSymbolTable table_d;
  SofList index_d;
  SysString cname_d;
  SysString version_d;
  SysString magic_d;
  uint16_t file_checksum_d = 0;
  Integral::DEBUG debug_level_d = Integral::NONE;
  // Set while the object is in the registry (closeAll takes objects out).
  bool registered_d = false;
  // The direction of the last transfer on a binary file since its stream was
  // last positioned: a seek already at its target is skipped, so the stream
  // is positioned again only where it turns between reading and writing.
  enum Transfer : unsigned char { NO_TRANSFER, READING, WRITING };
  Transfer last_transfer_d = NO_TRANSFER;

  // The registry of constructed object files.
  static inline Sof** allocated_d = nullptr;
  static inline int32_t alloc_size_d = 0;
  static inline int32_t num_alloc_d = 0;

  // Scratch buffers shared by all object files: zero bytes and blanks for
  // clearing space, and the buffer through which data are moved.
  static const std::array<unsigned char, BLOCK_SIZE> ZERO_BUFFER;
  static const std::array<unsigned char, BLOCK_SIZE> BLANK_BUFFER;
  static std::array<unsigned char, BLOCK_SIZE> copy_buffer_d;

  bool nextImplicitTag(int32_t& tag, const wchar_t* method);
  bool readableMode() const;
  bool fileSwaps() const;
  void encodeField(unsigned char* dest, uint32_t value, int32_t nbytes) const;
  uint32_t decodeField(const unsigned char* src, int32_t nbytes) const;
  bool writeHeaderLine();
  bool rawWrite(const unsigned char* bytes, int32_t nbytes);
  bool moveTo(int32_t offset, File::SEEK whence);
  bool turnTo(Transfer transfer);
  void transferred(int32_t done, int32_t asked, int32_t unit);
  int32_t rawRead(unsigned char* bytes, int32_t nbytes);
  bool measureText(int32_t data_start, int32_t& size);
  bool currentSize(int32_t& size);
  bool checkGrowth(int64_t end, const wchar_t* method);
  bool dataError(const wchar_t* method);
  bool refuseName(const SysString& name) const;
  bool recordedSize(const wchar_t* method, int32_t& size) const;
  int32_t fittingLength(const SysString& text, int64_t room) const;
  bool startLine();
  void giveBack(int32_t start, int64_t end);
};

inline const SysString Sof::CLASS_NAME{L"Sof"};
inline const SysString Sof::VERSION{L"v1.0"};
inline const SysString Sof::BSTR_NATIVE{L"abcd"};
inline const SysString Sof::BSTR_SWAP{L"dcba"};
inline Checksum Sof::cksm_d;
inline MemoryManager Sof::mgr_d{sizeof(Sof), Sof::CLASS_NAME, MemoryManager::DEF_GROW};

// The close hook handed to Error: closes every open object file.
bool errCloseAll();
