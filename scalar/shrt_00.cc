// Short: construction, assignment, name and pooled allocation.
#include "Short.h"

template class MScalarClass<Short, int16_t>;
