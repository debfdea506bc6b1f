// Boolean: reading from object files.
#include "Boolean.h"
#include "Sof.h"
#include "SofParser.h"

// Finds the object's entry by name index and tag, then reads the whole value under DEF_PARAM.
bool Boolean::read(Sof& sof, int32_t tag, const String& name) {
  return sof.find(sof.getSymbolTable().getIndex(name), tag) &&
         readData(sof, DEF_PARAM, -1, true, false);
}

bool Boolean::readData(Sof& sof, const String& pname, int32_t size, bool param, bool nested) {
  if (sof.isBinary()) {
    unsigned char byte = 0;
    // One byte in binary; any nonzero byte is true.
    if (sof.read(&byte, 1, 1) != 1) return false;
    value_d = byte != 0;
    return true;
  }
  SofParser parser;
  parser.setDebug(debug_level_d);
  SysString value;
  // check_load is false, so a failed load does not stop the read.
  if (!parser.readValue(value, sof, pname, size, param, nested, false)) return false;
  value.trim();
  // Only "true" and "false" change the value.
  value.get(value_d);
  return true;
}
