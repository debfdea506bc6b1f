// File: stand-in temporary-file registry.
#include "File.h"

bool File::cleanTemps() { return true; }
