// MScalarMethods: the class name of reports and the object look-up.
#include "MScalarMethods.h"
#include "Sof.h"

const SysString& MScalarMethods::name() { return MScalar<int32_t, int32_t>::CLASS_NAME; }

bool MScalarMethods::findObject(Sof& sof, int32_t tag, const SysString& name) {
  return sof.find(sof.getSymbolTable().getIndex(name), tag);
}
