// MScalar: one value of a numeric element type with the library's common
// object interface.
//
// The template behind Byte, Ushort, Ulong, Ullong, Short, Long, Llong, Float
// and Double, instantiated once per element type in mscl_00 (TSize is always
// TIntegral). Named methods compute from their arguments, store the result and
// return it; operators compute from the value and return without storing;
// compound assignments change the value and return the object. Integer
// arithmetic wraps at the element width; Float and Double keep the remainder
// and bitwise members as stubs that return an argument and store nothing.
// Object-file input and output and the limiters live in MScalarMethods.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "Error.h"
#include "Integral.h"
#include "MScalarTraits.h"
#include "Random.h"
#include "SysComplex.h"
#include "SysString.h"

class Sof;
class MScalarMethods;

template <typename TIntegral, typename TSize>
class MScalar {
 public:
  using Traits = MScalarTraits<TIntegral>;

  static const SysString CLASS_NAME;
  static const SysString DEF_PARAM;
  static constexpr TIntegral DEF_VALUE = 0;
  static inline Integral::DEBUG debug_level_d = Integral::NONE;

  // The String class's general error, reported by get.
  static constexpr int32_t ERR_STRING = 21200;

  // ---- statics ----
  static const SysString& name() { return CLASS_NAME; }
  static bool setDebug(Integral::DEBUG level) {
    debug_level_d = level;
    return true;
  }
  // The self-test of this instance.
  static bool diagnose(Integral::DEBUG level);

  // ---- construction, assignment and clearing ----
  MScalar() : value_d(DEF_VALUE) {}
  MScalar(const MScalar& other) : value_d(other.value_d) {}
  MScalar& operator=(const MScalar& other) = default;
  ~MScalar() = default;

  bool assign(const MScalar& other) {
    value_d = other.value_d;
    return true;
  }
  // The text read as a number; true whatever the conversion made of it.
  bool assign(const SysString& text) {
    text.get(value_d);
    return true;
  }
  // Any number, or a scalar class by value through its conversion. A real
  // value reaches an integer element through the defined conversion.
  template <typename TAType>
      bool assign(TAType arg) requires(!std::is_base_of_v<SysString, TAType> &&
                                       !std::is_base_of_v<MScalar, TAType> &&
                                       std::is_convertible_v<TAType, TIntegral>) ||
      std::is_base_of_v<MScalar, TAType> {
    if constexpr (std::is_floating_point_v<TAType> && Traits::is_integer) {
      value_d = Traits::fromReal(static_cast<double>(arg));
    } else {
      value_d = static_cast<TIntegral>(arg);
    }
    return true;
  }
  bool clear(Integral::CMODE = Integral::RESET) {
    value_d = DEF_VALUE;
    return true;
  }

  // ---- conversion ----
  operator TIntegral() const { return value_d; }
  bool get(SysString& text) const;

  // ---- comparison ----
  bool eq(const MScalar& other) const { return value_d == other.value_d; }
  bool eq(TIntegral x, TIntegral y) const { return x == y; }
  bool eq(TIntegral x) const { return value_d == x; }
  bool ne(TIntegral x) const { return value_d != x; }
  bool lt(TIntegral x) const { return value_d < x; }
  bool le(TIntegral x) const { return value_d <= x; }
  bool gt(TIntegral x) const { return value_d > x; }
  bool ge(TIntegral x) const { return value_d >= x; }
  bool operator==(TIntegral x) const { return eq(x); }
  bool operator!=(TIntegral x) const { return ne(x); }
  bool operator<(TIntegral x) const { return lt(x); }
  bool operator<=(TIntegral x) const { return le(x); }
  bool operator>(TIntegral x) const { return gt(x); }
  bool operator>=(TIntegral x) const { return ge(x); }
  bool almostEqual(TIntegral x) const { return almostEqual(x, DEF_PERCENT, DEF_BOUND); }
  bool almostEqual(TIntegral x, double percent, double bound) const {
    if constexpr (Traits::is_real) {
      return Integral::almostEqual(value_d, x, percent, bound);
    } else {
      return value_d == x;
    }
  }

  // ---- sizes and debug ----
  int32_t memSize() const { return Traits::WIDTH; }
  int32_t sofSize() const { return Traits::WIDTH; }
  bool debug(const wchar_t* message) const { return debugAs(CLASS_NAME, message); }

  // ---- object files (MScalarMethods) ----
  bool read(Sof& sof, int32_t tag, const SysString& name);
  bool write(Sof& sof, int32_t tag, const SysString& name) const;
  bool readData(Sof& sof, const SysString& pname, int32_t size, bool param, bool nested);
  bool writeData(Sof& sof, const SysString& pname) const;

  // ---- arithmetic: store and return ----
  TIntegral add(TIntegral x, TIntegral y) { return value_d = Traits::add(x, y); }
  TIntegral sub(TIntegral x, TIntegral y) { return value_d = Traits::sub(x, y); }
  TIntegral mult(TIntegral x, TIntegral y) { return value_d = Traits::mult(x, y); }
  TIntegral div(TIntegral x, TIntegral y) {
    if (zeroDivisor(y, L"div")) return value_d;
    return value_d = Traits::quotient(x, y);
  }
  TIntegral mod(TIntegral x, TIntegral y) {
    if constexpr (Traits::is_real) {
      return x;
    } else {
      if (zeroDivisor(y, L"mod")) return value_d;
      return value_d = Traits::remainder(x, y);
    }
  }

  // ---- bitwise: store and return (Float and Double: return, store nothing) ----
  TIntegral band(TIntegral x, TIntegral y) { return bits(x, Traits::band(x, y)); }
  TIntegral bor(TIntegral x, TIntegral y) { return bits(x, Traits::bor(x, y)); }
  TIntegral bxor(TIntegral x, TIntegral y) { return bits(x, Traits::bxor(x, y)); }
  TIntegral brs(TIntegral x, TIntegral count) { return bits(x, Traits::brs(x, count)); }
  TIntegral bls(TIntegral x, TIntegral count) { return bits(x, Traits::bls(x, count)); }
  TIntegral bcmpl(TIntegral x) { return bits(x, Traits::bcmpl(x)); }
  TIntegral band(TIntegral x) { return band(value_d, x); }
  TIntegral bor(TIntegral x) { return bor(value_d, x); }
  TIntegral bxor(TIntegral x) { return bxor(value_d, x); }
  TIntegral brs(TIntegral count) { return brs(value_d, count); }
  TIntegral bls(TIntegral count) { return bls(value_d, count); }
  TIntegral bcmpl() { return bcmpl(value_d); }

  // ---- operators: compute, store nothing ----
  TIntegral operator+(TIntegral x) const { return Traits::add(value_d, x); }
  TIntegral operator-(TIntegral x) const { return Traits::sub(value_d, x); }
  TIntegral operator*(TIntegral x) const { return Traits::mult(value_d, x); }
  TIntegral operator/(TIntegral x) const {
    if (zeroDivisor(x, L"operator/")) return value_d;
    return Traits::quotient(value_d, x);
  }
  TIntegral operator%(TIntegral x) const {
    if constexpr (Traits::is_real) {
      return x;
    } else {
      if (zeroDivisor(x, L"operator%")) return value_d;
      return Traits::remainder(value_d, x);
    }
  }

  // ---- increment, decrement and compound assignment ----
  TIntegral operator++() { return value_d = Traits::add(value_d, TIntegral(1)); }
  TIntegral operator--() { return value_d = Traits::sub(value_d, TIntegral(1)); }
  TIntegral operator++(int) {
    TIntegral before = value_d;
    value_d = Traits::add(value_d, TIntegral(1));
    return before;
  }
  TIntegral operator--(int) {
    TIntegral before = value_d;
    value_d = Traits::sub(value_d, TIntegral(1));
    return before;
  }
  MScalar& operator+=(TIntegral x) {
    value_d = Traits::add(value_d, x);
    return *this;
  }
  MScalar& operator-=(TIntegral x) {
    value_d = Traits::sub(value_d, x);
    return *this;
  }
  MScalar& operator*=(TIntegral x) {
    value_d = Traits::mult(value_d, x);
    return *this;
  }
  MScalar& operator/=(TIntegral x) {
    if (!zeroDivisor(x, L"operator/=")) value_d = Traits::quotient(value_d, x);
    return *this;
  }
  MScalar& operator%=(TIntegral x) {
    if constexpr (Traits::is_integer) {
      if (!zeroDivisor(x, L"operator%=")) value_d = Traits::remainder(value_d, x);
    }
    return *this;
  }

 protected:
  friend class MScalarMethods;

  static constexpr double DEF_PERCENT = 0.1;
  static constexpr double DEF_BOUND = 0.01;

  // The debug line "<cname::message> value_d = value" on the console.
  bool debugAs(const SysString& cname, const wchar_t* message) const;

  TIntegral value_d;

 private:
  // A bitwise result: stored on the integer instances; Float and Double
  // return their first argument and store nothing.
  TIntegral bits(TIntegral first, TIntegral result) {
    if constexpr (Traits::is_real) {
      return first;
    } else {
      return value_d = result;
    }
  }
  // Integer division by zero is fatal 52 from the dividing member.
  static bool zeroDivisor(TIntegral y, const wchar_t* method) {
    if constexpr (Traits::is_integer) {
      if (y == 0) [[unlikely]] {
        Error::handle(CLASS_NAME, method, Error::ERR_ARG, __FILE__, __LINE__);
        return true;
      }
    }
    return false;
  }
};

// The names of every instance, one definition each (ordered with the other
// constants of this header).
#define MSCALAR_STATICS(T)                                      \
  template <>                                                   \
  inline const SysString MScalar<T, T>::CLASS_NAME{L"MScalar"}; \
  template <>                                                   \
  inline const SysString MScalar<T, T>::DEF_PARAM {             \
    L"value"                                                    \
  }
MSCALAR_STATICS(uint8_t);
MSCALAR_STATICS(uint16_t);
MSCALAR_STATICS(uint32_t);
MSCALAR_STATICS(uint64_t);
MSCALAR_STATICS(int16_t);
MSCALAR_STATICS(int32_t);
MSCALAR_STATICS(int64_t);
MSCALAR_STATICS(float);
MSCALAR_STATICS(double);
#undef MSCALAR_STATICS

// The nine instances are compiled once, in mscl_00.
#define MSCALAR_EXTERN(T) extern template class MScalar<T, T>
MSCALAR_EXTERN(uint8_t);
MSCALAR_EXTERN(uint16_t);
MSCALAR_EXTERN(uint32_t);
MSCALAR_EXTERN(uint64_t);
MSCALAR_EXTERN(int16_t);
MSCALAR_EXTERN(int32_t);
MSCALAR_EXTERN(int64_t);
MSCALAR_EXTERN(float);
MSCALAR_EXTERN(double);
#undef MSCALAR_EXTERN
