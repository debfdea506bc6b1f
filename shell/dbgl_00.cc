// DebugLevel: the level of a level name.
#include "DebugLevel.h"

bool DebugLevel::assign(const SysString& level_name) {
  int32_t index = LEVEL_MAP.getIndex(level_name);
  level_d = static_cast<Integral::DEBUG>(index);
  return index >= 0;
}
