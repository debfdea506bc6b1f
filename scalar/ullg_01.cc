// Ullong: debug.
#include "Ullong.h"

// Passes this class's CLASS_NAME and the message to debugAs and returns its result.
bool Ullong::debug(const wchar_t* message) const { return debugAs(CLASS_NAME, message); }
