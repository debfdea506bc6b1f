// Integral: name expansion.
#include "Integral.h"

#include <unistd.h>

#include <cstring>

#include "SysString.h"

namespace {

// The longest name of a set environment variable with which the text
// begins: its length (0 when none) and its value. The first of equal names
// wins, as in a look-up by name.
int32_t longestVariable(const wchar_t* text, SysString& value) {
  size_t best = 0;
  const char* best_value = nullptr;
  for (char** env = environ; *env != nullptr; env++) {
    const char* entry = *env;
    const char* equals = strchr(entry, '=');
    if (equals == nullptr) continue;
    size_t n = static_cast<size_t>(equals - entry);
    if (n <= best) continue;
    size_t i = 0;
    while (i < n && text[i] == static_cast<unsigned char>(entry[i])) i++;
    if (i == n) {
      best = n;
      best_value = equals + 1;
    }
  }
  if (best > 0) {
    value.assign(reinterpret_cast<const unsigned char*>(best_value), SysString::DEF_DECODE_MAX,
                 SysChar::ASCII);
  }
  return static_cast<int32_t>(best);
}

// Replaces count characters at pos by the value.
void substitute(SysString& text, int32_t pos, int32_t count, const SysString& value) {
  text.deleteRange(pos, count);
  text.insert(value, pos);
}

// One expansion of the text in place; may_retry allows the re-expansion of
// what the "//" rule leaves when something could not be expanded.
bool expand(SysString& text, bool may_retry) {
  text.trim();
  bool outcome = true;
  int32_t substitutions = 0;
  // A value that names itself again would expand without end.
  auto bounded = [&] {
    return ++substitutions <= Integral::MAX_EXPANSIONS &&
           text.length() <= Integral::MAX_EXPANDED_LENGTH;
  };
  if (text.length() > Integral::MAX_EXPANDED_LENGTH) return false;

  SysString value;
  SysString user;
  // "~" alone is $HOME (nothing when unset); "~user" the user's login
  // directory. Inserted values lie ahead of the search and expand in turn.
  for (int32_t pos = text.firstChr(Integral::DIR_HOME); pos >= 0;
       pos = text.firstChr(Integral::DIR_HOME, pos + 1)) {
    int32_t end = text.firstChr(Integral::DIR_DELIM, pos + 1);
    if (end < 0) end = text.length();
    if (end == pos + 1) {
      Integral::getEnv(value, Integral::ENV_HOME);
    } else {
      text.substr(user, pos + 1, end - pos - 1);
      if (!Integral::getLoginDir(value, user)) {
        outcome = false;
        continue;
      }
    }
    substitute(text, pos, end - pos, value);
    if (!bounded()) return false;
  }

  // "$NAME" with the longest set name; "\$" is a plain "$".
  for (int32_t pos = text.firstChr(Integral::ENV_MARKER); pos >= 0;
       pos = text.firstChr(Integral::ENV_MARKER, pos + 1)) {
    if (pos > 0 && text.getValue()[pos - 1] == L'\\') {
      text.deleteRange(pos - 1, 1);
      pos--;
      continue;
    }
    int32_t n = longestVariable(text.getValue() + pos + 1, value);
    if (n == 0) {
      outcome = false;
      continue;
    }
    substitute(text, pos, n + 1, value);
    if (!bounded()) return false;
  }

  // Only what follows the last "//" counts, from its second "/" on.
  int32_t last = text.lastStr(L"//");
  if (last >= 0) {
    SysString rest;
    text.substr(rest, last + 1, -1);
    text.swap(rest);
    if (!outcome && may_retry) {
      SysString again(text);
      outcome = expand(again, false);
    }
  }
  return outcome;
}

}  // namespace

bool Integral::expandName(SysString& result, const SysString& name) {
  SysString text(name);
  bool outcome = expand(text, true);
  result.swap(text);
  return outcome;
}
