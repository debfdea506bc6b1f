// Integral: tolerant comparison and the mathematical wrappers.
#include "Integral.h"

#include <cmath>

bool Integral::almostEqual(double x, double y, double percent, double bound) {
  // Comparisons with NaN are false, so a NaN on either side never holds.
  return std::fabs(x - y) < (std::fabs(x) + bound) * (percent * 0.01);
}

double Integral::floor(double value) { return std::floor(value); }

double Integral::sqrt(double value) { return std::sqrt(value); }

double Integral::fraction(double value) {
  double integral_part = 0;
  return std::modf(value, &integral_part);
}
