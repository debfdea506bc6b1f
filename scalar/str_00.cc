// String: the shared empty String.
#include "String.h"

#include <new>

String& String::getEmptyString() {
  // Built in place on first use and never destroyed, so that it serves
  // static destructors at exit too; an empty text owns no memory.
  alignas(String) static unsigned char storage[sizeof(String)];
  static String& empty = *::new (storage) String;
  return empty;
}
