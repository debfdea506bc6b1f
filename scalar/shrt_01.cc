// Short: debug.
#include "Short.h"

// Prints value_d as one debug line under Short's name.
bool Short::debug(const wchar_t* message) const { return debugAs(CLASS_NAME, message); }
