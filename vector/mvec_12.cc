// MVectorMethods: the class name shared by the nine instances.
#include "MVector.h"

const SysString& MVectorMethods::name() { return MVector<Long, int32_t>::CLASS_NAME; }
