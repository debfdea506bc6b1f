// Double: debug.
#include "Double.h"

// Prints value_d as one debug line under Double's name.
bool Double::debug(const wchar_t* message) const { return debugAs(CLASS_NAME, message); }
