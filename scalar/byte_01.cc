// Byte: debug.
#include "Byte.h"

// Prints value_d as one debug line under Byte's name.
bool Byte::debug(const wchar_t* message) const { return debugAs(CLASS_NAME, message); }
