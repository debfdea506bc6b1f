// Sof: text labels, scanning text bodies and blank space
#include "Sof.h"

#include <cstring>
#include <string>
#include <vector>

#include "Error.h"

namespace {
// Hands out the lines of a text file as File::get with the limit 8192 does:
// pieces of at most 8191 bytes, each ending after its newline if it has one.
// Reading goes in large blocks, with the offset of every piece known exactly.
class LineScanner {
 public:
  // One less than LINE_LIMIT, the longest piece File::get returns with that limit.
  static constexpr int32_t MAX_PIECE = Sof::LINE_LIMIT - 1;

  // start must be the offset the file is already positioned at, so callers seek there first. The
  // buffer holds 64 KiB.
  LineScanner(File& file, int32_t start) : file_(file), position_(start), buffer_(1 << 16) {}

  bool next(const unsigned char*& piece, int32_t& length, int32_t& start) {
    for (;;) {
      // A newline within the first MAX_PIECE bytes ends the piece after it. Otherwise a full
      // MAX_PIECE piece is cut, or, at end of file, the rest becomes the last piece.
      int32_t avail = end_ - begin_;
      int32_t limit = avail < MAX_PIECE ? avail : MAX_PIECE;
      const unsigned char* base = buffer_.data() + begin_;
      const void* newline = memchr(base, '\n', static_cast<size_t>(limit));
      if (newline != nullptr) {
        length = static_cast<int32_t>(static_cast<const unsigned char*>(newline) - base) + 1;
        break;
      }
      if (avail >= MAX_PIECE) {
        length = MAX_PIECE;
        break;
      }
      if (eof_) {
        if (avail == 0) return false;
        length = avail;
        break;
      }
      // Keeps the unread bytes by moving them to the front, then fills the buffer behind them.
      // With 100 bytes left and no newline, up to 65436 more are read.
      memmove(buffer_.data(), base, static_cast<size_t>(avail));
      begin_ = 0;
      end_ = avail;
      int32_t n = file_.read(buffer_.data() + end_, 1, static_cast<int32_t>(buffer_.size()) - end_);
      // A failed or empty read counts as end of file, so the next pass ends the loop.
      if (n <= 0) {
        eof_ = true;
      } else {
        end_ += n;
      }
    }
    piece = buffer_.data() + begin_;
    // start is the piece's offset in the file; position_ becomes the offset just after it.
    start = position_;
    begin_ += length;
    position_ += length;
    return true;
  }

  // The offset after the last piece handed out.
  int32_t position() const { return position_; }

 private:
  File& file_;
  int32_t position_;
  std::vector<unsigned char> buffer_;
  int32_t begin_ = 0;
  int32_t end_ = 0;
  bool eof_ = false;
};

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// A label's first non-blank character is the delimiter: every other line is
// passed over without being decoded.
bool mayBeLabel(const unsigned char* piece, int32_t length, wchar_t delimiter) {
  // A cheap test on the raw bytes; only pieces that pass are decoded and parsed.
  int32_t i = 0;
  while (i < length && isBlank(piece[i])) i++;
  return i < length && piece[i] == delimiter;
}

void pieceText(SysString& line, const unsigned char* piece, int32_t length) {
  // Only the newline is dropped, and each byte is widened to one character.
  if (length > 0 && piece[length - 1] == '\n') length--;
  // Byte b is the character b; the piece is not NUL-ended.
  const std::wstring text(piece, piece + length);
  line.assign(text.c_str());
}
}  // namespace

bool Sof::nextImplicitTag(int32_t& tag, const wchar_t* method) {
  // The counter is handed out, then advanced. When it reaches LIMIT_IMPLICIT_TAG it is stepped
  // back and a warning is reported. With a limit of 100 and the counter at 99, tag gets 99, a
  // warning is reported, and 99 is handed out again next time.
  tag = implicit_tag_d++;
  if (implicit_tag_d >= LIMIT_IMPLICIT_TAG) {
    implicit_tag_d--;
    return Error::handle(CLASS_NAME, method, ERR_IMPLICIT, FCLIB_UNIT, __LINE__, Error::WARNING);
  }
  return true;
}

// Accepts delimiter, name, delimiter for an implicit tag, or delimiter, name, decimal tag,
// delimiter for an explicit one. Blanks around the parts are free, but nothing except blanks may
// follow the closing delimiter.
bool Sof::parseLabel(SysString& name, int32_t& tag, const SysString& line) const {
  name.clear(Integral::RESET);
  tag = NO_TAG;
  const wchar_t* s = line.getValue();
  int32_t n = line.length();
  int32_t i = 0;
  while (i < n && isBlank(s[i])) i++;
  if (i >= n || s[i] != delimiter_d) return false;
  i++;

  while (i < n && isBlank(s[i])) i++;
  int32_t name_start = i;
  while (i < n && !isBlank(s[i])) i++;
  int32_t name_end = i;
  // A name running to the end of the line leaves no room for a closing delimiter.
  if (i >= n) return false;
  while (i < n && isBlank(s[i])) i++;
  if (i >= n) return false;

  // The delimiter counts as closing only when it is the very last character. "@ obj @ " goes on to
  // parse "@" as a tag and fails.
  if (i == n - 1 && s[i] == delimiter_d) {
    tag = IMPLICIT_TAG;
  } else {
    int32_t tag_start = i;
    while (i < n && !isBlank(s[i])) i++;
    if (i >= n) return false;
    SysString token;
    line.substr(token, tag_start, i - tag_start);
    int32_t value = 0;
    if (!token.get(value)) return false;
    while (i < n && isBlank(s[i])) i++;
    // A tag must be followed by blanks and the closing delimiter, so "@ obj 5" alone is rejected.
    if (i >= n || s[i] != delimiter_d) return false;
    for (int32_t k = i + 1; k < n; k++) {
      if (!isBlank(s[k])) return false;
    }
    tag = value;
  }
  line.substr(name, name_start, name_end - name_start);
  return true;
}

bool Sof::writeLabel(const SysString& name, int32_t tag) {
  // No labels may be written while a partial write is open.
  if (partial_write_d) {
    return Error::handle(CLASS_NAME, L"writeLabel", ERR_PARTIAL, FCLIB_UNIT, __LINE__);
  }
  // Put together in one buffer, so the text is measured once.
  std::wstring text;
  text.reserve(static_cast<size_t>(name.length()) + 20);
  text += delimiter_d;
  text += L' ';
  text += name.getValue();
  // Tags up to RESERVED_TAG_MAX are written without a number, so the label reads back as an
  // implicit one.
  if (tag > RESERVED_TAG_MAX) {
    SysString number;
    number.assign(tag);
    text += L' ';
    text += number.getValue();
  }
  text += L' ';
  text += delimiter_d;
  text += L'\n';
  const SysString label(text.c_str());
  // Unlike the header line, the label goes out through fp_d.put.
  if (!turnTo(WRITING) || !fp_d.put(label)) return false;
  if (file_type_d == File::BINARY) cur_pos_d = fp_d.tell();
  return true;
}

bool Sof::writeLabel(int32_t index, int32_t tag) {
  SysString name;
  // An index with no symbol in the table is reported as a table error.
  if (!table_d.getSymbol(name, index)) {
    return Error::handle(CLASS_NAME, L"writeLabel", ERR_TABLE, FCLIB_UNIT, __LINE__);
  }
  return writeLabel(name, tag);
}

bool Sof::skipLabel() {
  SysString line;
  // Reads the label line. It is parsed only at debug levels above BRIEF; otherwise any line is
  // passed over.
  if (!turnTo(READING) || !fp_d.get(line, LINE_LIMIT)) {
    return Error::handle(CLASS_NAME, L"skipLabel", Error::ERR_READ, FCLIB_UNIT, __LINE__);
  }
  if (file_type_d == File::BINARY) cur_pos_d = fp_d.tell();
  if (debug_level_d > Integral::BRIEF) {
    SysString name;
    int32_t tag;
    if (!parseLabel(name, tag, line)) {
      return Error::handle(CLASS_NAME, L"skipLabel", ERR_HEADER, FCLIB_UNIT, __LINE__);
    }
  }
  return true;
}

bool Sof::openReadIndexText() {
  if (!fp_d.seek(end_of_header_d, File::SET)) {
    return Error::handle(CLASS_NAME, L"openReadIndexText", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
  }
  // Scans from the end of the header, after the seek that LineScanner expects.
  LineScanner scan(fp_d, end_of_header_d);
  const unsigned char* piece;
  int32_t length;
  int32_t start;
  SysString line;
  SysString name;
  bool have_prev = false;
  int32_t prev_index = -1;
  int32_t prev_tag = NO_TAG;
  int32_t prev_data = -1;

  // Sizes are known only when the next label (or the end) is reached.
  auto closePrevious = [&](int32_t end) {
    // prev_data is the offset just past the previous label line. A label at 100 taking 10 bytes,
    // followed by one at 150, gives a size of 40.
    if (!have_prev) return true;
    if (!index_d.find(prev_index, prev_tag)) {
      return Error::handle(CLASS_NAME, L"openReadIndexText", Error::ERR_MEM, FCLIB_UNIT, __LINE__);
    }
    return index_d.setSize(end - prev_data);
  };

  while (scan.next(piece, length, start)) {
    if (!mayBeLabel(piece, length, delimiter_d)) continue;
    pieceText(line, piece, length);
    int32_t tag;
    // A line that starts with the delimiter but does not parse is data.
    if (!parseLabel(name, tag, line)) continue;
    if (tag == IMPLICIT_TAG) {
      if (!nextImplicitTag(tag, L"openReadIndexText")) {
        cleanUp();
        return false;
      }
    } else if (tag <= RESERVED_TAG_MAX) {
      Error::handle(CLASS_NAME, L"openReadIndexText", ERR_RESERVED, FCLIB_UNIT, __LINE__,
                    Error::WARNING);
    }
    closePrevious(start);
    int32_t index = table_d.add(name);
    // The position is the label's own offset, and the size stays -1 until closePrevious fills it
    // in.
    if (!index_d.add(index, tag, start, -1)) {
      cleanUp();
      return Error::handle(CLASS_NAME, L"openReadIndexText", ERR_INDEX_ADD, FCLIB_UNIT, __LINE__,
                           Error::WARNING);
    }
    have_prev = true;
    prev_index = index;
    prev_tag = tag;
    prev_data = start + length;
  }
  // The last object runs to the end of the file.
  closePrevious(scan.position());
  return true;
}

// The size runs from data_start to the start of the next line that parses as a label, or to end of
// file. A label found at 300 with data_start 250 gives 50.
bool Sof::measureText(int32_t data_start, int32_t& size) {
  if (!fp_d.seek(data_start, File::SET)) return false;
  LineScanner scan(fp_d, data_start);
  const unsigned char* piece;
  int32_t length;
  int32_t start;
  SysString line;
  SysString name;
  int32_t tag;
  while (scan.next(piece, length, start)) {
    if (!mayBeLabel(piece, length, delimiter_d)) continue;
    pieceText(line, piece, length);
    if (parseLabel(name, tag, line)) {
      size = start - data_start;
      return true;
    }
  }
  size = scan.position() - data_start;
  return true;
}

bool Sof::clearSpace(int32_t nbytes) {
  if (nbytes <= 0) return true;
  // Offsets are int32_t, so the space must not carry the file past INT32_MAX.
  int32_t position = ftell();
  if (!checkGrowth(static_cast<int64_t>(position) + nbytes, L"clearSpace")) return false;
  const std::array<unsigned char, BLOCK_SIZE>& fill =
      file_type_d == File::BINARY ? ZERO_BUFFER : BLANK_BUFFER;
  // A text gap ends with a newline inside nbytes: 10 bytes become 9 blanks and a newline when
  // NEWLINE_LENGTH is 1.
  int32_t left = file_type_d == File::BINARY ? nbytes : nbytes - NEWLINE_LENGTH;
  while (left > 0) {
    int32_t chunk = left < BLOCK_SIZE ? left : BLOCK_SIZE;
    if (!rawWrite(fill.data(), chunk)) {
      return Error::handle(CLASS_NAME, L"clearSpace", Error::ERR_WRITE, FCLIB_UNIT, __LINE__);
    }
    left -= chunk;
  }
  if (file_type_d != File::BINARY && !rawWrite(NEWLINE_BUFFER, NEWLINE_LENGTH)) {
    return Error::handle(CLASS_NAME, L"clearSpace", Error::ERR_WRITE, FCLIB_UNIT, __LINE__);
  }
  return true;
}

bool Sof::checkGrowth(int64_t end, const wchar_t* method) {
  if (end <= INT32_MAX) return true;
  return Error::handle(CLASS_NAME, method, Error::ERR_WRITE, FCLIB_UNIT, __LINE__);
}

bool Sof::writeLabelPrefix(const SysString& name) {
  // Binary files and unnamed objects get no brackets.
  if (file_type_d == File::BINARY || name.length() == 0) return true;
  SysString text(name);
  text.concat(L" = ");
  // Writes "name = {" on its own line, then adds one more level of indentation for the object;
  // writeLabelSuffix undoes both.
  text.concat(L"{\n");
  if (!puts(text)) return false;
  return fp_d.increaseIndention();
}

bool Sof::writeLabelSuffix(const SysString& name) {
  if (file_type_d == File::BINARY || name.length() == 0) return true;
  // Must follow a writeLabelPrefix for the same name, since it removes the indentation that call
  // added.
  if (!fp_d.decreaseIndention()) return false;
  return puts(SysString(L"};\n"));
}
