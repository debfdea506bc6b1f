// Sdb: the file list and the settings (eq, clear, append); closing the open
// list files.
#include "Sdb.h"

// Compares the settings and the file list. The walk position, the queue and the open lists are not
// compared.
bool Sdb::eq(const Sdb& other) const {
  return new_extension_d.eq(other.new_extension_d) &&
         output_directory_d.eq(other.output_directory_d) &&
         dir_preserve_d.eq(other.dir_preserve_d) && batch_size_d == other.batch_size_d &&
         files_d.eq(other.files_d);
}

// Closes the open list files and restarts at the first entry in every mode. RETAIN empties the
// queue and file list but keeps the settings. Any other mode also resets the output directory, the
// preserve level and the extension.
bool Sdb::clear(Integral::CMODE cmode) {
  // A closing failure is reported through fatal, and clearing goes on.
  if (!closeLists()) fatal(L"clear", FCLIB_UNIT, __LINE__);
  at_first_d = true;
  if (cmode == Integral::RETAIN) {
    queue_d.clear(Integral::RESET);
    files_d.clear(Integral::RESET);
    return true;
  }
  // Both lists own their items, which RELEASE deletes as FREE does; a mode
  // outside the four leaves them.
  if (cmode == Integral::RESET) {
    queue_d.clear(Integral::RESET);
    files_d.clear(Integral::RESET);
  } else if (cmode == Integral::RELEASE || cmode == Integral::FREE) {
    queue_d.clear(Integral::RELEASE);
    files_d.clear(Integral::RELEASE);
  }
  output_directory_d.clear(cmode);
  dir_preserve_d.assign(0);
  new_extension_d.assign(Filename::DEF_EXTENSION);
  return true;
}

// Stores the name with its list flag at the end of the file list.
bool Sdb::append(const Filename& file, bool is_list) {
  Entry entry;
  entry.first().assign(file);
  entry.second().assign(is_list);
  return files_d.insertLast(&entry);
}

bool Sdb::append(const String& file, bool is_list) {
  Filename name;
  name.assign(file);
  return append(name, is_list);
}

bool Sdb::append(const wchar_t* file, bool is_list) { return append(String(file), is_list); }

// Pops one level of the nesting: its tag (unless the caller already popped it), its open list
// file, its id and its remaining-entry count. The file is closed and deleted. Returns false if the
// tag or count stack was already empty.
bool Sdb::closeTop(bool tag_popped) {
  Long value;
  bool found = tag_popped || tags_d.pop(&value) != nullptr;
  WSof* sof = open_lists_d.pop(nullptr);
  if (!open_ids_d.empty()) open_ids_d.pop_back();
  if (sof != nullptr) {
    if (sof->isOpen()) sof->close();
    delete sof;
  }
  return counts_d.pop(&value) != nullptr && found;
}

bool Sdb::closeLists() {
  bool consistent = true;
  while (!open_lists_d.isEmpty()) consistent = closeTop(false) && consistent;
  // Clears any stop left by a failed list, so a new walk can proceed.
  stopped_d = false;
  return consistent;
}
