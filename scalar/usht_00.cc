// Ushort: construction, assignment, name and pooled allocation.
#include "Ushort.h"

template class MScalarClass<Ushort, uint16_t>;
