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

  // ---- mathematics: store and return; the argument-free forms use value_d ----
  // Integer instances bring real results back by the present rule (nearest,
  // halves away from zero) or by truncation, both through the defined
  // conversion of MScalarTraits.
  TIntegral pow(TIntegral x, TIntegral y) { return present(std::pow(real(x), real(y))); }
  TIntegral pow(TIntegral y) { return pow(value_d, y); }
  TIntegral exp(TIntegral x) { return present(std::exp(real(x))); }
  TIntegral exp() { return exp(value_d); }
  TIntegral exp2(TIntegral x) { return present(std::exp(real(x) * LN_2)); }
  TIntegral exp2() { return exp2(value_d); }
  TIntegral exp10(TIntegral x) { return present(std::exp(real(x) * LN_10)); }
  TIntegral exp10() { return exp10(value_d); }
  TIntegral log(TIntegral x) { return present(std::log(real(x))); }
  TIntegral log() { return log(value_d); }
  TIntegral log1p(TIntegral x) { return present(std::log(real(x) + 1.0)); }
  TIntegral log1p() { return log1p(value_d); }
  TIntegral log2(TIntegral x) { return present(std::log(real(x)) * LOG2_E); }
  TIntegral log2() { return log2(value_d); }
  TIntegral log10(TIntegral x) { return present(std::log10(real(x))); }
  TIntegral log10() { return log10(value_d); }
  TIntegral sqrt(TIntegral x) { return present(std::sqrt(real(x))); }
  TIntegral sqrt() { return sqrt(value_d); }
  TIntegral square(TIntegral x) { return value_d = Traits::mult(x, x); }
  // Returns the square and leaves value_d as it is.
  TIntegral square() const { return Traits::mult(value_d, value_d); }

  // Integer magnitude, rounding, ceiling and floor are exact (the most
  // negative value is its own magnitude).
  TIntegral abs(TIntegral x) {
    if constexpr (Traits::is_real) {
      return value_d = std::fabs(x);
    } else {
      return value_d = (x < 0 ? Traits::neg(x) : x);
    }
  }
  TIntegral abs() { return abs(value_d); }
  TIntegral round(TIntegral x) {
    if constexpr (Traits::is_real) {
      return truncated(x > 0 ? std::floor(real(x) + 0.5) : std::ceil(real(x) - 0.5));
    } else {
      return value_d = x;
    }
  }
  TIntegral round() { return round(value_d); }
  TIntegral ceil(TIntegral x) {
    if constexpr (Traits::is_real)
      return truncated(std::ceil(real(x)));
    else
      return value_d = x;
  }
  TIntegral ceil() { return ceil(value_d); }
  TIntegral floor(TIntegral x) {
    if constexpr (Traits::is_real)
      return truncated(std::floor(real(x)));
    else
      return value_d = x;
  }
  TIntegral floor() { return floor(value_d); }
  TIntegral rceil(TIntegral x) { return truncated(std::ceil(real(x)) - real(x)); }
  TIntegral rceil() { return rceil(value_d); }
  TIntegral rfloor(TIntegral x) { return truncated(std::floor(real(x)) - real(x)); }
  TIntegral rfloor() { return rfloor(value_d); }
  TIntegral fraction(TIntegral x) {
    if constexpr (Traits::is_real)
      return truncated(Integral::fraction(real(x)));
    else
      return value_d = 0;
  }
  TIntegral fraction() { return fraction(value_d); }

  // Integers: 1 / x in integer division (1, -1 or 0); 0 is fatal 52.
  TIntegral inverse(TIntegral x) {
    if constexpr (Traits::is_real) {
      return value_d = TIntegral(1) / x;
    } else {
      if (x == 0) [[unlikely]] {
        Error::handle(CLASS_NAME, L"inverse", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
        return value_d;
      }
      return value_d = Traits::quotient(TIntegral(1), x);
    }
  }
  TIntegral inverse() { return inverse(value_d); }
  TIntegral factorial(TIntegral x);
  TIntegral factorial() { return factorial(value_d); }

  TIntegral max(TIntegral x, TIntegral y) { return value_d = (y < x ? x : y); }
  TIntegral max(TIntegral x) { return value_d = (value_d > x ? value_d : x); }
  TIntegral min(TIntegral x, TIntegral y) { return value_d = (y < x ? y : x); }
  TIntegral min(TIntegral x) { return value_d = (value_d > x ? x : value_d); }

  // The 16-, 32- and 64-bit unsigned instances return the value unnegated
  // and store nothing; the byte negates modulo 256.
  TIntegral neg(TIntegral x) {
    if constexpr (Traits::NEG_STORES) {
      return value_d = Traits::neg(x);
    } else {
      return x;
    }
  }
  TIntegral neg() { return neg(value_d); }
  // -1 below zero, else 1 (NaN and -0.0 give 1; unsigned values always 1).
  TIntegral sign(TIntegral x) { return value_d = (x < 0 ? TIntegral(-1) : TIntegral(1)); }
  TIntegral sign() { return sign(value_d); }

  TIntegral sin(TIntegral x) { return truncated(std::sin(real(x))); }
  TIntegral sin() { return sin(value_d); }
  TIntegral cos(TIntegral x) { return truncated(std::cos(real(x))); }
  TIntegral cos() { return cos(value_d); }
  TIntegral tan(TIntegral x) { return truncated(std::tan(real(x))); }
  TIntegral tan() { return tan(value_d); }
  TIntegral asin(TIntegral x) { return truncated(std::asin(real(x))); }
  TIntegral asin() { return asin(value_d); }
  TIntegral acos(TIntegral x) { return truncated(std::acos(real(x))); }
  TIntegral acos() { return acos(value_d); }
  TIntegral atan(TIntegral x) { return truncated(std::atan(real(x))); }
  TIntegral atan() { return atan(value_d); }

  // A real value as this element type (present rule); stores nothing.
  TIntegral presentValue(double r) const { return Traits::present(r); }
  template <typename TPart>
  SysComplex<TPart> presentValue(
      const SysComplex<TPart>& value) const requires std::is_same_v<TPart, float> ||
      std::is_same_v<TPart, double> || std::is_same_v<TPart, int32_t> {
    return value;
  }

  // ---- limiters (MScalarMethods); the two-argument forms act on value_d ----
  TIntegral limit(TIntegral min, TIntegral max, TIntegral input);
  TIntegral limit(TIntegral min, TIntegral max) { return limit(min, max, value_d); }
  TIntegral limitMag(TIntegral thresh, TIntegral output, TIntegral input);
  TIntegral limitMag(TIntegral thresh, TIntegral output) {
    return limitMag(thresh, output, value_d);
  }
  TIntegral centerClip(TIntegral min, TIntegral max, TIntegral input);
  TIntegral centerClip(TIntegral min, TIntegral max) { return centerClip(min, max, value_d); }

  // ---- random values: one draw of the generator per value ----
  TIntegral rand(Random& generator);
  // Uniform from min up to max (max itself only when min = max); max below
  // min is fatal 52.
  TIntegral rand(TIntegral min, TIntegral max, Random& generator);
  // Gaussian: mean + r * stddev; the unsigned instances draw again until the
  // value lies in their range.
  TIntegral grand(TIntegral mean, TIntegral stddev, Random& generator);

 protected:
  friend class MScalarMethods;

  static constexpr double LN_2 = 0.6931471805599453;
  static constexpr double LN_10 = 2.302585092994046;
  static constexpr double LOG2_E = 1.4426950408889634;

  static constexpr double DEF_PERCENT = 0.1;
  static constexpr double DEF_BOUND = 0.01;

  // The debug line "<cname::message> value_d = value" on the console.
  bool debugAs(const SysString& cname, const wchar_t* message) const;

  TIntegral value_d;

 private:
  static double real(TIntegral x) { return static_cast<double>(x); }
  TIntegral present(double r) { return value_d = Traits::present(r); }
  TIntegral truncated(double r) { return value_d = Traits::truncate(r); }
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
        Error::handle(CLASS_NAME, method, Error::ERR_ARG, FCLIB_UNIT, __LINE__);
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
