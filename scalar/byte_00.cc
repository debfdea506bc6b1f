// Byte: construction, assignment, name and pooled allocation.
#include "Byte.h"

template class MScalarClass<Byte, uint8_t>;
