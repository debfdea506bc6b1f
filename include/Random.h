// Random: pseudo-random doubles, uniform in the unit interval or Gaussian.
//
// Uniform draws come from the subtractive method (lags 55 and 24, a multiple
// of 1e-9 in [0, 1)) or from a congruential method over our own process-wide
// 15-bit source (0 to 32767, scaled by 1/32767, so 1.0 is possible). Gaussian
// draws use the polar method on the generator's own subtractive state and
// hand out the two values of each accepted pair in turn. A generator sets
// itself up from its seed on the first draw after construction, a change of
// method or a new seed, so every sequence is fixed by the seed. The two
// process-wide generators GLOBAL_UNIFORM and GLOBAL_GAUSSIAN start from 27.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Integral.h"
#include "MemoryManager.h"
#include "SysString.h"

class Random {
 public:
  enum ALGORITHM : int32_t { UNIFORM = 0, GAUSSIAN };
  enum IMPLEMENTATION : int32_t { SUBTRACTIVE = 0, CONGRUENTIAL, TRANSFORM };

  static const SysString CLASS_NAME;
  static Random GLOBAL_UNIFORM;
  static Random GLOBAL_GAUSSIAN;
  static inline Integral::DEBUG debug_level_d = Integral::NONE;
  static MemoryManager mgr_d;

  static constexpr int32_t ERR = 1900;
  static constexpr int32_t DEF_SEED = 27;
  // The subtractive method's modulus and its state size.
  static constexpr int32_t US_M = 1000000000;
  static constexpr int32_t US_SIZE = 56;
  // The largest value of the 15-bit congruential source.
  static constexpr int32_t RAND15_MAX = 32767;

  constexpr explicit Random(int32_t seed) : seed_d(seed) {}

  // Objects made with new take one slot of the class pool.
  static void* operator new(size_t size) { return mgr_d.getObject(size, CLASS_NAME); }
  static void operator delete(void* ptr) { mgr_d.release(ptr); }

  bool setAlgorithm(ALGORITHM algorithm) {
    algorithm_d = algorithm;
    is_valid_d = false;
    return true;
  }
  bool setImplementation(IMPLEMENTATION implementation) {
    implementation_d = implementation;
    is_valid_d = false;
    return true;
  }
  // A new seed: the next draw sets the generator up again from it, so it
  // starts over exactly as a generator built with that seed.
  bool setSeed(int32_t seed) {
    seed_d = seed;
    is_valid_d = false;
    return true;
  }

  double compute();

  bool init();
  bool initUniformSubtractive();
  bool initUniformCongruential();
  bool initGaussianTransform();

  double computeUniformSubtractive();
  double computeUniformCongruential();
  double computeGaussianTransform();

  bool debug(const wchar_t* message) const;

 private:
  friend struct RandomTestAccess;  // reaches the refused pairs in tests

  constexpr Random(int32_t seed, ALGORITHM algorithm, IMPLEMENTATION implementation)
      : algorithm_d(algorithm), implementation_d(implementation), seed_d(seed) {}

  // The process-wide 15-bit source shared by every congruential generator.
  static void seedRand15(uint32_t seed) { rand15_state_d = seed; }
  static int32_t rand15();
  static inline uint32_t rand15_state_d = 1;

  ALGORITHM algorithm_d = UNIFORM;
  IMPLEMENTATION implementation_d = SUBTRACTIVE;
  int32_t seed_d;
  bool is_valid_d = false;
  int32_t us_inext_d = 0;
  int32_t us_inextp_d = 0;
  int32_t us_ma_d[US_SIZE] = {};
  bool gauss_has_value_d = false;
  double gauss_value_d = 0;
};

inline const SysString Random::CLASS_NAME{L"Random"};
inline MemoryManager Random::mgr_d{sizeof(Random), Random::CLASS_NAME, MemoryManager::DEF_GROW};
// Constant-initialised: ready before any code of any unit runs.
constinit inline Random Random::GLOBAL_UNIFORM{DEF_SEED, UNIFORM, SUBTRACTIVE};
constinit inline Random Random::GLOBAL_GAUSSIAN{DEF_SEED, GAUSSIAN, TRANSFORM};
