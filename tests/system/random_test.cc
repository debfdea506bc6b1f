// Random: the fixed sequences, restarting, the shared congruential source and
// the fatal reports.
#include "Random.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ChildProcess.h"

// Reaches the states that no public member can reach.
struct RandomTestAccess {
  static void setPair(Random& r, int32_t algorithm, int32_t implementation, bool valid) {
    r.algorithm_d = static_cast<Random::ALGORITHM>(algorithm);
    r.implementation_d = static_cast<Random::IMPLEMENTATION>(implementation);
    r.is_valid_d = valid;
  }
};

namespace {

// The first subtractive draws from seed 27, in units of 1e-9.
constexpr int32_t kUniform27[] = {170118296, 909988658, 462866461, 667880018, 276239900, 158098615};
// The first Gaussian values from seed 27 (the first pair is rejected).
constexpr double kGaussian27[] = {2.017607, -0.446276, -0.751829, -0.492041};

void expectUniform27(Random& r) {
  for (int32_t mj : kUniform27) EXPECT_EQ(r.compute(), mj * 1e-9) << mj;
}

void expectGaussian27(Random& r) {
  for (double g : kGaussian27) EXPECT_NEAR(r.compute(), g, 1e-6);
}

Random gaussian(int32_t seed) {
  Random r(seed);
  r.setAlgorithm(Random::GAUSSIAN);
  r.setImplementation(Random::TRANSFORM);
  return r;
}

Random congruential(int32_t seed) {
  Random r(seed);
  r.setImplementation(Random::CONGRUENTIAL);
  return r;
}

// The globals are checked in a child, in the state the process starts with.
TEST(RandomGlobal, StartFromSeed27) {
  ChildResult r = runInChild([] {
    expectUniform27(Random::GLOBAL_UNIFORM);
    expectGaussian27(Random::GLOBAL_GAUSSIAN);
    if (::testing::Test::HasFailure()) _exit(2);
  });
  EXPECT_EQ(r.status, 0) << r.out;
}

TEST(RandomSubtractive, Seed27) {
  Random r(27);
  expectUniform27(r);
}

TEST(RandomGaussian, Seed27) {
  Random r = gaussian(27);
  expectGaussian27(r);
}

// The polar method on the seed-27 subtractive draws: the pair made of draws 1
// and 2 lies outside the unit circle, the pair of draws 3 and 4 is taken, and
// its value from the second draw comes first.
TEST(RandomGaussian, FirstPairRejectedSecondPairTaken) {
  auto coordinate = [](int32_t mj) { return 2.0 * (mj * 1e-9) - 1.0; };
  double x1 = coordinate(kUniform27[0]), y1 = coordinate(kUniform27[1]);
  ASSERT_GT(x1 * x1 + y1 * y1, 1.0);
  double x = coordinate(kUniform27[2]), y = coordinate(kUniform27[3]);
  double r = x * x + y * y;
  ASSERT_LT(r, 1.0);
  double f = std::sqrt(-2.0 * std::log(r) / r);
  Random g = gaussian(27);
  EXPECT_EQ(g.compute(), y * f);
  EXPECT_EQ(g.compute(), x * f);
}

TEST(RandomRestart, SameSeedSameSequence) {
  Random a(1234), b(1234);
  for (int i = 0; i < 200; i++) ASSERT_EQ(a.compute(), b.compute()) << i;
  Random ga = gaussian(-5), gb = gaussian(-5);
  for (int i = 0; i < 200; i++) ASSERT_EQ(ga.compute(), gb.compute()) << i;
}

TEST(RandomRestart, SettingTheSamePairRestarts) {
  Random r(27);
  r.compute();
  r.compute();
  r.setAlgorithm(Random::UNIFORM);
  expectUniform27(r);
  r.setImplementation(Random::SUBTRACTIVE);
  expectUniform27(r);
}

// A new seed returns a generator to its start-up state, a waiting Gaussian
// value included.
TEST(RandomRestart, SetSeedStartsOver) {
  Random u(99);
  u.compute();
  u.setSeed(27);
  expectUniform27(u);

  Random g = gaussian(27);
  EXPECT_NEAR(g.compute(), kGaussian27[0], 1e-6);  // the second value now waits
  g.setSeed(27);
  expectGaussian27(g);

  Random::GLOBAL_UNIFORM.compute();
  Random::GLOBAL_UNIFORM.setSeed(27);
  expectUniform27(Random::GLOBAL_UNIFORM);
  Random::GLOBAL_GAUSSIAN.compute();
  Random::GLOBAL_GAUSSIAN.setSeed(27);
  expectGaussian27(Random::GLOBAL_GAUSSIAN);
}

// Seeds far from the classic range still give draws in [0, 1).
TEST(RandomSubtractive, EverySeedStaysInTheUnitInterval) {
  const int32_t seeds[] = {INT32_MIN, -1985680250, -838196602, -1,       0,
                           161803398, 161803399,   1161803398, INT32_MAX};
  for (int32_t seed : seeds) {
    Random r(seed);
    for (int i = 0; i < 2000; i++) {
      double v = r.compute();
      ASSERT_GE(v, 0.0) << seed << " draw " << i;
      ASSERT_LT(v, 1.0) << seed << " draw " << i;
      // A multiple of 1e-9.
      ASSERT_EQ(std::llround(v * 1e9) * 1e-9, v) << seed;
    }
  }
}

TEST(RandomSubtractive, MeanIsNearOneHalf) {
  Random r(27);
  double sum = 0;
  for (int i = 0; i < 100000; i++) sum += r.compute();
  EXPECT_NEAR(sum / 100000, 0.5, 0.005);
}

// The source: state = state * 1103515245 + 12345 (mod 2^32), bits 16..30 out.
// From 27: state 4025120184 gives 28650, then 1526882193 gives 23298, then
// 877072118 gives 13383.
TEST(RandomCongruential, Seed27) {
  Random r = congruential(27);
  EXPECT_EQ(r.compute(), 28650 * (1.0 / 32767));
  EXPECT_EQ(r.compute(), 23298 * (1.0 / 32767));
  EXPECT_EQ(r.compute(), 13383 * (1.0 / 32767));
}

// All congruential generators draw from one process-wide source, and each
// set-up reseeds it.
TEST(RandomCongruential, OneSharedSource) {
  Random a = congruential(27), b = congruential(27);
  EXPECT_EQ(a.compute(), 28650 * (1.0 / 32767));
  EXPECT_EQ(b.compute(), 28650 * (1.0 / 32767));
  EXPECT_EQ(a.compute(), 23298 * (1.0 / 32767));
  EXPECT_EQ(b.compute(), 13383 * (1.0 / 32767));
}

// A seed whose first state is 0x7FFF0000 draws 32767, that is exactly 1.0.
TEST(RandomCongruential, CanReturnOne) {
  uint32_t a = 1103515245u, inverse = a;  // a * a = 1 (mod 8): a is its own inverse mod 8
  for (int i = 0; i < 5; i++) inverse *= 2u - a * inverse;
  ASSERT_EQ(a * inverse, 1u);
  uint32_t seed = (0x7FFF0000u - 12345u) * inverse;
  Random r = congruential(static_cast<int32_t>(seed));
  EXPECT_EQ(r.compute(), 1.0);

  Random many = congruential(27);
  for (int i = 0; i < 100000; i++) {
    double v = many.compute();
    ASSERT_GE(v, 0.0);
    ASSERT_LE(v, 1.0);
  }
}

TEST(RandomGaussian, MomentsAreStandard) {
  Random g = gaussian(27);
  const int n = 100000;
  double sum = 0, squares = 0;
  for (int i = 0; i < n; i++) {
    double v = g.compute();
    sum += v;
    squares += v * v;
  }
  EXPECT_NEAR(sum / n, 0.0, 0.02);
  EXPECT_NEAR(squares / n, 1.0, 0.02);
}

TEST(RandomFatal, InvalidPairs) {
  struct Case {
    int32_t algorithm, implementation;
    bool valid;
    const char* expected;
  } cases[] = {
      {Random::GAUSSIAN, Random::SUBTRACTIVE, false,
       "rand_04:N: Error in Random::init [52] Invalid argument\n\nExiting.\n"},
      {Random::UNIFORM, Random::TRANSFORM, false,
       "rand_04:N: Error in Random::init [52] Invalid argument\n\nExiting.\n"},
      {2, Random::SUBTRACTIVE, false,
       "rand_04:N: Error in Random::init [52] Invalid argument\n\nExiting.\n"},
      {Random::GAUSSIAN, Random::CONGRUENTIAL, true,
       "rand_04:N: Error in Random::compute [52] Invalid argument\n\nExiting.\n"},
      {Random::UNIFORM, 3, true,
       "rand_04:N: Error in Random::compute [52] Invalid argument\n\nExiting.\n"},
  };
  for (const Case& c : cases) {
    ChildResult r = runInChild([&] {
      Random g(27);
      RandomTestAccess::setPair(g, c.algorithm, c.implementation, c.valid);
      g.compute();
    });
    EXPECT_TRUE(endsFatally(r, c.expected));
  }
  // init called directly reports the same way.
  ChildResult r = runInChild([] {
    Random g(27);
    g.setAlgorithm(Random::GAUSSIAN);
    g.init();
  });
  EXPECT_TRUE(endsFatally(r,
                          "rand_04:N: Error in Random::init [52] Invalid argument\n"
                          "\nExiting.\n"));
}

// Objects made with new live in the class pool: a released slot is the next
// one handed out.
TEST(RandomPool, ReleasedSlotIsReused) {
  Random* first = new Random(27);
  uintptr_t address = reinterpret_cast<uintptr_t>(first);
  delete first;
  Random* second = new Random(27);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(second), address);
  delete second;
}

// The dump of a generator: members at level 1, the state at level 2.
std::string dump(const std::string& message, int32_t seed, int level, int valid,
                 const std::vector<int32_t>& state, int32_t inext, int32_t inextp) {
  const std::string head = "<Random::" + message + "> ";
  std::string text = head + ":\n";
  text += "  " + head + "algorithm_d = 0\n";
  text += "  " + head + "implementation_d = 0\n";
  text += "  " + head + "seed_d = " + std::to_string(seed) + "\n";
  text += "  " + head + "debug_level_d = " + std::to_string(level) + "\n";
  text += "  " + head + "is_valid_d = " + std::to_string(valid) + "\n";
  text += "  " + head + "displaying us_ma_d:\n";
  for (size_t i = 0; i < state.size(); i++) {
    text +=
        "    " + head + "us_ma_d[" + std::to_string(i) + "] = " + std::to_string(state[i]) + "\n";
  }
  text += "  " + head + "us_inext_d = " + std::to_string(inext) + "\n";
  text += "  " + head + "us_inextp_d = " + std::to_string(inextp) + "\n";
  return text;
}

TEST(RandomDebug, DumpOfAFreshGenerator) {
  ChildResult r = runInChild([] { Random(5).debug(L"fresh"); });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, dump("fresh", 5, 0, 0, std::vector<int32_t>(56, 0), 0, 0));
}

// The drawn value in the double format "%.17lg".
std::string outputText(double value) {
  char text[64];
  snprintf(text, sizeof(text), "%.17g", value);
  return text;
}

TEST(RandomDebug, ComputeByLevel) {
  const std::string output = "<Random::Random> output = " + outputText(kUniform27[0] * 1e-9) + "\n";
  const std::string seed = "<Random::Random> seed = 27\n";
  struct Case {
    Integral::DEBUG level;
    std::string expected;
  } cases[] = {
      {Integral::NONE, ""},
      {Integral::BRIEF, output},
      {Integral::DETAILED, seed + output},
  };
  for (const Case& c : cases) {
    ChildResult r = runInChild([&] {
      Random::debug_level_d = c.level;
      Random(27).compute();
    });
    EXPECT_EQ(r.status, 0) << c.level;
    EXPECT_EQ(r.out, c.expected) << c.level;
  }

  // At the top level the dump comes first, after the draw: the first draw
  // replaced entry 1 and moved the indices to 1 and 32.
  ChildResult r = runInChild([] {
    Random::debug_level_d = Integral::ALL;
    Random(27).compute();
  });
  EXPECT_EQ(r.status, 0);
  const std::string head = "<Random::Random> ";
  std::string start = head + ":\n" + "  " + head + "algorithm_d = 0\n" + "  " + head +
                      "implementation_d = 0\n" + "  " + head + "seed_d = 27\n" + "  " + head +
                      "debug_level_d = 3\n" + "  " + head + "is_valid_d = 1\n" + "  " + head +
                      "displaying us_ma_d:\n";
  std::string entry1 = "    " + head + "us_ma_d[1] = 170118296\n";
  std::string end = "  " + head + "us_inext_d = 1\n" + "  " + head + "us_inextp_d = 32\n" + "  " +
                    seed + "  " + output;
  EXPECT_EQ(r.out.compare(0, start.size(), start), 0) << r.out.substr(0, start.size());
  EXPECT_NE(r.out.find(entry1), std::string::npos);
  ASSERT_GE(r.out.size(), end.size());
  EXPECT_EQ(r.out.substr(r.out.size() - end.size()), end);
  size_t lines = 0;
  for (char ch : r.out) lines += ch == '\n';
  EXPECT_EQ(lines, 1u + 5u + 1u + 56u + 2u + 2u);
}

}  // namespace
