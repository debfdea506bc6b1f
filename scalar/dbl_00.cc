// Double: construction, assignment, name and pooled allocation.
#include "Double.h"

template class MScalarClass<Double, double>;
