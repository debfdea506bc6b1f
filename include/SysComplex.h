// SysComplex: a complex number of two parts of one element type.
//
// A plain value pair (real, imaginary) for float, double and 32-bit integer
// parts; SysString reads and writes it as text ("re + imj").
#pragma once

template <typename T>
class SysComplex {
 public:
  constexpr SysComplex(T re = T(), T im = T()) : real_d(re), imag_d(im) {}

  constexpr T real() const { return real_d; }
  constexpr T imag() const { return imag_d; }
  constexpr void real(T value) { real_d = value; }
  constexpr void imag(T value) { imag_d = value; }

  constexpr bool operator==(const SysComplex&) const = default;

  T real_d;
  T imag_d;
};
