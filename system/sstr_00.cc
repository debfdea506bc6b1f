// SysString: the wrappers over the wide-character functions, on byte streams.
#include "SysString.h"

#include <cwchar>

size_t SysString::vakt_wcslen(const wchar_t* text) { return wcslen(text); }

wchar_t* SysString::vakt_wcsstr(const wchar_t* text, const wchar_t* pattern) {
  // The const_cast only restores the non-const pointer type; the match still points into text.
  return const_cast<wchar_t*>(wcsstr(text, pattern));
}

wchar_t* SysString::vakt_wcstok(wchar_t* text, const wchar_t* delimiters, wchar_t** save) {
  // save carries the position between calls; passing a null text continues from it.
  return wcstok(text, delimiters, save);
}

// Streams are byte-oriented: byte b is the character b.
int32_t SysString::vakt_fputwc(int32_t c, FILE* stream) {
  // Characters outside 0..0xFF return -1 and write nothing; success returns the character.
  if (c < 0 || c > 0xFF) return -1;
  return putc(c, stream) == EOF ? -1 : c;
}

int32_t SysString::vakt_fgetwc(FILE* stream) {
  int c = getc(stream);
  return c == EOF ? -1 : c;
}

int32_t SysString::vakt_fputws(const wchar_t* text, FILE* stream) {
  for (; *text != L'\0'; ++text) {
    if (vakt_fputwc(*text, stream) < 0) return -1;
  }
  // Returns 1 on success; on the first failure returns -1, with the earlier characters already
  // written.
  return 1;
}

wchar_t* SysString::vakt_fgetws(wchar_t* buffer, int size, FILE* stream) {
  // At most size - 1 bytes are read, and a newline is kept. Null means nothing was read: with size
  // 4 and input "abcdef", the result is "abc".
  if (size <= 0) return nullptr;
  int n = 0;
  while (n < size - 1) {
    int c = getc(stream);
    if (c == EOF) break;
    buffer[n++] = static_cast<wchar_t>(c);
    if (c == '\n') break;
  }
  if (n == 0) return nullptr;
  buffer[n] = L'\0';
  return buffer;
}
