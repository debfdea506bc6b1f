// Llong: debug.
#include "Llong.h"

// Prints value_d as one debug line under Llong's name.
bool Llong::debug(const wchar_t* message) const { return debugAs(CLASS_NAME, message); }
