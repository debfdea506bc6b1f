// Pair: two values joined into one container item.
//
// The shell's file list holds Pair<Filename, Boolean>: a file name and
// whether that file is a list file naming further files. Pairs are read from
// object files, as the elements of that list, and never written. In a text
// object file a pair is a value of exactly two elements (the name text and
// the flag text); in a binary one it is the binary form of the first member
// followed at once by that of the second.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DstrBase.h"
#include "Error.h"
#include "Integral.h"
#include "Sof.h"
#include "SofParser.h"
#include "String.h"

template <typename T1, typename T2>
class Pair {
 public:
  static constexpr const wchar_t* CLASS_NAME = L"Pair";

  static constinit inline DstrBase::Pool<Pair> mgr_d{};

  Pair() = default;
  Pair(const Pair& other) { assign(other); }
  Pair& operator=(const Pair& other) {
    assign(other);
    return *this;
  }
  ~Pair() = default;

  static const auto& name() { return DstrBase::instanceName<Pair, T1, T2>(); }
  static void* operator new(size_t size) { return mgr_d.get(size); }
  static void operator delete(void* ptr) { mgr_d.release(ptr); }

  T1& first() { return first_d; }
  const T1& first() const { return first_d; }
  T2& second() { return second_d; }
  const T2& second() const { return second_d; }

  bool assign(const Pair& other) {
    if (!first_d.assign(other.first_d)) return false;
    return second_d.assign(other.second_d);
  }
  bool clear(Integral::CMODE cmode) {
    if (!first_d.clear(cmode)) return false;
    return second_d.clear(cmode);
  }
  bool eq(const Pair& other) const {
    return same(first_d, other.first_d) && same(second_d, other.second_d);
  }

  // Loads both members from where the object file stands: a text value must
  // have exactly two elements, each read as one nested entry. A failure is
  // warning 7 and keeps what was read before it.
  bool readData(Sof& sof, const String& pname, int32_t size, bool param, bool nested) {
    SofParser parser;
    String pn;
    if (param) {
      pn.assign(pname);
    } else {
      parser.setImplicitParam();
      pn.assign(SofParser::IMPLICIT_PARAM);
    }
    if (nested) parser.setNest();
    if (!parser.load(sof, size)) return readFailed(__LINE__);
    if (!sof.isBinary()) {
      // One index node for the whole value, one per element.
      const int32_t index = parser.table_d.getIndex(pn);
      if (index < 0 || parser.index_d.getCount(parser.index_d.getRoot(), index) != 3) {
        return readFailed(__LINE__);
      }
    }
    if (!first_d.readData(sof, pn, parser.getEntry(sof, pn, 0, 1), false, true)) {
      return readFailed(__LINE__);
    }
    if (!second_d.readData(sof, pn, parser.getEntry(sof, pn, 1, 1), false, true)) {
      return readFailed(__LINE__);
    }
    return true;
  }

 private:
  T1 first_d;
  T2 second_d;

  // A member's eq, or its value's equality for a class without one (Boolean).
  template <typename U>
  static bool same(const U& a, const U& b) {
    if constexpr (requires { a.eq(b); }) {
      return a.eq(b);
    } else {
      return a == b;
    }
  }
  static bool readFailed(int32_t line) {
    return Error::handle(name(), L"readData", Error::ERR_READ, FCLIB_UNIT, line, Error::WARNING);
  }
};
