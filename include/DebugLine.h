// DebugLine: the "member = value" lines of a debug() listing.
//
// A debug() member makes one DebugLine for its class name and message and
// hands it each member in turn; the line and value buffers are kept from one
// member to the next. Values that are not already text are formatted by
// SysString::assign, with its default format unless one is given.
#pragma once

#include "Console.h"
#include "SysString.h"

class DebugLine {
 public:
  DebugLine(const SysString& cname, const wchar_t* message) : cname_d(cname), message_d(message) {}
  // The class name is held by reference: it must outlive this object.
  DebugLine(SysString&& cname, const wchar_t* message) = delete;

  // The line without printing it, for callers that print it their own way.
  SysString& compose(const wchar_t* member) {
    line_d.debugStr(cname_d, message_d, member);
    return line_d;
  }
  SysString& compose(const wchar_t* member, const SysString& value) {
    line_d.debugStr(cname_d, message_d, member, value);
    return line_d;
  }
  template <typename T, typename... Format>
  SysString& compose(const wchar_t* member, T value, Format... format) {
    value_d.assign(value, format...);
    return compose(member, value_d);
  }

  // A heading line: the member text with no value.
  bool put(const wchar_t* member) { return Console::put(compose(member)); }
  bool put(const wchar_t* member, const SysString& value) {
    return Console::put(compose(member, value));
  }
  template <typename T, typename... Format>
  bool put(const wchar_t* member, T value, Format... format) {
    return Console::put(compose(member, value, format...));
  }

 private:
  const SysString& cname_d;
  const wchar_t* message_d;
  SysString line_d;
  SysString value_d;
};
