// Ullong: construction, assignment, name and pooled allocation.
#include "Ullong.h"

template class MScalarClass<Ullong, uint64_t>;
