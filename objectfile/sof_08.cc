// Sof: creating and removing objects
#include "Sof.h"

#include <algorithm>
#include <vector>

#include "Error.h"

bool Sof::put(const SysString& name, int32_t tag, int32_t size) {
  if (file_type_d == File::BINARY && size < 0) {
    return Error::handle(CLASS_NAME, L"put", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  if (tag == IMPLICIT_TAG) return put(name, size);
  if (tag < IMPLICIT_TAG) {
    return Error::handle(CLASS_NAME, L"put", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  if (size < 0) size = -1;
  // An unknown name has the index -1, which find looks up like any other.
  if (int32_t index = table_d.getIndex(name); find(index, tag)) {
    if (!remove(index, tag)) {
      return Error::handle(CLASS_NAME, L"put", Error::ERR_IO, FCLIB_UNIT, __LINE__);
    }
    if (!add(name, size, tag)) {
      return Error::handle(CLASS_NAME, L"put", ERR_LIST, FCLIB_UNIT, __LINE__);
    }
    return true;
  }
  if (!add(name, size, tag)) {
    return Error::handle(CLASS_NAME, L"put", Error::ERR_IO, FCLIB_UNIT, __LINE__);
  }
  return true;
}

bool Sof::put(const SysString& name, int32_t size) {
  if (file_type_d == File::BINARY) {
    return Error::handle(CLASS_NAME, L"put", ERR_BINIMPL, FCLIB_UNIT, __LINE__);
  }
  if (!add(name, size < 0 ? -1 : size, IMPLICIT_TAG)) {
    return Error::handle(CLASS_NAME, L"put", Error::ERR_IO, FCLIB_UNIT, __LINE__);
  }
  return true;
}

// A name the file cannot carry: invalid for the symbol table; in a binary
// table more than 245 bytes or a character beyond one byte; in a text label
// empty or with white space, which would not read back as the same label.
bool Sof::refuseName(const SysString& name) const {
  if (!table_d.checkName(name)) return true;
  const wchar_t* s = name.getValue();
  int32_t n = name.length();
  if (file_type_d == File::BINARY) {
    if (n > MAX_NAME_BYTES) return true;
    for (int32_t i = 0; i < n; i++) {
      if (s[i] < 0 || s[i] > 0xFF) return true;
    }
    return false;
  }
  if (n == 0) return true;
  for (int32_t i = 0; i < n; i++) {
    if (SysChar::isSpace(s[i])) return true;
  }
  return false;
}

bool Sof::add(const SysString& name, int32_t size, int32_t tag) {
  if (refuseName(name)) {
    return Error::handle(CLASS_NAME, L"add", ERR_TABLE, FCLIB_UNIT, __LINE__);
  }
  return add(table_d.add(name), size, tag);
}

bool Sof::add(int32_t index, int32_t size, int32_t tag) {
  if (partial_write_d) {
    return Error::handle(CLASS_NAME, L"add", ERR_PARTIAL, FCLIB_UNIT, __LINE__);
  }
  if (tag == IMPLICIT_TAG && !nextImplicitTag(tag, L"add")) {
    table_d.remove(index);
    return false;
  }
  if (!index_d.add(index, tag, -1, size)) {
    table_d.remove(index);
    return Error::handle(CLASS_NAME, L"add", ERR_LIST, FCLIB_UNIT, __LINE__, Error::WARNING);
  }

  int32_t position;
  if (file_type_d == File::TEXT) {
    if (!moveTo(0, File::END)) {
      return Error::handle(CLASS_NAME, L"add", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
    }
    if (!startLine()) {
      return Error::handle(CLASS_NAME, L"add", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
    }
    position = fp_d.tell();
    if (!writeLabel(index, tag)) {
      return Error::handle(CLASS_NAME, L"add", ERR_LABEL, FCLIB_UNIT, __LINE__);
    }
    cur_data_d = fp_d.tell();
  } else {
    checkGrowth(static_cast<int64_t>(end_of_data_d) + (size > 0 ? size : 0), L"add");
    if (!moveTo(end_of_data_d, File::SET)) {
      return Error::handle(CLASS_NAME, L"add", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
    }
    position = end_of_data_d;
    cur_data_d = position;
    end_of_data_d += size;
  }
  if (size > 0) {
    if (!clearSpace(size)) {
      return Error::handle(CLASS_NAME, L"add", Error::ERR_IO, FCLIB_UNIT, __LINE__);
    }
    if (!moveTo(cur_data_d, File::SET)) {
      return Error::handle(CLASS_NAME, L"add", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
    }
  }
  return index_d.setPosition(position);
}

// At the end of a text file: a label must start a line, or data left without
// a final newline would swallow it and the object would not read back.
bool Sof::startLine() {
  int32_t end = fp_d.tell();
  if (end <= end_of_header_d) return true;
  unsigned char last = 0;
  if (!moveTo(end - 1, File::SET) || rawRead(&last, 1) != 1 || !moveTo(0, File::END)) {
    return false;
  }
  return last == '\n' || rawWrite(NEWLINE_BUFFER, NEWLINE_LENGTH);
}

bool Sof::remove(int32_t index, int32_t tag) {
  if (!fp_d.isOpen() || fp_d.getMode() == File::READ_ONLY) {
    return Error::handle(CLASS_NAME, L"remove", Error::ERR_ROFILE, FCLIB_UNIT, __LINE__);
  }
  if (partial_write_d) {
    return Error::handle(CLASS_NAME, L"remove", ERR_PARTIAL, FCLIB_UNIT, __LINE__);
  }
  if (!index_d.find(index, tag)) {
    return Error::handle(CLASS_NAME, L"remove", ERR_NOOBJ, FCLIB_UNIT, __LINE__, Error::WARNING);
  }
  if (!(file_type_d == File::BINARY ? seekDataBinary() : seekDataText())) return false;
  int32_t size;
  int32_t position = index_d.getPosition();
  if (!currentSize(size) || !moveTo(position, File::SET)) {
    return Error::handle(CLASS_NAME, L"remove", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
  }
  // The label line (text) and the data are blanked in one stretch.
  if (!clearSpace(cur_data_d - position + size)) {
    return Error::handle(CLASS_NAME, L"remove", Error::ERR_WRITE, FCLIB_UNIT, __LINE__);
  }
  cur_data_d = -1;
  if (!table_d.remove(index)) {
    return Error::handle(CLASS_NAME, L"remove", ERR_TABLE, FCLIB_UNIT, __LINE__);
  }
  if (!index_d.remove()) {
    return Error::handle(CLASS_NAME, L"remove", ERR_LIST, FCLIB_UNIT, __LINE__);
  }
  giveBack(position, static_cast<int64_t>(position) + size);
  return true;
}

// Space freed at the end of a binary file's data goes back: the end of data
// comes down to the start of the freed stretch, but never below the end of an
// object still in the index (a zero-size object may stand at the old end), or
// the file would not read back.
void Sof::giveBack(int32_t start, int64_t end) {
  if (file_type_d != File::BINARY || end != end_of_data_d) return;
  int64_t floor = start;
  std::vector<const sof_index_node*> stack;
  if (index_d.getRoot() != nullptr) stack.push_back(index_d.getRoot());
  while (!stack.empty()) {
    const sof_index_node* node = stack.back();
    stack.pop_back();
    floor = std::max(floor, static_cast<int64_t>(node->position_d) + node->size_d);
    if (node->left_d != nullptr) stack.push_back(node->left_d);
    if (node->right_d != nullptr) stack.push_back(node->right_d);
  }
  if (floor < end_of_data_d) end_of_data_d = static_cast<int32_t>(floor);
}

bool Sof::remove(const SysString& name, int32_t tag) {
  int32_t index = table_d.getIndex(name);
  if (index < 0) {
    return Error::handle(CLASS_NAME, L"remove", ERR_NONAME, FCLIB_UNIT, __LINE__);
  }
  return remove(index, tag);
}

bool Sof::remove(const SysString& name) {
  int32_t index = table_d.getIndex(name);
  if (index < 0) {
    return Error::handle(CLASS_NAME, L"remove", ERR_NONAME, FCLIB_UNIT, __LINE__);
  }
  return remove(index);
}

bool Sof::remove(int32_t index) {
  if (index < 0) {
    return Error::handle(CLASS_NAME, L"remove", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  if (!fp_d.isOpen() || fp_d.getMode() == File::READ_ONLY) {
    return Error::handle(CLASS_NAME, L"remove", Error::ERR_ROFILE, FCLIB_UNIT, __LINE__);
  }
  for (int32_t tag = index_d.first(index); tag != NO_TAG; tag = index_d.first(index)) {
    if (!remove(index, tag)) {
      return Error::handle(CLASS_NAME, L"remove", ERR_DELETE, FCLIB_UNIT, __LINE__);
    }
  }
  return true;
}
