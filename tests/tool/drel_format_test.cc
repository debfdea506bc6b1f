// drel_util: formatTime against the C library's "%.6f", digit for digit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "drel_util.h"

namespace {

std::string formatted(double value) {
  char out[drel::TIME_BUFFER_SIZE];
  // The returned count must equal strlen, so it excludes the terminating zero.
  const int32_t n = drel::formatTime(value, out);
  EXPECT_EQ(n, static_cast<int32_t>(strlen(out)));
  return out;
}

std::string library(double value) {
  char out[drel::TIME_BUFFER_SIZE];
  // snprintf truncates to the same buffer size, so long values such as 1e300 are expected to be
  // cut at the same length as formatTime's output.
  snprintf(out, sizeof(out), "%.6f", value);
  return out;
}

void expectLibrary(double value) {
  char bits[40];
  // The hexadecimal form gives the exact bits of a failing value, so a failure can be reproduced
  // exactly.
  snprintf(bits, sizeof(bits), "%a", value);
  SCOPED_TRACE(bits);
  EXPECT_EQ(formatted(value), library(value));
}

}  // namespace

TEST(FormatTime, KnownValues) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "0.000000"},
      {-0.0, "-0.000000"},
      {1.5, "1.500000"},
      {118.8, "118.800000"},
      {-1e-9, "-0.000000"},
      {4e-7, "0.000000"},
      {6e-7, "0.000001"},
      // halves of a millionth: to the even neighbour
      {0.0078125, "0.007812"},
      {0.0234375, "0.023438"},
      {-0.0078125, "-0.007812"},
      {0.99999951, "1.000000"},
      {123456789.123456789, "123456789.123457"},
      {std::ldexp(1.0, -1074), "0.000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(formatted(c.value), c.text);
  }
}

TEST(FormatTime, ExactHalvesAndTheirNeighbours) {
  // q / 128 with q odd lies exactly half-way between two millionths.
  for (int q = 1; q < 20000; q += 2) {
    // 128 is 2^7, so odd q over 128 has seven decimals ending in 5. For example, 1/128 =
    // 0.0078125, exactly half-way between 0.007812 and 0.007813.
    const double half = q / 128.0;
    // The neighbours just below and just above each half must round down and up respectively.
    for (double v : {half, -half, std::nextafter(half, 0.0), std::nextafter(half, 1e9)}) {
      expectLibrary(v);
    }
  }
}

TEST(FormatTime, SpecialAndLargeValuesAsTheLibrary) {
  const double inf = std::numeric_limits<double>::infinity();
  for (double v : {inf, -inf, std::nan(""), -std::nan(""), 1e300, -1e308, 9007199254740993.0,
                   18446744073709.551615, 18446744073709.6, 1e13, 4503599627370495.5,
                   std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()}) {
    expectLibrary(v);
  }
}

TEST(FormatTime, RandomValuesAsTheLibrary) {
  // The fixed seed makes failures reproducible.
  std::mt19937_64 gen(17);
  std::uniform_real_distribution<double> times(-1e4, 1e4);
  std::uniform_int_distribution<int> scale(-30, 40);
  for (int i = 0; i < 30000; i++) {
    expectLibrary(times(gen));
    // Scaling by 2^-30 through 2^40 reaches far smaller and larger magnitudes than the uniform
    // range.
    expectLibrary(std::ldexp(times(gen), scale(gen)));
    uint64_t bits = gen();
    double any;
    // memcpy reinterprets the random bits as a double, reaching NaNs, infinities and subnormals.
    memcpy(&any, &bits, sizeof(any));
    expectLibrary(any);
  }
}
