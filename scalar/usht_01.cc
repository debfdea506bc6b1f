// Ushort: debug.
#include "Ushort.h"

// Passes this class's CLASS_NAME and the message to debugAs and returns its result.
bool Ushort::debug(const wchar_t* message) const { return debugAs(CLASS_NAME, message); }
