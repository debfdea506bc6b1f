// Scalar random values: the scaling of a draw per element type, the bounded
// and Gaussian forms, and the first values of the seed-27 generators.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "Byte.h"
#include "ChildProcess.h"
#include "Double.h"
#include "Float.h"
#include "Llong.h"
#include "Long.h"
#include "MScalarTraits.h"
#include "Random.h"
#include "Short.h"
#include "Ullong.h"
#include "Ulong.h"
#include "Ushort.h"

namespace {

// The first subtractive draws from seed 27 (multiples of 1e-9) and the first
// Gaussian value.
constexpr double kU1 = 170118296 * 1e-9;
constexpr double kU2 = 909988658 * 1e-9;
constexpr double kG1 = 2.017607;

TEST(ScalarRandomScaling, WholeRangeDraws) {
  EXPECT_EQ(MScalarTraits<uint8_t>::fromUniform(0.5), 128);
  EXPECT_EQ(MScalarTraits<uint8_t>::fromUniform(0.999999999), 255);
  EXPECT_EQ(MScalarTraits<uint8_t>::fromUniform(1.0), 0);
  EXPECT_EQ(MScalarTraits<uint16_t>::fromUniform(0.5), 32768);
  EXPECT_EQ(MScalarTraits<uint16_t>::fromUniform(0.99999), 65535);
  EXPECT_EQ(MScalarTraits<uint16_t>::fromUniform(0.999995), 0);
  EXPECT_EQ(MScalarTraits<uint32_t>::fromUniform(0.25), 1073741824u);
  EXPECT_EQ(MScalarTraits<uint32_t>::fromUniform(1.0), 0u);
  EXPECT_EQ(MScalarTraits<uint64_t>::fromUniform(0.5), uint64_t{1} << 63);
  EXPECT_EQ(MScalarTraits<uint64_t>::fromUniform(1.0), 0u);
  EXPECT_EQ(MScalarTraits<int16_t>::fromUniform(0.0), -32768);
  EXPECT_EQ(MScalarTraits<int16_t>::fromUniform(0.25), -16384);
  EXPECT_EQ(MScalarTraits<int16_t>::fromUniform(0.5), 0);
  EXPECT_EQ(MScalarTraits<int16_t>::fromUniform(1.0), -32768);  // 32768 keeps its low bits
  EXPECT_EQ(MScalarTraits<int32_t>::fromUniform(0.75), 1073741824);
  EXPECT_EQ(MScalarTraits<int32_t>::fromUniform(1.0), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(MScalarTraits<int64_t>::fromUniform(0.0), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(MScalarTraits<int64_t>::fromUniform(1.0), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(MScalarTraits<float>::fromUniform(0.1), 0.1f);
  EXPECT_EQ(MScalarTraits<double>::fromUniform(0.123456789), 0.123456789);
}

// Whole-range draws of the 32- and 64-bit types, exact to the last bit: the
// draw (the double itself) times 2^n, less 2^(n-1) for the signed types,
// rounded halves away from zero and kept in the low n bits, worked out in
// exact rational arithmetic. So 0x1p-65 gives the Ullong 0.5 -> 1 and the
// Llong -2^63 + 0.5 -> -2^63; 0x1.8p-65 gives 0.75 -> 1 and -2^63 + 0.75 ->
// -2^63 + 1; (2^52 + 1) * 2^-64 gives the odd Ullong 2^52 + 1.
struct WideDraw {
  double r;
  uint32_t ulong_value;
  int32_t long_value;
  uint64_t ullong_value;
  int64_t llong_value;
};

TEST(ScalarRandomScaling, WholeRangeDrawsOfTheWideTypesAreExact) {
  constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
  constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
  const WideDraw draws[] = {
      {0x1p-65, 0, kMin32, 1, kMin64},
      {0x1.8p-65, 0, kMin32, 1, kMin64 + 1},
      {0x1p-33, 1, kMin32, 2147483648u, -9223372034707292160},
      {0x1.8p-33, 1, kMin32 + 1, 3221225472u, -9223372033633550336},
      {1e-9, 4, -2147483644, 18446744074u, -9223372018408031734},
      {0x1.0000000000001p-12, 1048576, -2146435072, 4503599627370497u, -9218868437227405311},
      {0.0001, 429497, -2147054151, 1844674407370955u, -9221527362447404853},
      {0.170118296, 730652518, -1416831130, 3138128668567567360u, -6085243368287208448},
      {0.2, 858993459, -1288490189, 3689348814741910528u, -5534023222112865280},
      {0.462866461, 1987996312, -159487336, 8538379146370663424u, -684992890484112384},
      {0.4999999999, 2147483648u, 0, 9223372035010101248u, -1844674560},
      {0.5000000001, 2147483648u, 0, 9223372038699450368u, 1844674560},
      {0.909988658, 3908371526u, 1760887878, 16786327884104407040u, 7562955847249631232},
      {0.999999999, 4294967292u, 2147483644, 18446744055262808064u, 9223372018408032256},
      {0x1.fffffffffffffp-1, 0, kMin32, 18446744073709549568u, 9223372036854773760},
  };
  for (const WideDraw& d : draws) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << d.r);
    EXPECT_EQ(MScalarTraits<uint32_t>::fromUniform(d.r), d.ulong_value);
    EXPECT_EQ(MScalarTraits<int32_t>::fromUniform(d.r), d.long_value);
    EXPECT_EQ(MScalarTraits<uint64_t>::fromUniform(d.r), d.ullong_value);
    EXPECT_EQ(MScalarTraits<int64_t>::fromUniform(d.r), d.llong_value);
  }
}

TEST(ScalarRandomScaling, BoundedDraws) {
  EXPECT_EQ(MScalarTraits<int32_t>::fromSpan(0, 10, 0.999), 9);
  EXPECT_EQ(MScalarTraits<int32_t>::fromSpan(0, 10, 0.1), 1);
  EXPECT_EQ(MScalarTraits<int32_t>::fromSpan(0, 10, 0.09), 0);
  EXPECT_EQ(MScalarTraits<int32_t>::fromSpan(5, 5, 0.7), 5);
  EXPECT_EQ(MScalarTraits<int32_t>::fromSpan(-10, -5, 0.5), -8);  // -10 + 2.5 truncated
  const int32_t lmin = std::numeric_limits<int32_t>::min();
  const int32_t lmax = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(MScalarTraits<int32_t>::fromSpan(lmin, lmax, 0.0), lmin);
  EXPECT_EQ(MScalarTraits<int32_t>::fromSpan(lmin, lmax, 0.5), -1);  // lmin + 2147483647
  EXPECT_EQ(MScalarTraits<int32_t>::fromSpan(lmin, lmax, 1.0), lmax);
  const uint64_t umax = std::numeric_limits<uint64_t>::max();
  EXPECT_EQ(MScalarTraits<uint64_t>::fromSpan(0, umax, 1.0), umax);
  EXPECT_EQ(MScalarTraits<uint64_t>::fromSpan(0, umax, 0.5), uint64_t{1} << 63);
  EXPECT_EQ(MScalarTraits<int16_t>::fromSpan(-32768, 32767, 0.999999), 32767 - 1);
  EXPECT_EQ(MScalarTraits<uint8_t>::fromSpan(0, 255, 0.5), 127);
  EXPECT_EQ(MScalarTraits<float>::fromSpan(1.0f, 2.0f, 0.25), 1.25f);
  EXPECT_EQ(MScalarTraits<double>::fromSpan(-1.0, 1.0, 0.75), 0.5);
}

TEST(ScalarRandomScaling, GaussianDraws) {
  bool ok = false;
  EXPECT_EQ(MScalarTraits<uint8_t>::fromGauss(128, 10, 0.5, ok), 133);
  EXPECT_TRUE(ok);
  MScalarTraits<uint8_t>::fromGauss(128, 10, -20, ok);  // -72: drawn again
  EXPECT_FALSE(ok);
  MScalarTraits<uint8_t>::fromGauss(128, 10, 12.9, ok);  // 257: drawn again
  EXPECT_FALSE(ok);
  EXPECT_EQ(MScalarTraits<uint8_t>::fromGauss(128, 128, 1.0, ok), 0);  // 256 keeps its low bits
  EXPECT_TRUE(ok);
  EXPECT_EQ(MScalarTraits<int32_t>::fromGauss(-5, 2, 0.3, ok), -4);
  EXPECT_TRUE(ok);
  EXPECT_EQ(MScalarTraits<int32_t>::fromGauss(0, std::numeric_limits<int32_t>::max(), 3.0, ok),
            std::numeric_limits<int32_t>::max());
  EXPECT_EQ(MScalarTraits<int16_t>::fromGauss(0, 30000, -2.0, ok), -32768);
  EXPECT_EQ(MScalarTraits<double>::fromGauss(1.0, 2.0, 0.25, ok), 1.5);
  EXPECT_EQ(MScalarTraits<float>::fromGauss(1.0f, 2.0f, 0.1, ok), static_cast<float>(1.2));
}

// Each first draw in a fresh process: the global generators start from 27.
// Prints the line of a check that fails in a child process.
#define CHECK(c)                             \
  do {                                       \
    if (!(c)) printf("line %d\n", __LINE__); \
  } while (0)

// Each first draw in a fresh process: the global generators start from 27.
TEST(ScalarRandom, FirstValuesOfTheGlobalGenerators) {
  ChildResult r = runInChild([] {
    Random& u = Random::GLOBAL_UNIFORM;
    Random& g = Random::GLOBAL_GAUSSIAN;
    Byte b;
    CHECK(b.rand(u) == 43);  // 0.170118296 * 256 = 43.55
    CHECK(uint8_t(b) == 43);
    u.setSeed(27);
    CHECK(Ushort().rand(u) == 11149);  // 11148.87
    u.setSeed(27);
    CHECK(Ulong().rand(u) == static_cast<uint32_t>(std::floor(kU1 * 4294967296.0 + 0.5)));
    u.setSeed(27);
    CHECK(Short().rand(u) == -21619);  // -21619.1
    u.setSeed(27);
    CHECK(Long().rand(u) == static_cast<int32_t>(std::ceil((kU1 - 0.5) * 4294967296.0 - 0.5)));
    u.setSeed(27);
    CHECK(Double().rand(u) == kU1);
    u.setSeed(27);
    CHECK(Float().rand(u) == static_cast<float>(kU1));
    u.setSeed(27);
    CHECK(Long().rand(0, 10, u) == 1);  // 1.7
    CHECK(Long().rand(0, 10, u) == 9);  // 9.09
    u.setSeed(27);
    CHECK(Ullong().rand(5, 5, u) == 5);  // one draw all the same
    CHECK(u.compute() == kU2);
    CHECK(Long().grand(1000, 10, g) == 1020);  // 1020.17607
    g.setSeed(27);
    CHECK(Byte().grand(128, 10, g) == 148);
    g.setSeed(27);
    CHECK(std::fabs(Double().grand(0.5, 2.0, g) - (0.5 + 2 * kG1)) < 1e-5);
    // An unsigned Gaussian value near its mean takes a single draw.
    g.setSeed(27);
    Random other(27);
    other.setAlgorithm(Random::GAUSSIAN);
    other.setImplementation(Random::TRANSFORM);
    CHECK(Ulong().grand(1000, 10, g) == 1020);
    other.compute();
    CHECK(g.compute() == other.compute());
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");  // the lines of failed checks
}

// An unsigned Gaussian value draws again while mean + r * deviation lies
// below 0 or above 2^n, then keeps the accepted value truncated to its low n
// bits. A twin generator replays the draws.
template <typename S>
void expectGaussianRedraws(double mean, double deviation, double bound) {
  Random gen(5);
  gen.setAlgorithm(Random::GAUSSIAN);
  gen.setImplementation(Random::TRANSFORM);
  Random twin = gen;
  int32_t rejected = 0;
  for (int i = 0; i < 2000; i++) {
    double v = twin.compute() * deviation + mean;
    for (; v < 0 || v > bound; v = twin.compute() * deviation + mean) rejected++;
    const auto expected = static_cast<decltype(S().grand(0, 0, gen))>(static_cast<uint64_t>(v) %
                                                                      static_cast<uint64_t>(bound));
    S s;
    ASSERT_EQ(s.grand(mean, deviation, gen), expected) << "value " << i;
    ASSERT_EQ(s, expected);
    ASSERT_EQ(gen.compute(), twin.compute()) << "value " << i;  // one draw per try
  }
  EXPECT_GT(rejected, 500);
}

TEST(ScalarRandom, UnsignedGaussianDrawsUntilInRange) {
  expectGaussianRedraws<Byte>(2, 100, 256);           // about half below 0
  expectGaussianRedraws<Ushort>(65500, 1000, 65536);  // about half above 2^16
}

TEST(ScalarRandom, UniformValuesCoverTheirRange) {
  Random gen(11);
  double sum = 0;
  int32_t low = 10, high = -1;
  for (int i = 0; i < 20000; i++) {
    Long l;
    int32_t v = l.rand(0, 10, gen);
    low = std::min(low, v);
    high = std::max(high, v);
    Double d;
    sum += d.rand(gen);
  }
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 9);
  EXPECT_NEAR(sum / 20000, 0.5, 0.02);
}

TEST(ScalarRandom, AnInvertedRangeEndsTheRun) {
  expectFatal([] { Long().rand(10, 5, Random::GLOBAL_UNIFORM); },
              fatalReport("mscl_00", "MScalar", "rand", 52, "Invalid argument"));
}

}  // namespace
