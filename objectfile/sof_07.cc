// Sof: selecting objects and their sizes
#include "Sof.h"

#include "Error.h"

// Selects the object in index_d, then positions the file at its data; cur_data_d records that
// start for rewind.
bool Sof::find(int32_t index, int32_t tag) {
  if (partial_write_d) {
    return Error::handle(CLASS_NAME, L"find", ERR_PARTIAL, FCLIB_UNIT, __LINE__);
  }
  if (!index_d.find(index, tag)) return false;
  return file_type_d == File::BINARY ? seekDataBinary() : seekDataText();
}

bool Sof::seekDataText() {
  // In a text file the indexed position is the label line, so the data begins after skipLabel.
  if (!moveTo(index_d.getPosition(), File::SET)) {
    return Error::handle(CLASS_NAME, L"seekDataText", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
  }
  if (!skipLabel()) return false;
  cur_data_d = fp_d.tell();
  return true;
}

bool Sof::seekDataBinary() {
  // In a binary file the indexed position is the data itself.
  int32_t position = index_d.getPosition();
  if (!moveTo(position, File::SET)) {
    return Error::handle(CLASS_NAME, L"seekDataBinary", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
  }
  cur_data_d = position;
  return true;
}

int32_t Sof::first(const SysString& name) {
  if (partial_write_d) {
    Error::handle(CLASS_NAME, L"first", ERR_PARTIAL, FCLIB_UNIT, __LINE__);
    return NO_TAG;
  }
  int32_t index = table_d.getIndex(name);
  // NO_TAG when the name is unknown; otherwise the result of index_d.first for that name.
  return index < 0 ? NO_TAG : index_d.first(index);
}

int32_t Sof::last(const SysString& name) {
  if (partial_write_d) {
    Error::handle(CLASS_NAME, L"last", ERR_PARTIAL, FCLIB_UNIT, __LINE__);
    return NO_TAG;
  }
  int32_t index = table_d.getIndex(name);
  return index < 0 ? NO_TAG : index_d.last(index);
}

bool Sof::rewind() {
  // -1 means no object has been selected.
  if (cur_data_d == -1) {
    return Error::handle(CLASS_NAME, L"rewind", ERR_LIST, FCLIB_UNIT, __LINE__);
  }
  return fseek(cur_data_d, File::SET);
}

int32_t Sof::getObjectSize() {
  int32_t size = index_d.getSize();
  if (size >= 0) return size;
  // A binary object without a recorded size is reported as an error.
  if (file_type_d == File::BINARY) {
    Error::handle(CLASS_NAME, L"getObjectSize", ERR_LIST, FCLIB_UNIT, __LINE__);
    return -1;
  }
  // A text object written in this run: measured up to the next label.
  int32_t keep = fp_d.tell();
  if (!rewind() || !measureText(cur_data_d, size) || !moveTo(keep, File::SET)) {
    Error::handle(CLASS_NAME, L"getObjectSize", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
    return -1;
  }
  return size;
}

int32_t Sof::getObjectSize(const SysString& name, int32_t tag) {
  if (partial_write_d) {
    Error::handle(CLASS_NAME, L"getObjectSize", ERR_PARTIAL, FCLIB_UNIT, __LINE__);
    return -1;
  }
  // Selects the named object in index_d as a side effect, without moving cur_data_d.
  if (!index_d.find(table_d.getIndex(name), tag)) {
    Error::handle(CLASS_NAME, L"getObjectSize", ERR_NOOBJ, FCLIB_UNIT, __LINE__);
    return -1;
  }
  int32_t size = index_d.getSize();
  if (size >= 0 || file_type_d == File::BINARY) return size;
  int32_t keep = fp_d.tell();
  if (!moveTo(index_d.getPosition(), File::SET)) {
    Error::handle(CLASS_NAME, L"getObjectSize", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
    return -1;
  }
  // Measuring begins after the label line.
  skipLabel();
  if (!measureText(fp_d.tell(), size) || !moveTo(keep, File::SET)) {
    Error::handle(CLASS_NAME, L"getObjectSize", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
    return -1;
  }
  return size;
}

// The size of the current object for removal and replacement: a text object
// written in this run has none recorded and is measured.
bool Sof::currentSize(int32_t& size) {
  // Unlike getObjectSize, a binary object without a recorded size fails here without reporting an
  // error.
  size = index_d.getSize();
  if (size >= 0) return true;
  if (file_type_d == File::BINARY) return false;
  int32_t keep = fp_d.tell();
  return measureText(cur_data_d, size) && moveTo(keep, File::SET);
}
