// Sof: copying, resizing and moving object data
#include "Sof.h"

#include <vector>

#include "Error.h"

// Copies one object of the source file, which must be of the same type, into this file under the
// same name and the given tag. The source's own index lookup makes that object current in the
// source, and its seek leaves the source stream at the object's data. add then makes the new
// object current here and leaves this stream at its data, where the bytes are written.
bool Sof::copy(int32_t tag, Sof& source, int32_t index, int32_t source_tag) {
  if (file_type_d != source.file_type_d) {
    return Error::handle(CLASS_NAME, L"copy", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  if (partial_write_d) {
    return Error::handle(CLASS_NAME, L"copy", ERR_PARTIAL, FCLIB_UNIT, __LINE__);
  }
  // An unknown name in the source reaches here as index -1, which no index entry carries, so the
  // copy fails without an error of its own.
  if (!source.index_d.find(index, source_tag)) return false;
  if (!(source.file_type_d == File::BINARY ? source.seekDataBinary() : source.seekDataText())) {
    return Error::handle(CLASS_NAME, L"copy", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
  }
  int32_t size = source.getObjectSize();
  SysString name;
  // A negative size, as for an object whose size was never recorded, cannot be read as a byte
  // count, so such an object is refused.
  if (size < 0 || !source.table_d.getSymbol(name, index)) {
    return Error::handle(CLASS_NAME, L"copy", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  // The bytes are read before the new object is made, so a copy within one
  // file behaves as a copy between two.
  std::vector<unsigned char> data(static_cast<size_t>(size));
  if (size > 0 && source.rawRead(data.data(), size) != size) {
    return Error::handle(CLASS_NAME, L"copy", Error::ERR_READ, FCLIB_UNIT, __LINE__);
  }
  if (!add(name, size, tag)) {
    return Error::handle(CLASS_NAME, L"copy", ERR_INDEX_ADD, FCLIB_UNIT, __LINE__);
  }
  if (!rawWrite(data.data(), size)) {
    return Error::handle(CLASS_NAME, L"copy", Error::ERR_WRITE, FCLIB_UNIT, __LINE__);
  }
  return true;
}

bool Sof::copy(int32_t tag, Sof& source, const SysString& name, int32_t source_tag) {
  return copy(tag, source, source.table_d.getIndex(name), source_tag);
}

// Copies every tag of one name and keeps the tags as they are. Each inner copy moves the source's
// current entry, but next takes the tag it continues from explicitly, so the walk is not thrown
// off. An unknown name arrives as -1 and is refused here.
bool Sof::copy(Sof& source, int32_t index) {
  if (file_type_d != source.file_type_d || index < 0) {
    return Error::handle(CLASS_NAME, L"copy", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  for (int32_t tag = source.index_d.first(index); tag != NO_TAG;
       tag = source.index_d.next(index, tag)) {
    if (!copy(tag, source, index, tag)) {
      return Error::handle(CLASS_NAME, L"copy", ERR_COPY, FCLIB_UNIT, __LINE__);
    }
  }
  return true;
}

bool Sof::copy(Sof& source, const SysString& name) {
  return copy(source, source.table_d.getIndex(name));
}

// find must make the object current, since the steps below rely on cur_data_d and on the index's
// current entry.
bool Sof::resize(const SysString& name, int32_t tag, int32_t size) {
  int32_t index = table_d.getIndex(name);
  if (!find(index, tag)) {
    return Error::handle(CLASS_NAME, L"resize", ERR_NOOBJ, FCLIB_UNIT, __LINE__);
  }
  if (size < 0) {
    return Error::handle(CLASS_NAME, L"resize", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  int32_t old_size = getObjectSize();
  int32_t old_position = index_d.getPosition();
  if (size == old_size) return true;

  // Shrinking keeps the object in place and blanks only the tail. For example, with an old size of
  // 100 and a new size of 60, 40 bytes are cleared from cur_data_d + 60.
  if (size < old_size) {
    if (!moveTo(cur_data_d + size, File::SET)) {
      return Error::handle(CLASS_NAME, L"resize", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
    }
    if (!clearSpace(old_size - size)) {
      return Error::handle(CLASS_NAME, L"resize", Error::ERR_IO, FCLIB_UNIT, __LINE__);
    }
    if (!rewind()) {
      return Error::handle(CLASS_NAME, L"resize", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
    }
    // The size is recorded before giveBack, which takes each indexed object's end from the index.
    // In the example the object then ends at cur_data_d + 60, so the end of data can come down to
    // there. Recording the size afterwards would keep the old end as the floor, and nothing would
    // be given back.
    bool sized = index_d.setSize(size);
    giveBack(cur_data_d + size, static_cast<int64_t>(cur_data_d) + old_size);
    return sized;
  }

  // Growing: the object moves to the end, its old place is blanked.
  int32_t new_position;
  int32_t new_data;
  // In a text file the label is written again at the end of the file, on a line of its own. In a
  // binary file the new place is reserved at the end of data.
  if (file_type_d == File::TEXT) {
    if (!moveTo(0, File::END) || !startLine()) {
      return Error::handle(CLASS_NAME, L"resize", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
    }
    new_position = fp_d.tell();
    if (!writeLabel(index, tag)) {
      return Error::handle(CLASS_NAME, L"resize", ERR_LABEL, FCLIB_UNIT, __LINE__);
    }
    new_data = fp_d.tell();
  } else {
    checkGrowth(static_cast<int64_t>(end_of_data_d) + size, L"resize");
    if (!moveTo(end_of_data_d, File::SET)) {
      return Error::handle(CLASS_NAME, L"resize", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
    }
    new_position = end_of_data_d;
    new_data = end_of_data_d;
    end_of_data_d += size;
  }
  // The whole new area is blanked first, and then only the old bytes are copied into it. Growing
  // 60 to 100 clears 100 bytes and copies 60, so the last 40 stay blank.
  if (!clearSpace(size) || !copySegment(cur_data_d, new_data, old_size)) {
    return Error::handle(CLASS_NAME, L"resize", Error::ERR_IO, FCLIB_UNIT, __LINE__);
  }
  if (!moveTo(old_position, File::SET)) {
    return Error::handle(CLASS_NAME, L"resize", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
  }
  // Blanks the old label line and the old data in one stretch. In a binary file the position and
  // the data start are the same, so only the data is blanked.
  if (!clearSpace(cur_data_d - old_position + old_size)) {
    return Error::handle(CLASS_NAME, L"resize", Error::ERR_IO, FCLIB_UNIT, __LINE__);
  }
  // The index moves to the new place only after the data has been copied and the old place
  // blanked.
  index_d.setPosition(new_position);
  index_d.setSize(size);
  cur_data_d = new_data;
  if (!moveTo(new_data, File::SET)) {
    return Error::handle(CLASS_NAME, L"resize", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
  }
  return true;
}

// For an object being written in parts. In a binary file it must be the last object before the end
// of data, so growing it only moves the end of data forward. In a text file growing changes
// nothing.
bool Sof::resize(int32_t size) {
  if (!partial_write_d) {
    return Error::handle(CLASS_NAME, L"resize", ERR_NOTPARTIAL, FCLIB_UNIT, __LINE__);
  }
  if (size < 0) {
    debug(L"size went to zero");
    return Error::handle(CLASS_NAME, L"resize", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  int32_t old_size = index_d.getSize();
  if (file_type_d == File::BINARY && static_cast<int64_t>(cur_data_d) + old_size != end_of_data_d) {
    return Error::handle(CLASS_NAME, L"resize", ERR, FCLIB_UNIT, __LINE__);
  }
  if (size == old_size) return true;
  if (size > old_size) {
    if (file_type_d == File::BINARY) {
      checkGrowth(static_cast<int64_t>(cur_data_d) + size, L"resize");
      end_of_data_d += size - old_size;
      index_d.setSize(size);
    }
    return true;
  }
  // Shrinking: the tail beyond the new size is blanked; the position is kept
  // where it was, or brought back to the new end.
  int32_t keep = ftell();
  if (!moveTo(cur_data_d + size, File::SET)) {
    return Error::handle(CLASS_NAME, L"resize", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
  }
  if (!clearSpace(old_size - size)) {
    return Error::handle(CLASS_NAME, L"resize", Error::ERR_IO, FCLIB_UNIT, __LINE__);
  }
  if (keep > cur_data_d + size) keep = cur_data_d + size;
  if (!moveTo(keep, File::SET)) {
    return Error::handle(CLASS_NAME, L"resize", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
  }
  // Only a binary file's recorded size is updated; a text object's size stays as the index has it.
  if (file_type_d == File::BINARY) {
    index_d.setSize(size);
    giveBack(cur_data_d + size, static_cast<int64_t>(cur_data_d) + old_size);
  }
  return true;
}

// Copies front to back in chunks of at most BLOCK_SIZE through copy_buffer_d, seeking to the
// source and then the destination for every chunk. A length of 2.5 blocks takes two full chunks
// and one half chunk. A length of zero only seeks.
bool Sof::copySegment(int32_t source, int32_t destination, int32_t length) {
  if (!moveTo(destination, File::SET)) {
    return Error::handle(CLASS_NAME, L"copySegment", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
  }
  checkGrowth(static_cast<int64_t>(destination) + length, L"copySegment");
  for (int32_t done = 0; done < length;) {
    int32_t chunk = length - done < BLOCK_SIZE ? length - done : BLOCK_SIZE;
    if (!moveTo(source + done, File::SET)) {
      return Error::handle(CLASS_NAME, L"copySegment", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
    }
    if (rawRead(copy_buffer_d.data(), chunk) != chunk) {
      return Error::handle(CLASS_NAME, L"copySegment", Error::ERR_READ, FCLIB_UNIT, __LINE__);
    }
    if (!moveTo(destination + done, File::SET)) {
      return Error::handle(CLASS_NAME, L"copySegment", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
    }
    if (!rawWrite(copy_buffer_d.data(), chunk)) {
      return Error::handle(CLASS_NAME, L"copySegment", Error::ERR_WRITE, FCLIB_UNIT, __LINE__);
    }
    done += chunk;
  }
  return true;
}

// The destination is the current end of the file.
bool Sof::copySegment(int32_t source, int32_t length) {
  if (!moveTo(0, File::END)) {
    return Error::handle(CLASS_NAME, L"copySegment", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
  }
  return copySegment(source, fp_d.tell(), length);
}
