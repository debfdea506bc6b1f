// Sdb: the walk (gotoFirst, getName, gotoNext, iterate) and output names
// (transformName).
#include "Sdb.h"

#include <sys/stat.h>

#include "Console.h"
#include "File.h"

namespace {

// Whether two names are one file: the same text, or the same device and
// inode.
bool sameFile(const String& a, const String& b) {
  if (a.eq(b)) return true;
  struct stat sa;
  if (stat(reinterpret_cast<const char*>(static_cast<unsigned char*>(a)), &sa) != 0) return false;
  struct stat sb;
  if (stat(reinterpret_cast<const char*>(static_cast<unsigned char*>(b)), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

bool Sdb::gotoFirst() {
  queue_d.clear(Integral::RESET);
  if (!closeLists()) fatal(L"gotoFirst", FCLIB_UNIT, __LINE__);
  if (!files_d.gotoFirst()) return false;
  at_first_d = true;
  return true;
}

bool Sdb::getName(Filename& file) {
  if (queue_d.isEmpty()) {
    if (iterate() == 0) return false;
    if (queue_d.isEmpty()) {
      return Error::handle(CLASS_NAME, L"getName", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    }
  }
  return file.assign(*queue_d.peek());
}

bool Sdb::gotoNext() {
  if (queue_d.isEmpty() && iterate() == 0) return false;
  Filename dropped;
  if (queue_d.remove(&dropped) == nullptr) fatal(L"gotoNext", FCLIB_UNIT, __LINE__);
  if (queue_d.isEmpty()) iterate();
  return !queue_d.isEmpty();
}

int32_t Sdb::entryCount(Sof& sof) {
  Long count;
  if (!sof.isBinary() || !count.readData(sof, String(Long::DEF_PARAM), -1, true, false)) return 0;
  return count;
}

bool Sdb::unusable(WSof* sof, const Filename& file, int32_t code, int32_t line) {
  if (sof->isOpen()) sof->close();
  delete sof;
  Console::put(file);
  Error::handle(CLASS_NAME, L"iterate", code, FCLIB_UNIT, line, Error::WARNING);
  return false;
}

bool Sdb::openList(const Filename& file) {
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
  Long pushed;
  pushed.assign(tag);
  return tags_d.push(&pushed);
}

int32_t Sdb::iterate() {
  if (stopped_d) return 0;
  int32_t count = 0;
  while (count < batch_size_d) {
    Filename file;
    bool is_list = false;
    String line;
    bool have = false;

    // The open list files first, innermost on top.
    while (!have && !open_lists_d.isEmpty()) {
      WSof* sof = open_lists_d.peek();
      Long* left = counts_d.peek();
      if (sof->isText()) {
        if (sof->gets(line, MAX_LINE)) {
          have = line.length() > 0;
          continue;
        }
      } else if (*left > 0) {
        Entry entry;
        if (entry.readData(*sof, String::EMPTY, -1, false, false)) {
          file.assign(entry.first());
          is_list = entry.second();
          left->assign(*left - 1);
          have = true;
          continue;
        }
      }
      // The current object is done: on to the next one named "Sdb".
      Long tag;
      if (tags_d.pop(&tag) == nullptr) fatal(L"iterate", FCLIB_UNIT, __LINE__);
      const int32_t index = sof->getSymbolTable().getIndex(CLASS_NAME);
      const int32_t next = sof->next(index, tag);
      if (next == Sof::NO_TAG) {
        if (!closeTop(true)) fatal(L"iterate", FCLIB_UNIT, __LINE__);
        continue;
      }
      if (!sof->find(index, next)) {
        Error::handle(CLASS_NAME, L"iterate", ERR, FCLIB_UNIT, __LINE__, Error::WARNING);
        stopped_d = true;
        return count;
      }
      left->assign(entryCount(*sof));
      tag.assign(next);
      tags_d.push(&tag);
    }

    // Then the next entry of the file list.
    if (!have) {
      if (at_first_d) {
        if (files_d.isEmpty()) return 0;
        at_first_d = false;
      } else {
        if (files_d.isEmpty() || files_d.getCurr() == files_d.getLast()) return count;
        files_d.gotoNext();
        if (files_d.getCurr()->first().length() == 0) fatal(L"iterate", FCLIB_UNIT, __LINE__);
      }
      file.assign(files_d.getCurr()->first());
      is_list = files_d.getCurr()->second();
    } else if (line.length() > 0 && !parse(file, is_list, line)) {
      continue;
    }

    if (is_list) {
      // The list file's names come in the following passes.
      if (!openList(file)) {
        stopped_d = true;
        return count;
      }
      continue;
    }
    queue_d.add(&file);
    count++;
  }
  return count;
}

bool Sdb::transformName(Filename& output, const Filename& input) {
  output.clear(Integral::RESET);
  if (input.eq(File::STREAM_FILE)) return output.assign(input);
  if (!File::exists(input)) return false;
  output.assign(input);
  String ext;
  if (output_directory_d.length() > 0) {
    output.transform(output_directory_d, new_extension_d, dir_preserve_d);
    // Never the input itself.
    if (sameFile(output, input)) output.transformUniquely();
  } else if (input.getExt(ext) && ext.eq(new_extension_d)) {
    output.transformUniquely();
  } else {
    String dir;
    input.getDir(dir);
    output.transform(dir, new_extension_d, 0);
  }
  String dir;
  output.getDir(dir);
  if (dir.length() > 0) return Filename::buildPath(dir);
  return true;
}
