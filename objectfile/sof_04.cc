// Sof: writing the header and the binary trailer
#include "Sof.h"

#include <cstring>
#include <vector>

#include "Error.h"

// True when the file's byte mode differs from this machine's byte order.
bool Sof::fileSwaps() const { return fp_d.getBMode() != File::getMachineByteOrder(); }

// Writes the low nbytes bytes of value: in BIG mode the most significant comes first, otherwise
// the least. For 0x01020304 with nbytes 4, BIG gives 01 02 03 04 and any other mode gives 04 03 02
// 01. With nbytes 2, only 03 04 (or 04 03) is written.
void Sof::encodeField(unsigned char* dest, uint32_t value, int32_t nbytes) const {
  bool big = fp_d.getBMode() == File::BIG;
  for (int32_t i = 0; i < nbytes; i++) {
    dest[big ? nbytes - 1 - i : i] = static_cast<unsigned char>(value >> (8 * i));
  }
}

// Inverse of encodeField under the same byte mode: the bytes 01 02 give 0x0102 in BIG mode and
// 0x0201 in any other mode.
uint32_t Sof::decodeField(const unsigned char* src, int32_t nbytes) const {
  bool big = fp_d.getBMode() == File::BIG;
  uint32_t value = 0;
  for (int32_t i = 0; i < nbytes; i++) {
    value |= static_cast<uint32_t>(src[big ? nbytes - 1 - i : i]) << (8 * i);
  }
  return value;
}

bool Sof::rawWrite(const unsigned char* bytes, int32_t nbytes) {
  // A zero or negative count succeeds without switching the file to writing.
  if (nbytes <= 0) return true;
  if (!turnTo(WRITING)) return false;
  int32_t n = fp_d.write(bytes, 1, nbytes);
  // The counts are passed to transferred, and the call fails unless every byte went out.
  transferred(n, nbytes, 1);
  return n == nbytes;
}

// Writes the header line at offset 0 when it may be rewritten in place: for a
// new file, or over an existing line of the same (canonical) length. The
// header line goes out as bytes, untouched by indentation or wrapping.
bool Sof::writeHeaderLine() {
  unsigned char line[64];
  int32_t n = 0;
  // Counts every character, even past the 64-byte buffer, so an overlong line is detected at the
  // end rather than cut short.
  auto add = [&](wchar_t c) {
    if (n < static_cast<int32_t>(sizeof(line))) line[n] = static_cast<unsigned char>(c);
    n++;
  };
  auto addText = [&](const SysString& s) {
    for (int32_t i = 0; i < s.length(); i++) add(s.getValue()[i]);
  };
  add(delimiter_d);
  add(L' ');
  addText(cname_d);
  add(L' ');
  addText(version_d);
  if (file_type_d == File::BINARY) {
    // MAGIC marks a file in this machine's byte order and MAGIC_SWAPPED the other one; isSof sets
    // the byte mode back from whichever it reads.
    int32_t mark = fp_d.getBMode() == File::getMachineByteOrder() ? MAGIC : MAGIC_SWAPPED;
    // The mark's bytes in machine order, plus a zero byte, become magic_d, whose characters then
    // go into the line.
    unsigned char bytes[5] = {};
    memcpy(bytes, &mark, 4);
    magic_d.assign(bytes, 5);
    add(L' ');
    addText(magic_d);
  }
  add(L' ');
  add(delimiter_d);
  add(L'\n');
  // A line longer than 64 bytes is not written at all.
  if (n > static_cast<int32_t>(sizeof(line))) return false;

  // -1 means no header has been written yet. In a binary file, end_of_header_d also counts the six
  // bytes of end of data and checksum that follow the line, so a header ending at 26 holds a
  // 20-byte line.
  int32_t existing = end_of_header_d < 0           ? -1
                     : file_type_d == File::BINARY ? end_of_header_d - 6
                                                   : end_of_header_d;
  // A line of another length cannot overwrite the old one without shifting the data, so the old
  // line stays and the position is only moved past it.
  if (existing >= 0 && existing != n) return moveTo(existing, File::SET);
  return rawWrite(line, n);
}

bool Sof::update() {
  if (!moveTo(0, File::SET)) {
    return Error::handle(CLASS_NAME, L"update", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
  }
  if (!writeHeaderLine()) {
    return Error::handle(CLASS_NAME, L"update", Error::ERR_WRITE, FCLIB_UNIT, __LINE__);
  }
  if (file_type_d != File::BINARY) {
    fp_d.flush();
    end_of_header_d = fp_d.tell();
    return true;
  }

  // Four bytes of end of data, then two checksum bytes left at zero here and filled in once the
  // trailer has been written.
  unsigned char fields[6] = {};
  encodeField(fields, static_cast<uint32_t>(end_of_data_d), 4);
  if (!rawWrite(fields, 6)) {
    return Error::handle(CLASS_NAME, L"update", Error::ERR_WRITE, FCLIB_UNIT, __LINE__);
  }
  end_of_header_d = fp_d.tell();
  cur_pos_d = end_of_header_d;
  // An end of data before the header's end means there is no data area yet, so it starts empty
  // right after the header; otherwise the trailer goes where the data ends.
  if (end_of_data_d < end_of_header_d) {
    end_of_data_d = end_of_header_d;
  } else if (!moveTo(end_of_data_d, File::SET)) {
    return Error::handle(CLASS_NAME, L"update", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
  }

  // The checksum covers exactly what writeTable and writeIndex emit, in that order, and
  // openReadIndexBinary sums it in the same order.
  cksm_d.reset();
  if (!writeTable()) {
    return Error::handle(CLASS_NAME, L"update", ERR_TABLE, FCLIB_UNIT, __LINE__);
  }
  if (!writeIndex()) {
    return Error::handle(CLASS_NAME, L"update", ERR_LIST, FCLIB_UNIT, __LINE__);
  }

  // cur_pos_d now stands just after the last trailer byte.
  int32_t trailer_end = cur_pos_d;
  if (!moveTo(0, File::END)) {
    return Error::handle(CLASS_NAME, L"update", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
  }
  // A trailer shorter than the one it replaces would leave stale bytes behind it, so the file is
  // cut at the new end.
  if (cur_pos_d > trailer_end && !fp_d.truncate(trailer_end)) {
    return Error::handle(CLASS_NAME, L"update", Error::ERR_IO, FCLIB_UNIT, __LINE__);
  }

  // The checksum field is the last two bytes before end_of_header_d.
  if (!moveTo(end_of_header_d - 2, File::SET)) {
    return Error::handle(CLASS_NAME, L"update", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
  }
  encodeField(fields, cksm_d.get() & 0xFFFF, 2);
  if (!rawWrite(fields, 2)) {
    return Error::handle(CLASS_NAME, L"update", Error::ERR_WRITE, FCLIB_UNIT, __LINE__);
  }
  // Returns to the current object's data only when cur_data_d lies in the data area; -1, meaning
  // no object is selected, is skipped.
  if (cur_data_d >= end_of_header_d) rewind();
  fp_d.flush();
  return true;
}

// Both trailer parts are tiled into 8192-byte blocks: an entry that would run
// past the block end starts the next block, and the last entry of the full
// block absorbs the unused tail in its length byte.
namespace {
// Writer is any callable that takes a byte pointer and a count and returns bool. Full blocks go
// out as BLOCK_SIZE bytes, and the last block only up to the bytes used, so each trailer part ends
// with a short block.
template <class Writer>
class BlockWriter {
 public:
  explicit BlockWriter(Writer write) : write_(write) { block_.fill(0); }

  // Room for an entry of `length` bytes; false when the tail cannot be
  // absorbed by the previous entry's length byte.
  bool reserve(int32_t length) {
    // With BLOCK_SIZE 8192: at offset 8180 an entry of 20 does not fit. The 12-byte tail is added
    // to the last entry's length, say 17 becoming 29, so a reader stepping by length bytes lands
    // on the block end. The block is then sent and a new one begun.
    if (offset_ + length <= Sof::BLOCK_SIZE) return true;
    int32_t tail = Sof::BLOCK_SIZE - offset_;
    // Fails when the block has no entry yet (only a head) or when the length byte would pass 255.
    if (last_ < 0 || block_[last_] + tail > 255) return false;
    block_[last_] = static_cast<unsigned char>(block_[last_] + tail);
    if (!flush(Sof::BLOCK_SIZE)) return false;
    block_.fill(0);
    offset_ = 0;
    last_ = -1;
    return true;
  }
  unsigned char* entry(int32_t length) {
    // Remembered so that reserve can stretch this entry over a leftover tail.
    last_ = offset_;
    unsigned char* p = block_.data() + offset_;
    p[0] = static_cast<unsigned char>(length);
    offset_ += length;
    return p;
  }
  // A head has no length byte and is not an entry, so it can never absorb a tail.
  unsigned char* head(int32_t length) {
    unsigned char* p = block_.data() + offset_;
    offset_ += length;
    return p;
  }
  bool finish() { return flush(offset_); }

 private:
  bool flush(int32_t n) { return write_(block_.data(), n); }

  Writer write_;
  // Zero-filled before each block, so padding and any entry bytes past what the caller writes read
  // back as 0.
  std::array<unsigned char, Sof::BLOCK_SIZE> block_;
  // Next free byte in block_.
  int32_t offset_ = 0;
  // Start of the most recent entry in block_, or -1 when the block has none.
  int32_t last_ = -1;
};
}  // namespace

bool Sof::writeTable() {
  BlockWriter out([this](const unsigned char* p, int32_t n) { return rawWrite(p, n); });
  // Six bytes of the head are set: the number of symbols, then the encoding, which is always ASCII
  // here.
  unsigned char* head = out.head(TABLE_HEAD_SIZE);
  encodeField(head, static_cast<uint32_t>(table_d.getNumSymbols()), 4);
  encodeField(head + 4, SysChar::ASCII, 2);

  SysString name;
  unsigned char bytes[MAX_NAME_BYTES];
  int32_t last = table_d.getLastIndex();
  // Only names still referenced are written. Each entry holds, after the length byte, the index (4
  // bytes), the reference count (4 bytes) and the name bytes.
  for (int32_t i = 0; i <= last; i++) {
    int32_t refs = table_d.getRefCount(i);
    if (refs <= 0) continue;
    table_d.getSymbol(name, i);
    int32_t n = name.length();
    // One name that is too long, or that has a character above 0xFF, fails the whole table.
    if (n > MAX_NAME_BYTES) return false;
    for (int32_t k = 0; k < n; k++) {
      wchar_t c = name.getValue()[k];
      if (c < 0 || c > 0xFF) return false;
      bytes[k] = static_cast<unsigned char>(c);
    }
    // The bytes past the name stay at the block's zero fill, which is where readTable looks for
    // the name's ending 0.
    int32_t length = n + ENTRY_OVERHEAD;
    if (!out.reserve(length)) return false;
    unsigned char* p = out.entry(length);
    encodeField(p + 1, static_cast<uint32_t>(i), 4);
    encodeField(p + 5, static_cast<uint32_t>(refs), 4);
    memcpy(p + 9, bytes, static_cast<size_t>(n));
    // The checksum takes the index, count and name, not the length byte or the padding; readTable
    // sums nbytes + 8 the same way.
    cksm_d.compute(p + 1, n + 8);
  }
  return out.finish();
}

bool Sof::writeIndex() {
  // The tree in key order (name index, then tag) ... The lists keep their
  // memory from one update to the next.
  static std::vector<const sof_index_node*> nodes;
  static std::vector<const sof_index_node*> stack;
  nodes.clear();
  stack.clear();
  // Iterative in-order walk with an explicit stack: go left as far as possible, then take the node
  // and turn right, so nodes come out in the tree's key order.
  for (const sof_index_node* node = index_d.getRoot(); node != nullptr || !stack.empty();) {
    if (node != nullptr) {
      stack.push_back(node);
      node = node->left_d;
    } else {
      node = stack.back();
      stack.pop_back();
      nodes.push_back(node);
      node = node->right_d;
    }
  }

  // ... written name by name from the highest index down, tags ascending.
  BlockWriter out([this](const unsigned char* p, int32_t n) { return rawWrite(p, n); });
  // Each pass takes the run of nodes that share the last remaining name index and writes it from
  // begin to end in ascending order. For names 3,3,5,5 the two 5s go first.
  size_t end = nodes.size();
  while (end > 0) {
    int32_t name = nodes[end - 1]->name_d;
    size_t begin = end;
    while (begin > 0 && nodes[begin - 1]->name_d == name) begin--;
    // Names whose table count has dropped to zero get no records.
    if (table_d.getRefCount(name) > 0) {
      for (size_t k = begin; k < end; k++) {
        const sof_index_node* node = nodes[k];
        if (!out.reserve(RECORD_SIZE)) return false;
        unsigned char* p = out.entry(RECORD_SIZE);
        // Record layout after the length byte: position, tag, size and name index, four bytes
        // each. readIndex checks the name index against the table written just before.
        encodeField(p + 1, static_cast<uint32_t>(node->position_d), 4);
        encodeField(p + 5, static_cast<uint32_t>(node->tag_d), 4);
        encodeField(p + 9, static_cast<uint32_t>(node->size_d), 4);
        encodeField(p + 13, static_cast<uint32_t>(node->name_d), 4);
        cksm_d.compute(p + 1, RECORD_SIZE - 1);
      }
    }
    end = begin;
  }
  return out.finish();
}
