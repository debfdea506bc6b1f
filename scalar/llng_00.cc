// Llong: construction, assignment, name and pooled allocation.
#include "Llong.h"

template class MScalarClass<Llong, int64_t>;
