// MScalarTraits: what differs between the nine numeric element types, and the
// element arithmetic with defined results that the scalars and vectors share.
//
// Integer results wrap at the element width: they are computed in the unsigned
// type of 32 bits (8-, 16- and 32-bit types) or 64 bits and converted back.
// Shift counts are taken modulo 32 or 64. Real values become integers only
// through fromReal (NaN gives 0, out-of-range values saturate), truncate
// (toward zero) and present (to nearest, halves away from zero), so no
// conversion is ever undefined.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "SysString.h"

template <typename T>
struct MScalarTraits {
  static_assert(SysString::is_number_v<T>, "one of the nine numeric element types");

  static constexpr bool is_real = std::is_floating_point_v<T>;
  static constexpr bool is_integer = !is_real;
  static constexpr bool is_signed = std::is_signed_v<T>;
  static constexpr bool is_unsigned = is_integer && !is_signed;
  // Bytes of a value in memory and in binary object files.
  static constexpr int32_t WIDTH = static_cast<int32_t>(sizeof(T));
  static constexpr int BITS = static_cast<int>(sizeof(T)) * 8;
  // The unsigned type the integer arithmetic runs in, and the shift mask.
  using Calc = std::conditional_t<(sizeof(T) > 4), uint64_t, uint32_t>;
  static constexpr int SHIFT_MASK = sizeof(T) > 4 ? 63 : 31;
  // `neg` of the 16-, 32- and 64-bit unsigned types returns its argument and
  // stores nothing; the byte negates modulo 256.
  static constexpr bool NEG_STORES = !is_unsigned || sizeof(T) == 1;

  // The text format of get, debug and text object files.
  static constexpr const wchar_t* FORMAT = std::is_same_v<T, float>      ? SysString::DEF_FMT_FLOAT
                                           : std::is_same_v<T, double>   ? SysString::DEF_FMT_DOUBLE
                                           : std::is_same_v<T, uint64_t> ? SysString::DEF_FMT_ULLONG
                                           : std::is_same_v<T, int64_t>  ? SysString::DEF_FMT_LLONG
                                           : is_unsigned                 ? SysString::DEF_FMT_ULONG
                                                                         : SysString::DEF_FMT_LONG;

  static constexpr T MIN = std::numeric_limits<T>::lowest();
  static constexpr T MAX = std::numeric_limits<T>::max();

  // ---- defined integer arithmetic ----
  static constexpr T wrap(Calc v) { return static_cast<T>(v); }
  static constexpr Calc calc(T v) { return static_cast<Calc>(v); }

  static constexpr T add(T x, T y) {
    if constexpr (is_real)
      return x + y;
    else
      return wrap(calc(x) + calc(y));
  }
  static constexpr T sub(T x, T y) {
    if constexpr (is_real)
      return x - y;
    else
      return wrap(calc(x) - calc(y));
  }
  static constexpr T mult(T x, T y) {
    if constexpr (is_real)
      return x * y;
    else
      return wrap(calc(x) * calc(y));
  }
  static constexpr T neg(T x) {
    if constexpr (is_real)
      return -x;
    else
      return wrap(Calc(0) - calc(x));
  }
  // Quotient and remainder of a non-zero divisor; the most negative value
  // divided by -1 gives itself, remainder 0. The narrow types divide in 32
  // bits and keep the low bits, which gives the same.
  static constexpr T quotient(T x, T y) {
    if constexpr (is_real) {
      return x / y;
    } else {
      if (is_signed && y == T(-1)) return neg(x);
      return static_cast<T>(x / y);
    }
  }
  static constexpr T remainder(T x, T y) {
    if (is_signed && y == T(-1)) return T(0);
    return static_cast<T>(x % y);
  }
  static constexpr T band(T x, T y) { return wrap(calc(x) & calc(y)); }
  static constexpr T bor(T x, T y) { return wrap(calc(x) | calc(y)); }
  static constexpr T bxor(T x, T y) { return wrap(calc(x) ^ calc(y)); }
  static constexpr T bcmpl(T x) { return wrap(~calc(x)); }
  static constexpr int shiftCount(T count) { return static_cast<int>(calc(count) & SHIFT_MASK); }
  static constexpr T bls(T x, T count) { return wrap(calc(x) << shiftCount(count)); }
  // Logical on the unsigned types, arithmetic (the sign copied in) on the
  // signed ones, after widening the narrow types to 32 bits.
  static constexpr T brs(T x, T count) {
    if constexpr (is_signed) {
      using Wide = std::conditional_t<(sizeof(T) > 4), int64_t, int32_t>;
      return static_cast<T>(static_cast<Wide>(x) >> shiftCount(count));
    } else {
      return wrap(calc(x) >> shiftCount(count));
    }
  }

  // ---- real to element conversions ----
  // The real value converted: NaN gives 0, values beyond the range give its
  // nearer end, others are truncated toward zero. Real types round to their
  // own precision.
  static T fromReal(double r) {
    if constexpr (is_real) {
      return static_cast<T>(r);
    } else {
      if (std::isnan(r)) return T(0);
      // 2^BITS (unsigned) or 2^(BITS-1) (signed): the first value past MAX.
      constexpr double limit =
          is_signed ? -static_cast<double>(MIN) : 2.0 * static_cast<double>(Calc(1) << (BITS - 1));
      if (r >= limit) return MAX;
      if (is_signed ? r < static_cast<double>(MIN) : r <= -1.0) return MIN;
      return static_cast<T>(r);
    }
  }
  static T truncate(double r) { return fromReal(r); }
  // To the nearest integer, halves away from zero (r + 0.5 or r - 0.5,
  // truncated toward zero).
  static T present(double r) {
    if constexpr (is_real) {
      return static_cast<T>(r);
    } else {
      return fromReal(r >= 0 ? r + 0.5 : r - 0.5);
    }
  }
  // ---- random values from a draw r ----
  // A uniform draw r (0 up to 1) over the whole range: the byte takes r * 256
  // truncated, the other unsigned types r * 2^BITS and the signed ones
  // (r - 0.5) * 2^BITS, rounded halves away from zero; a value that reaches
  // the end of the range keeps its low bits. Reals take r itself. Exact for
  // every draw: r * 2^BITS is exact, and the middle is taken off as an integer.
  static T fromUniform(double r) {
    if constexpr (is_real) {
      return static_cast<T>(r);
    } else {
      constexpr double span = 2.0 * static_cast<double>(Calc(1) << (BITS - 1));
      const double scaled = r * span;
      if constexpr (sizeof(T) == 1) return lowBits(std::trunc(scaled));
      double whole = std::round(scaled);
      // A signed value below the middle is negative: its half goes down.
      if (is_signed && scaled >= 0 && scaled < span / 2 && whole - scaled == 0.5) whole -= 1;
      return is_signed ? add(lowBits(whole), MIN) : lowBits(whole);
    }
  }
  // min + r * (max - min): the span is formed unsigned at the element width,
  // so every range of the type fits; integers truncate the product, Float
  // rounds it to single precision before adding min.
  static T fromSpan(T min, T max, double r) {
    if constexpr (is_real) {
      return static_cast<T>(min + static_cast<T>(r * static_cast<double>(max - min)));
    } else {
      using U = std::make_unsigned_t<T>;
      const U span = static_cast<U>(static_cast<U>(max) - static_cast<U>(min));
      const U product = MScalarTraits<U>::fromReal(r * static_cast<double>(span));
      return wrap(calc(min) + static_cast<Calc>(product));
    }
  }
  // r * stddev + mean: truncated and saturated on the signed types, rounded
  // on the reals. The unsigned types accept only values from 0 to 2^BITS
  // (`accepted` false asks for another draw) and keep the low bits.
  static T fromGauss(T mean, T stddev, double r, bool& accepted) {
    const double v = r * static_cast<double>(stddev) + static_cast<double>(mean);
    accepted = true;
    if constexpr (is_unsigned) {
      constexpr double bound = 2.0 * static_cast<double>(Calc(1) << (BITS - 1));
      accepted = v >= 0 && v <= bound;
      return accepted ? lowBits(v) : T(0);
    } else {
      return fromReal(v);
    }
  }

  // An integral real value reduced modulo 2^BITS (its low BITS bits), as
  // random values that round up to the end of the range are kept.
  static T lowBits(double r) {
    if constexpr (is_real) {
      return static_cast<T>(r);
    } else {
      if (!std::isfinite(r)) return T(0);
      constexpr double span = 2.0 * static_cast<double>(Calc(1) << (BITS - 1));
      // fmod is exact, and so is the magnitude below 2^BITS as an integer.
      const double m = std::fmod(std::trunc(r), span);
      const Calc magnitude = static_cast<Calc>(std::fabs(m));
      return wrap(m < 0 ? Calc(0) - magnitude : magnitude);
    }
  }
};
