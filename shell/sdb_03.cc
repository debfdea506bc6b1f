// Sdb: reading a whole list object (read, readData) and one list-file line
// (parse).
#include "Sdb.h"
#include "SysChar.h"

bool Sdb::read(Sof& sof, int32_t tag, const String& name) {
  return sof.find(sof.getSymbolTable().getIndex(name), tag) &&
         readData(sof, DEF_PARAM, -1, true, false);
}

bool Sdb::readData(Sof& sof, const String&, int32_t, bool, bool) {
  if (!clear(Integral::RETAIN)) {
    return Error::handle(CLASS_NAME, L"readData", Error::ERR_READ, FCLIB_UNIT, __LINE__,
                         Error::WARNING);
  }
  if (sof.isBinary()) return files_d.readData(sof, String::EMPTY, -1, true, false);
  // One name across lines: a line ending in a backslash continues.
  Filename file;
  bool is_list = false;
  String line;
  while (sof.gets(line, MAX_LINE)) {
    if (!parse(file, is_list, line)) continue;
    append(file, is_list);
    file.clear(Integral::RESET);
  }
  return true;
}

bool Sdb::parse(Filename& file, bool& is_list, const String& line) {
  enum { LEADING, NAME, ESCAPED } state = LEADING;
  is_list = false;
  const wchar_t* text = line.getValue();
  const int32_t length = line.length();
  for (int32_t k = 0; k < length; k++) {
    const wchar_t c = text[k];
    switch (state) {
      case LEADING:
        if (SysChar::isSpace(c)) break;
        if (c == L'#') return false;
        if (c == L'\\') {
          state = ESCAPED;
        } else {
          file.concat(c);
          state = NAME;
        }
        break;
      case NAME:
        // A "#" ends the name as it stands; as the last character it leaves
        // no entry.
        if (c == L'#') return k + 1 < length;
        if (c == L'\\') {
          state = ESCAPED;
        } else {
          file.concat(c);
        }
        break;
      case ESCAPED:
        file.concat(c);
        state = NAME;
        break;
    }
  }
  if (state != NAME) return false;
  if (file.firstStr(LIST_FILE_MARKER) == 0) {
    is_list = true;
    file.deleteRange(0, LIST_FILE_MARKER.length());
    file.trimLeft();
  }
  return true;
}
