// String: reading from object files.
#include "String.h"

#include "Sof.h"
#include "SofParser.h"

bool String::read(Sof& sof, int32_t tag, const String& name) {
  return sof.find(sof.getSymbolTable().getIndex(name), tag) &&
         readData(sof, DEF_PARAM, -1, true, false);
}

bool String::readData(Sof& sof, const String& pname, int32_t size, bool param, bool nested) {
  if (sof.isBinary()) {
    // A 32-bit length, then that many characters read as one line.
    int32_t length = 0;
    if (sof.read(&length, sizeof(length), 1) != 1) return false;
    if (length <= 0) return clear(Integral::RESET);
    return sof.gets(*this, length < INT32_MAX ? length + 1 : INT32_MAX);
  }
  SofParser parser;
  parser.setDebug(SysString::debug_level_d);
  SysString value;
  if (!parser.readValue(value, sof, pname, size, param, nested, false)) return false;
  assign(value);
  // A value of exactly ";" is the empty text.
  if (eq(L";")) clear(Integral::RESET);
  return true;
}
