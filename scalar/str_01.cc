// String: debug output.
#include "String.h"

bool String::debug(const wchar_t* message) const { return debugValue(CLASS_NAME, message); }
