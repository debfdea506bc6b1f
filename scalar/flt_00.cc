// Float: construction, assignment, name and pooled allocation.
#include "Float.h"

template class MScalarClass<Float, float>;
