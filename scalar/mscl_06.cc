// MScalarMethods: the class name of reports and the parameter reading shared by the value classes.
#include "MScalarMethods.h"
#include "Sof.h"
#include "SofParser.h"

const SysString& MScalarMethods::name() { return MScalar<int32_t, int32_t>::CLASS_NAME; }

bool MScalarMethods::findObject(Sof& sof, int32_t tag, const SysString& name) {
  return sof.find(sof.getSymbolTable().getIndex(name), tag);
}

MScalarMethods::READ_STEP MScalarMethods::readText(SysString& value, Sof& sof,
                                                   const SysString& pname, int32_t size, bool param,
                                                   bool nested, Integral::DEBUG level,
                                                   bool stop_on_load) {
  SofParser parser;
  parser.setDebug(level);
  const SysString& entry = param ? pname : SofParser::IMPLICIT_PARAM;
  if (!param) parser.setImplicitParam();
  if (nested) parser.setNest();

  int32_t length = size;
  if (size < 0) {
    if (!parser.load(sof, -1) && stop_on_load) return LOAD_FAILED;
    // Loading leaves the parser without a current parameter.
    if (!param) parser.setImplicitParam();
    length = parser.getEntry(sof, entry, 0);
  }
  return parser.read(value, sof, length) ? READ_OK : READ_FAILED;
}
