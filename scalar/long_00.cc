// Long: construction, assignment, name and pooled allocation.
#include "Long.h"

template class MScalarClass<Long, int32_t>;
