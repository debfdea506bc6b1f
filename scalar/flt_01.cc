// Float: debug.
#include "Float.h"

// Prints value_d as one debug line under Float's name.
bool Float::debug(const wchar_t* message) const { return debugAs(CLASS_NAME, message); }
