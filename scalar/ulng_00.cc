// Ulong: construction, assignment, name and pooled allocation.
#include "Ulong.h"

template class MScalarClass<Ulong, uint32_t>;
