// Sdb: the walk (gotoFirst, getName, gotoNext, iterate) and output names
// (transformName).
#include "Sdb.h"

#include <sys/stat.h>

#include <algorithm>

#include "Console.h"
#include "File.h"

namespace {

// The device and inode of the file a name gives, the name expanded as File
// expands it; {0, 0} when there is none.
std::pair<uint64_t, uint64_t> fileId(const SysString& name) {
  SysString expanded;
  if (!Integral::expandName(expanded, name)) return {0, 0};
  // A name with a character above 0xFF cannot be passed byte for byte to stat, so it gets no id.
  for (const wchar_t* c = expanded.getValue(); *c != L'\0'; c++) {
    if (static_cast<uint32_t>(*c) > 0xFF) return {0, 0};
  }
  struct stat status;
  if (stat(reinterpret_cast<const char*>(static_cast<unsigned char*>(expanded)), &status) != 0) {
    return {0, 0};
  }
  return {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

// Whether two names are one file: the same text, or the same device and
// inode.
bool sameFile(const SysString& a, const SysString& b) {
  if (a.eq(b)) return true;
  const auto id = fileId(a);
  // An inode of 0 counts as no file. Two names that cannot be statted are therefore the same file
  // only when their text is equal.
  return id.second != 0 && id == fileId(b);
}

}  // namespace

// Restarts the walk: empties the queue, closes all open list files and moves the file list to its
// first entry. Returns false when the file list is empty.
bool Sdb::gotoFirst() {
  queue_d.clear(Integral::RESET);
  if (!closeLists()) fatal(L"gotoFirst", FCLIB_UNIT, __LINE__);
  if (!files_d.gotoFirst()) return false;
  at_first_d = true;
  return true;
}

// Returns the name at the head of the queue without removing it, and fills the queue through
// iterate when it is empty.
bool Sdb::getName(Filename& file) {
  if (queue_d.isEmpty()) {
    if (iterate() == 0) return false;
    if (queue_d.isEmpty()) {
      return Error::handle(CLASS_NAME, L"getName", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    }
  }
  return file.assign(*queue_d.peek());
}

// Drops the current name and makes sure the next one is queued. Returns false when the walk has no
// more names. When nothing is queued, the queue is filled first, so the name dropped is the first
// one fetched.
bool Sdb::gotoNext() {
  if (queue_d.isEmpty() && iterate() == 0) return false;
  Filename dropped;
  if (queue_d.remove(&dropped) == nullptr) fatal(L"gotoNext", FCLIB_UNIT, __LINE__);
  if (queue_d.isEmpty()) iterate();
  return !queue_d.isEmpty();
}

// Returns the number of entries in the current object of a binary list, read as a leading Long.
// Text lists give 0, because their lines are read until the end instead.
int32_t Sdb::entryCount(Sof& sof) {
  Long count;
  if (!sof.isBinary() || !count.readData(sof, String(Long::DEF_PARAM), -1, true, false)) return 0;
  return count;
}

// Closes and deletes sof if there is one, prints the file name, warns with code and returns false,
// so callers can return its result directly.
bool Sdb::unusable(WSof* sof, const Filename& file, int32_t code, int32_t line) {
  if (sof != nullptr) {
    if (sof->isOpen()) sof->close();
    delete sof;
  }
  Console::put(file);
  Error::handle(CLASS_NAME, L"iterate", code, FCLIB_UNIT, line, Error::WARNING);
  return false;
}

// Opens a list file and pushes one nesting level: its entry count, its Sof, its file id and the
// tag of its first object under this class's name. closeTop pops these four stacks together. A
// file whose id is known and is already open in the nesting is refused, so such a list cannot
// loop.
bool Sdb::openList(const Filename& file) {
  // Already open in the nesting: the list names itself, or lists name each
  // other in a cycle.
  const FileId id = fileId(file);
  if (id.second != 0 && std::find(open_ids_d.begin(), open_ids_d.end(), id) != open_ids_d.end()) {
    return unusable(nullptr, file, ERR_NOTSDB, __LINE__);
  }
  auto* sof = new WSof;
  if (!sof->open(file, File::READ_ONLY, File::TEXT)) {
    return unusable(sof, file, Sof::ERR_NOTSOF, __LINE__);
  }
  const int32_t tag = sof->first(CLASS_NAME);
  if (tag == Sof::NO_TAG) return unusable(sof, file, ERR_NOTSDB, __LINE__);
  if (!sof->find(sof->getSymbolTable().getIndex(CLASS_NAME), tag)) {
    return unusable(sof, file, ERR, __LINE__);
  }
  Long count;
  count.assign(entryCount(*sof));
  counts_d.push(&count);
  open_lists_d.push(sof);
  open_ids_d.push_back(id);
  Long pushed;
  pushed.assign(tag);
  return tags_d.push(&pushed);
}

// From a text list, gives the next non-empty raw line in line and leaves file empty for iterate to
// parse. From a binary list, reads one entry directly and counts down the object's remaining
// entries. Returns false at the end of the current object.
bool Sdb::readItem(Filename& file, bool& is_list, String& line) {
  WSof* sof = open_lists_d.peek();
  if (sof->isText()) {
    while (sof->gets(line, MAX_LINE)) {
      if (line.length() > 0) return true;
    }
    line.clear(Integral::RESET);
    return false;
  }
  Long* left = counts_d.peek();
  Entry entry;
  if (*left <= 0 || !entry.readData(*sof, String::EMPTY, -1, false, false)) return false;
  file.assign(entry.first());
  is_list = entry.second();
  return left->assign(*left - 1);
}

// Moves to the next object of the top list file. When none is left, the level is closed and true
// is returned, so the walk continues one level up. A failed find warns and returns false, which
// stops the walk.
bool Sdb::nextObject() {
  WSof* sof = open_lists_d.peek();
  Long tag;
  if (tags_d.pop(&tag) == nullptr) fatal(L"iterate", FCLIB_UNIT, __LINE__);
  const int32_t index = sof->getSymbolTable().getIndex(CLASS_NAME);
  const int32_t next = sof->next(index, tag);
  if (next == Sof::NO_TAG) {
    if (!closeTop(true)) fatal(L"iterate", FCLIB_UNIT, __LINE__);
    return true;
  }
  if (!sof->find(index, next)) {
    return Error::handle(CLASS_NAME, L"iterate", ERR, FCLIB_UNIT, __LINE__, Error::WARNING);
  }
  counts_d.peek()->assign(entryCount(*sof));
  tag.assign(next);
  return tags_d.push(&tag);
}

// Reads from the innermost open list, moving through its objects and up the nesting as each runs
// out. Returns false when no list is open or a list failed, and a failure sets stopped_d.
bool Sdb::takeFromLists(Filename& file, bool& is_list, String& line) {
  while (!open_lists_d.isEmpty()) {
    if (readItem(file, is_list, line)) return true;
    if (!nextObject()) {
      stopped_d = true;
      return false;
    }
  }
  return false;
}

// After a restart, the first call takes the current entry that gotoFirst placed at the start, and
// later calls advance. Returns false past the last entry.
bool Sdb::takeEntry(Filename& file, bool& is_list) {
  if (at_first_d) {
    if (files_d.isEmpty()) return false;
    at_first_d = false;
  } else {
    if (files_d.isEmpty() || files_d.getCurr() == files_d.getLast()) return false;
    files_d.gotoNext();
    if (files_d.getCurr()->first().length() == 0) fatal(L"iterate", FCLIB_UNIT, __LINE__);
  }
  file.assign(files_d.getCurr()->first());
  is_list = files_d.getCurr()->second();
  return true;
}

// Queues up to batch_size_d names and returns how many were added. Open list files are read before
// the next entry of the file list, so a list's names take its place in the order. A list entry
// opens its file and adds no name itself. A failed list stops the walk until closeLists runs.
int32_t Sdb::iterate() {
  int32_t count = 0;
  while (count < batch_size_d && !stopped_d) {
    Filename file;
    bool is_list = false;
    String line;
    // Once takeFromLists has set stopped_d, takeEntry is skipped, so a failed list ends the batch
    // instead of moving on to later entries.
    if (!takeFromLists(file, is_list, line) && (stopped_d || !takeEntry(file, is_list))) break;
    // An item without a name is a line, and a line that names nothing
    // (blank, a comment, a bare list marker) yields nothing.
    if (file.length() == 0 && (!parse(file, is_list, line) || file.length() == 0)) continue;
    if (is_list) {
      // The list file's names come in the following passes.
      if (!openList(file)) stopped_d = true;
      continue;
    }
    queue_d.add(&file);
    count++;
  }
  return count;
}

// Makes the output name for input. A stream name passes through unchanged, and a missing input
// gives false. With an output directory, the name moves there with the new extension and the
// preserved levels. Without one, an input that already has the new extension gets a numbered
// unique name, and any other input takes the new extension in its own directory: "d/f.txt" with
// extension "out" gives "d/f.out".
bool Sdb::transformName(Filename& output, const Filename& input) {
  output.clear(Integral::RESET);
  if (input.eq(File::STREAM_FILE)) return output.assign(input);
  if (!File::exists(input)) return false;
  output.assign(input);
  String ext;
  if (output_directory_d.length() > 0) {
    output.transform(output_directory_d, new_extension_d, dir_preserve_d);
  } else if (input.getExt(ext) && ext.eq(new_extension_d)) {
    output.transformUniquely();
  } else {
    String dir;
    input.getDir(dir);
    output.transform(dir, new_extension_d, 0);
  }
  // Never the input itself, however the name came about.
  if (sameFile(output, input)) output.transformUniquely();
  String dir;
  output.getDir(dir);
  // Creating the output's directory decides the result; a name without a directory needs nothing.
  if (dir.length() > 0) return Filename::buildPath(dir);
  return true;
}
