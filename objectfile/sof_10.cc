// Sof: reading, writing and positioning inside the current object
#include "Sof.h"

#include "Console.h"
#include "Error.h"

// Positions the stream and, in a binary file, tracks the position in cur_pos_d so that ftell never
// has to ask the stream. A relative seek adds to the tracked value. A seek from the end takes the
// position from the file.
bool Sof::moveTo(int32_t offset, File::SEEK whence) {
  // A binary file whose tracked position is the target is left as it is:
  // every seek of the stream flushes it and refills its buffer.
  if (file_type_d == File::BINARY && whence == File::SET && cur_pos_d >= 0 && offset == cur_pos_d &&
      fp_d.isOpen()) {
    return true;
  }
  if (!fp_d.seek(offset, whence)) return false;
  // After a real seek the stream may change direction freely, so turnTo has no seek to make up.
  last_transfer_d = NO_TRANSFER;
  if (file_type_d == File::BINARY) {
    if (whence == File::SET) {
      cur_pos_d = offset;
    } else if (whence == File::CUR && cur_pos_d >= 0) {
      // The file refuses a position beyond INT32_MAX, so the sum fits.
      cur_pos_d = static_cast<int32_t>(int64_t{cur_pos_d} + offset);
    } else {
      cur_pos_d = fp_d.tell();
    }
  }
  return true;
}

// A stream turning between reading and writing must be positioned in
// between; a skipped seek is made up for here.
bool Sof::turnTo(Transfer transfer) {
  // Only a binary file ever has a seek skipped by moveTo, so only there can a direction change
  // find the stream unpositioned.
  if (file_type_d == File::BINARY && last_transfer_d != NO_TRANSFER &&
      last_transfer_d != transfer && cur_pos_d >= 0 && !fp_d.seek(cur_pos_d, File::SET)) {
    return false;
  }
  last_transfer_d = transfer;
  return true;
}

// Advances the tracked position of a binary file by a transfer of done of
// asked units; a short transfer may have moved the stream by part of a unit,
// so the position is then taken from the file, as it is when the count does
// not fit a 32-bit position.
void Sof::transferred(int32_t done, int32_t asked, int32_t unit) {
  // For example, from 1000, three of three 8-byte units move the position to 1024. Two of three
  // units take the position from the file instead.
  if (file_type_d != File::BINARY || cur_pos_d < 0) return;
  const int64_t next = int64_t{cur_pos_d} + int64_t{done} * unit;
  cur_pos_d = done == asked && next <= INT32_MAX ? static_cast<int32_t>(next) : fp_d.tell();
}

// Counts bytes as units of one. It returns 0 for an empty request or when the stream cannot be
// turned to reading.
int32_t Sof::rawRead(unsigned char* bytes, int32_t nbytes) {
  if (nbytes <= 0) return 0;
  if (!turnTo(READING)) return 0;
  int32_t n = fp_d.read(bytes, 1, nbytes);
  transferred(n, nbytes, 1);
  return n;
}

// The current object's recorded size, needed by every bounded transfer.
bool Sof::recordedSize(const wchar_t* method, int32_t& size) const {
  // An object must be current, and its size must be known, meaning not negative.
  if (cur_data_d == -1) return Error::handle(CLASS_NAME, method, ERR_LIST, FCLIB_UNIT, __LINE__);
  size = index_d.getSize();
  if (size < 0) return Error::handle(CLASS_NAME, method, ERR_LIST, FCLIB_UNIT, __LINE__);
  return true;
}

int32_t Sof::read(void* buffer, int32_t size, int32_t count) {
  if (buffer == nullptr || size <= 0 || count <= 0) {
    Error::handle(CLASS_NAME, L"read", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    return -1;
  }
  int32_t object_size = 0;
  if (!recordedSize(L"read", object_size)) return -1;
  int64_t position = ftell();
  int64_t end = static_cast<int64_t>(cur_data_d) + object_size;
  if (position < cur_data_d || position > end) {
    Error::handle(CLASS_NAME, L"read", ERR_RANGE, FCLIB_UNIT, __LINE__);
    return -1;
  }
  // Clips the count to the whole items left in the object. With data at 100, a size of 50, the
  // position at 130 and 8-byte items, 20 bytes remain, so a count of 5 becomes 2.
  int64_t fit = (end - position) / size;
  if (count > fit) count = static_cast<int32_t>(fit);
  return fread(buffer, size, count);
}

int32_t Sof::write(const void* buffer, int32_t size, int32_t count) {
  if (buffer == nullptr || size <= 0 || count <= 0) {
    Error::handle(CLASS_NAME, L"write", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    return -1;
  }
  int32_t object_size = 0;
  if (!recordedSize(L"write", object_size)) return -1;
  int64_t position = ftell();
  // Unlike read, a write that would pass the object's end is refused whole. In the same example, 3
  // items of 8 from 130 would reach 154, past 150, so nothing is written.
  if (position < cur_data_d || position + static_cast<int64_t>(size) * count >
                                   static_cast<int64_t>(cur_data_d) + object_size) {
    Error::handle(CLASS_NAME, L"write", ERR_RANGE, FCLIB_UNIT, __LINE__);
    return -1;
  }
  return fwrite(buffer, size, count);
}

bool Sof::gets(SysString& text, int32_t max) {
  if (!readableMode()) {
    return Error::handle(CLASS_NAME, L"gets", Error::ERR_RCLOSED, FCLIB_UNIT, __LINE__);
  }
  if (max < 1) return Error::handle(CLASS_NAME, L"gets", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  int32_t object_size = 0;
  if (!recordedSize(L"gets", object_size)) return false;
  int64_t position = ftell();
  int64_t end = static_cast<int64_t>(cur_data_d) + object_size;
  // Being at the object's end returns false with no error, which marks the end of the object.
  if (position == end) return false;
  if (position < cur_data_d || position > end) {
    return Error::handle(CLASS_NAME, L"gets", ERR_RANGE, FCLIB_UNIT, __LINE__);
  }
  int64_t left = end - position;
  // With 5 bytes left and a max of 80, the limit passed on is 6.
  int32_t limit = left < max ? static_cast<int32_t>(left) + 1 : max;
  if (!turnTo(READING) || !fp_d.get(text, limit)) return false;
  // How many bytes the line took is not known here, so a binary file's position is taken from the
  // file.
  if (file_type_d == File::BINARY) cur_pos_d = fp_d.tell();
  return true;
}

// The number of characters of a text that File::put can write within room
// bytes, its indentation included.
int32_t Sof::fittingLength(const SysString& text, int64_t room) const {
  // Each character costs one byte. A character that starts a line, meaning the first one at column
  // 0 or one after a newline, also costs two bytes per indention level. With one level, "ab\ncd"
  // and room 8: a costs 3, b 1, the newline 1 and c 3, which uses all 8, so 4 characters fit.
  const wchar_t* s = text.getValue();
  int32_t n = text.length();
  int32_t indent = fp_d.getIndention() > 0 ? 2 * fp_d.getIndention() : 0;
  bool line_start = fp_d.getColumnPosition() == 0;
  int64_t used = 0;
  int32_t k = 0;
  for (; k < n; k++) {
    int64_t need = 1 + (line_start ? indent : 0);
    if (used + need > room) break;
    used += need;
    line_start = s[k] == L'\n';
  }
  return k;
}

bool Sof::puts(const SysString& text) {
  if (!fp_d.isOpen() || fp_d.getMode() == File::READ_ONLY) {
    return Error::handle(CLASS_NAME, L"puts", Error::ERR_WCLOSED, FCLIB_UNIT, __LINE__);
  }
  if (cur_data_d == -1) return Error::handle(CLASS_NAME, L"puts", ERR_LIST, FCLIB_UNIT, __LINE__);
  int64_t position = ftell();
  if (position < cur_data_d) {
    return Error::handle(CLASS_NAME, L"puts", ERR_RANGE, FCLIB_UNIT, __LINE__);
  }
  int32_t object_size = index_d.getSize();
  if (!turnTo(WRITING)) {
    return Error::handle(CLASS_NAME, L"puts", Error::ERR_WRITE, FCLIB_UNIT, __LINE__,
                         Error::WARNING);
  }
  bool ok;
  // An object of known size takes only the text that fits before its end. An object of unknown
  // size takes the whole text.
  if (object_size >= 0) {
    int64_t end = static_cast<int64_t>(cur_data_d) + object_size;
    // A stream already at or past the end has no room for any character.
    if (position >= end) {
      return Error::handle(CLASS_NAME, L"puts", ERR_RANGE, FCLIB_UNIT, __LINE__);
    }
    int32_t k = fittingLength(text, end - position);
    if (k < text.length()) {
      SysString cut;
      text.substr(cut, 0, k);
      ok = fp_d.put(cut);
    } else {
      ok = fp_d.put(text);
    }
  } else {
    ok = fp_d.put(text);
  }
  // put does not report how many bytes it wrote, so the position is read back from the file.
  if (file_type_d == File::BINARY) cur_pos_d = fp_d.tell();
  if (!ok) {
    return Error::handle(CLASS_NAME, L"puts", Error::ERR_WRITE, FCLIB_UNIT, __LINE__,
                         Error::WARNING);
  }
  return true;
}

bool Sof::seek(int32_t offset, File::SEEK whence) {
  if (cur_data_d == -1) return Error::handle(CLASS_NAME, L"seek", ERR_LIST, FCLIB_UNIT, __LINE__);
  int32_t object_size = index_d.getSize();
  int64_t end = static_cast<int64_t>(cur_data_d) + object_size;
  int64_t target;
  // Offsets count from the object's data start, the current position or the object's end. With an
  // unknown size, the end is the current position.
  switch (whence) {
    case File::SET:
      target = static_cast<int64_t>(cur_data_d) + offset;
      break;
    case File::CUR:
      target = static_cast<int64_t>(ftell()) + offset;
      break;
    case File::END:
      target = (object_size >= 0 ? end : static_cast<int64_t>(ftell())) + offset;
      break;
    default:
      return Error::handle(CLASS_NAME, L"seek", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  // The target is clamped to the object. With data at 100 and a size of 50, SET 80 goes to 150,
  // and CUR -40 from 120 goes to 100.
  if (target < cur_data_d) target = cur_data_d;
  if (object_size >= 0 && target > end) target = end;
  return fseek(static_cast<int32_t>(target), File::SET);
}

int32_t Sof::tell() const {
  if (cur_data_d == -1) {
    Error::handle(CLASS_NAME, L"tell", ERR_LIST, FCLIB_UNIT, __LINE__);
    return -1;
  }
  int32_t position = ftell() - cur_data_d;
  int32_t object_size = index_d.getSize();
  // A size of zero or below is not checked against the upper bound, so only a position before the
  // data is refused then.
  if (position < 0 || (object_size > 0 && position > object_size)) {
    Error::handle(CLASS_NAME, L"tell", ERR_RANGE, FCLIB_UNIT, __LINE__);
    return -1;
  }
  return position;
}

int32_t Sof::ftell() const {
  if (file_type_d != File::BINARY) return fp_d.tell();
  // A binary file answers from the tracked position alone. An untracked position reports an error
  // and gives -1.
  if (cur_pos_d == -1) {
    Error::handle(CLASS_NAME, L"ftell", ERR, FCLIB_UNIT, __LINE__);
    return -1;
  }
  return cur_pos_d;
}

bool Sof::fseek(int32_t offset, File::SEEK whence) {
  bool untracked = file_type_d == File::BINARY && whence == File::CUR && cur_pos_d == -1;
  if (!moveTo(offset, whence)) {
    return Error::handle(CLASS_NAME, L"fseek", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
  }
  // A relative move from an untracked position lands where the file says, but it is still reported
  // as a warning.
  if (untracked) {
    return Error::handle(CLASS_NAME, L"fseek", Error::ERR_STRUCT, FCLIB_UNIT, __LINE__,
                         Error::WARNING);
  }
  return true;
}

namespace {
void showTransfer(const wchar_t* verb, int32_t count, int32_t size) {
  // For example, showTransfer(L"freading ", 3, 8) prints "freading 3 8 byte blocks".
  SysString text(verb);
  text.concat(count);
  text.concat(L" ");
  text.concat(size);
  text.concat(L" byte blocks");
  Console::put(text);
}
}  // namespace

int32_t Sof::fread(void* buffer, int32_t size, int32_t count) {
  if (!readableMode()) {
    Error::handle(CLASS_NAME, L"fread", Error::ERR_RCLOSED, FCLIB_UNIT, __LINE__);
    return -1;
  }
  if (buffer == nullptr || size <= 0 || count <= 0) {
    Error::handle(CLASS_NAME, L"fread", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    return -1;
  }
  if (debug_level_d == Integral::ALL) showTransfer(L"freading ", count, size);
  if (!turnTo(READING)) return 0;
  // Reads without any bound from the object. read applies the object's limits and then calls here.
  int32_t n = fp_d.read(buffer, size, count);
  transferred(n, count, size);
  return n;
}

int32_t Sof::fwrite(const void* buffer, int32_t size, int32_t count) {
  if (!fp_d.isOpen()) {
    Error::handle(CLASS_NAME, L"fwrite", Error::ERR_WCLOSED, FCLIB_UNIT, __LINE__);
    return -1;
  }
  if (buffer == nullptr || size <= 0 || count <= 0) {
    Error::handle(CLASS_NAME, L"fwrite", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    return -1;
  }
  if (debug_level_d == Integral::ALL) showTransfer(L"fwriting ", count, size);
  // Growth is checked against the end the write would reach before any byte is written.
  checkGrowth(static_cast<int64_t>(ftell()) + static_cast<int64_t>(size) * count, L"fwrite");
  if (!turnTo(WRITING)) return 0;
  int32_t n = fp_d.write(buffer, size, count);
  transferred(n, count, size);
  return n;
}
