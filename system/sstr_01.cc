// SysString: debug text.
#include "SysString.h"

#include <cstdio>

#include "Console.h"

bool SysString::debugStrPrefix(const SysString& cname, const wchar_t* message) {
  // Any previous contents are dropped, and 128 characters are reserved for the usual line.
  clear(Integral::RESET);
  setCapacity(128);
  concat(DBGS_FORMAT_0);
  concat(cname);
  concat(DBGS_FORMAT_1);
  concat(message);
  return concat(DBGS_FORMAT_2);
}

bool SysString::debugStr(const SysString& cname, const wchar_t* message, const wchar_t* member) {
  debugStrPrefix(cname, message);
  // The member name follows the class and message prefix.
  return concat(member);
}

bool SysString::debugStr(const SysString& cname, const wchar_t* message, const wchar_t* member,
                         const SysString& value) {
  debugStr(cname, message, member);
  // DBGS_FORMAT_3 separates the member name from its value.
  concat(DBGS_FORMAT_3);
  return concat(value);
}

bool SysString::debugValue(const SysString& cname, const wchar_t* message) const {
  // value_d = (capacity >= length) "text"
  SysString value(DBG_FORMAT_0);
  // The buffer is sized to the text plus 50 characters for the two numbers and the format pieces.
  value.setCapacity(length() + 50);
  value.concat(capacity_d);
  value.concat(DBG_FORMAT_1);
  value.concat(length());
  value.concat(DBG_FORMAT_2);
  value.concat(*this);
  value.concat(DBG_FORMAT_3);
  SysString line;
  // The built value becomes the value_d field of one standard debug line.
  line.debugStr(cname, message, L"value_d", value);
  return Console::put(line);
}
