// Sof: reading the header and the binary trailer
#include "Sof.h"

#include <cstring>
#include <cwchar>
#include <vector>

#include "Console.h"
#include "Error.h"

namespace {
// Names are never numbered this high in practice (the table is searched
// linearly); a larger index in a trailer is damage, not a name.
constexpr int32_t MAX_NAME_INDEX = 1 << 20;

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// Splits a header line into blank-separated tokens.
struct Tokens {
  // Points into the caller's line, which must outlive the tokens; n is its length and i the
  // cursor.
  const wchar_t* s;
  int32_t n;
  int32_t i = 0;

  void skipBlanks() {
    while (i < n && isBlank(s[i])) i++;
  }
  // The token at the current position; its length is returned.
  int32_t token(int32_t& start) {
    // At a blank or at the end of the line the token is empty, and 0 is returned.
    start = i;
    while (i < n && !isBlank(s[i])) i++;
    return i - start;
  }
  // False at the end of the line, so a token that ends the line fails this test.
  bool atBlank() const { return i < n && isBlank(s[i]); }
  // Number of non-blank characters from the current position on.
  int32_t nonBlanksLeft() const {
    // Counts across tokens, so "x y" counts 2.
    int32_t count = 0;
    for (int32_t k = i; k < n; k++) count += isBlank(s[k]) ? 0 : 1;
    return count;
  }
};

SysString numberText(const wchar_t* head, int32_t value) {
  SysString text(head);
  text.concat(value);
  return text;
}
}  // namespace

// Readable means open and in neither write-only nor append-only mode.
bool Sof::readableMode() const {
  if (!fp_d.isOpen()) return false;
  File::MODE mode = fp_d.getMode();
  return mode != File::WRITE_ONLY && mode != File::APPEND_ONLY;
}

bool Sof::isSof() {
  // Cleared first so that nothing parsed from an earlier file survives a failed check.
  cname_d.clear(Integral::RESET);
  version_d.clear(Integral::RESET);
  magic_d.clear(Integral::RESET);
  if (!readableMode() || !fp_d.seek(0, File::SET)) return false;
  // Records a read as the last transfer, matching the fp_d.get below.
  last_transfer_d = READING;
  // cur_pos_d is kept only for binary files.
  if (file_type_d == File::BINARY) cur_pos_d = 0;

  SysString line;
  if (!fp_d.get(line, LINE_LIMIT)) return false;
  Tokens t{line.getValue(), line.length()};
  int32_t start = 0;

  t.skipBlanks();
  if (t.i >= t.n) return false;
  // The first non-blank character is taken as the opening delimiter, whether or not a blank
  // follows it.
  wchar_t open_delim = t.s[t.i++];

  t.skipBlanks();
  int32_t len = t.token(start);
  line.substr(cname_d, start, len);
  t.skipBlanks();
  len = t.token(start);
  line.substr(version_d, start, len);
  // The version must be followed by a blank, so a header that ends at the version is rejected.
  if (!t.atBlank()) return false;
  t.skipBlanks();

  wchar_t close_delim;
  // With one non-blank left, the line is delimiter, name, version, delimiter, and the file is
  // text. Anything more must be a four-character magic, a blank and the closing delimiter.
  if (t.nonBlanksLeft() == 1) {
    file_type_d = File::TEXT;
    close_delim = t.s[t.i];
  } else {
    file_type_d = File::BINARY;
    len = t.token(start);
    if (len != 4 || !t.atBlank()) return false;
    line.substr(magic_d, start, len);
    t.skipBlanks();
    if (t.nonBlanksLeft() != 1) return false;
    close_delim = t.s[t.i];

    // The magic characters go back to bytes and are read as an int in machine order. MAGIC means
    // the writer shared this byte order; MAGIC_SWAPPED means the opposite one.
    unsigned char mark_bytes[4];
    for (int32_t k = 0; k < 4; k++) {
      wchar_t c = t.s[start + k];
      if (c < 0 || c > 0xFF) return false;
      mark_bytes[k] = static_cast<unsigned char>(c);
    }
    int32_t mark;
    memcpy(&mark, mark_bytes, 4);
    if (mark == MAGIC) {
      fp_d.setBMode(File::NATIVE);
    } else if (mark == MAGIC_SWAPPED) {
      fp_d.setBMode(File::SWAP);
    } else {
      return false;
    }
    unsigned char fields[6];
    // The six bytes after the line are decoded in the byte mode just set: four of end of data,
    // then two of checksum.
    if (fp_d.read(fields, 1, 6) != 6) return false;
    end_of_data_d = static_cast<int32_t>(decodeField(fields, 4));
    file_checksum_d = static_cast<uint16_t>(decodeField(fields + 4, 2));
    // Zero or a negative end of data marks damage.
    if (end_of_data_d <= 0) return false;
    if (debug_level_d > Integral::BRIEF) {
      SysString text(L"read file_checksum_d = ");
      text.concat(static_cast<uint32_t>(file_checksum_d));
      Console::put(text);
    }
  }
  // For text this is just after the line; for binary, just after the six bytes.
  end_of_header_d = fp_d.tell();
  if (file_type_d == File::BINARY) cur_pos_d = end_of_header_d;
  if (debug_level_d > Integral::DETAILED) debug(L"isSof");

  // Name, version and matching delimiters are checked only now, so end_of_header_d and the byte
  // mode are set even for a file that fails here.
  if (!cname_d.eq(CLASS_NAME) || !version_d.eq(VERSION) || open_delim != close_delim) {
    return false;
  }
  delimiter_d = open_delim;
  return true;
}

// Reports damaged data as a warning and returns what Error::handle returns, so callers can return
// it as their own result.
bool Sof::dataError(const wchar_t* method) {
  return Error::handle(CLASS_NAME, method, ERR_DATA, FCLIB_UNIT, __LINE__, Error::WARNING);
}

bool Sof::openReadIndexBinary() {
  // The trailer starts at end_of_data_d, which must not lie before the end of the header.
  if (end_of_data_d < end_of_header_d) {
    dataError(L"openReadIndexBinary");
    cleanUp();
    return false;
  }
  if (!moveTo(end_of_data_d, File::SET)) {
    return Error::handle(CLASS_NAME, L"openReadIndexBinary", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
  }
  if (debug_level_d > Integral::BRIEF) Console::put(numberText(L"reading table from ", cur_pos_d));
  // The checksum is summed over the table, then the index, the same order in which update writes
  // them.
  cksm_d.reset();
  if (!readTable()) {
    cleanUp();
    return Error::handle(CLASS_NAME, L"openReadIndexBinary", Error::ERR_IO, FCLIB_UNIT, __LINE__,
                         Error::WARNING);
  }
  if (debug_level_d > Integral::BRIEF) Console::put(numberText(L"reading index from ", cur_pos_d));
  if (!readIndex()) {
    cleanUp();
    return Error::handle(CLASS_NAME, L"openReadIndexBinary", Error::ERR_IO, FCLIB_UNIT, __LINE__,
                         Error::WARNING);
  }
  // A checksum mismatch is reported, but the table and index already read are kept.
  if (file_checksum_d != (cksm_d.get() & 0xFFFF)) {
    return Error::handle(CLASS_NAME, L"openReadIndexBinary", ERR_CKSUM, FCLIB_UNIT, __LINE__,
                         Error::WARNING);
  }
  return true;
}

bool Sof::readTable() {
  std::array<unsigned char, BLOCK_SIZE> block;
  // File offset of the data in block, needed to seek back after the last entry.
  int32_t block_start = cur_pos_d;
  int32_t n = rawRead(block.data(), BLOCK_SIZE);
  // The first block must hold at least the table head: four bytes of count and two of encoding.
  if (n < TABLE_HEAD_SIZE) return dataError(L"readTable");
  int32_t count = static_cast<int32_t>(decodeField(block.data(), 4));
  // Sign-extended from 16 bits, then limited to ASCII through UTF16.
  int32_t encoding = static_cast<int16_t>(decodeField(block.data() + 4, 2));
  if (count < 0 || encoding < SysChar::ASCII || encoding > SysChar::UTF16) {
    return dataError(L"readTable");
  }
  if (debug_level_d > Integral::BRIEF) {
    SysString text(L"<Sof::readTable> Reading ");
    text.concat(count);
    text.concat(L" table entries");
    Console::put(text);
  }

  int32_t offset = TABLE_HEAD_SIZE;
  int32_t taken = 0;
  SysString name;
  while (taken < count) {
    // Eight or fewer bytes cannot hold an entry's length byte, index and count, so they are
    // padding and reading moves to the next block.
    if (n - offset <= 8) {
      block_start += n;
      offset = 0;
      n = rawRead(block.data(), BLOCK_SIZE);
      // End of file came before all entries; the count check after the loop reports it.
      if (n <= 0) break;
      continue;
    }
    const unsigned char* entry = block.data() + offset;
    int32_t length = entry[0];
    // The name must end with its 0 byte inside the entry.
    if (length < ENTRY_OVERHEAD || offset + length > n) return dataError(L"readTable");
    const unsigned char* text = entry + 9;
    const int32_t room = length - 9;
    const void* zero = memchr(text, 0, static_cast<size_t>(room));
    if (zero == nullptr) return dataError(L"readTable");
    int32_t nbytes = static_cast<int32_t>(static_cast<const unsigned char*>(zero) - text);
    int32_t index = static_cast<int32_t>(decodeField(entry + 1, 4));
    int32_t refs = static_cast<int32_t>(decodeField(entry + 5, 4));
    // The index must be in range and unused, and the reference count positive.
    if (index < 0 || index >= MAX_NAME_INDEX || refs <= 0 || table_d.getRefCount(index) > 0) {
      return dataError(L"readTable");
    }
    // Decoded within the entry: a UTF16 name ends at a character whose first
    // byte is 0, which need not be the 0 byte found above.
    name.assign(text, room, static_cast<SysChar::ENCODE>(encoding), room);
    if (table_d.getIndex(name) >= 0 || !table_d.add(index, refs, name)) {
      return dataError(L"readTable");
    }
    // Matches the writer's sum of index, count and name bytes up to the first 0.
    cksm_d.compute(entry + 1, nbytes + 8);
    offset += length;
    taken++;
  }
  if (taken < count) return dataError(L"readTable");
  // The last block read may run into the index, which begins right after the table, so the file is
  // set just past the last entry. With the table ending at offset 60 of its block, the position is
  // block_start + 60.
  if (!moveTo(block_start + offset, File::SET)) {
    return Error::handle(CLASS_NAME, L"readTable", Error::ERR_SEEK, FCLIB_UNIT, __LINE__,
                         Error::WARNING);
  }
  return true;
}

bool Sof::readIndex() {
  std::array<unsigned char, BLOCK_SIZE> block;
  // Objects found per name index, checked against the table's counts.
  std::vector<int32_t> found(static_cast<size_t>(table_d.getLastIndex() + 1), 0);
  for (;;) {
    int32_t n = rawRead(block.data(), BLOCK_SIZE);
    if (n <= 0) break;
    // A read too short for one record holds nothing and is passed over.
    if (n <= RECORD_SIZE - 1) continue;
    // Steps by each record's length byte, so a tail absorbed into the last record ends the loop at
    // the block end.
    for (int32_t offset = 0; n - offset > RECORD_SIZE - 1;) {
      const unsigned char* record = block.data() + offset;
      int32_t length = record[0];
      if (length < RECORD_SIZE || offset + length > n) return dataError(L"readIndex");
      int32_t position = static_cast<int32_t>(decodeField(record + 1, 4));
      int32_t tag = static_cast<int32_t>(decodeField(record + 5, 4));
      int32_t size = static_cast<int32_t>(decodeField(record + 9, 4));
      int32_t index = static_cast<int32_t>(decodeField(record + 13, 4));
      // An object must lie between the header end and the data end, summed in 64 bits so that a
      // position near INT32_MAX plus a size cannot wrap. Its name must be referenced, and its
      // (index, tag) pair must be new.
      if (size < 0 || position < end_of_header_d ||
          static_cast<int64_t>(position) + size > end_of_data_d ||
          table_d.getRefCount(index) <= 0 || index_d.find(index, tag)) {
        return dataError(L"readIndex");
      }
      cksm_d.compute(record + 1, RECORD_SIZE - 1);
      index_d.add(index, tag, position, size);
      found[static_cast<size_t>(index)]++;
      offset += length;
    }
    // A short block ends the index; only a full block can be followed by more.
    if (n < BLOCK_SIZE) break;
  }
  // Each name must have exactly as many records as its reference count in the table.
  for (size_t i = 0; i < found.size(); i++) {
    if (found[i] != table_d.getRefCount(static_cast<int32_t>(i))) return dataError(L"readIndex");
  }
  return true;
}
