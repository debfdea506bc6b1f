// Long: debug.
#include "Long.h"

// Prints value_d as one debug line under Long's name.
bool Long::debug(const wchar_t* message) const { return debugAs(CLASS_NAME, message); }
