// Random: set-up and drawing of the three methods.
#include "Random.h"

#include <cmath>

#include "Console.h"
#include "Error.h"

// Only three combinations of algorithm and implementation are accepted; any other is reported with
// ERR_ARG and leaves is_valid_d untouched.
bool Random::init() {
  if (algorithm_d == UNIFORM && implementation_d == SUBTRACTIVE) return initUniformSubtractive();
  if (algorithm_d == UNIFORM && implementation_d == CONGRUENTIAL) return initUniformCongruential();
  if (algorithm_d == GAUSSIAN && implementation_d == TRANSFORM) return initGaussianTransform();
  return Error::handle(CLASS_NAME, L"init", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
}

// The arithmetic runs in 64 bits and every stored value is brought into
// [0, M), so no seed can overflow or leave a negative entry behind; seeds up
// to 161803398 give the classic sequences unchanged.
bool Random::initUniformSubtractive() {
  constexpr int64_t kM = US_M;
  constexpr int64_t kSeed = 161803398;
  // Adding kM once is enough, because every value passed in lies strictly between -kM and kM.
  auto wrap = [](int64_t v) { return v < 0 ? v + kM : v; };

  int64_t mj = wrap((kSeed - seed_d) % kM);
  us_ma_d[55] = static_cast<int32_t>(mj);
  int64_t mk = 1;
  for (int32_t i = 1; i <= 55; i++) {
    // Because 21 and 55 share no factor, i = 1..55 visits each residue exactly once (21, 42, 8,
    // ...), and i = 55 lands on 0.
    int32_t ii = (21 * i) % 55;
    us_ma_d[ii] = static_cast<int32_t>(mk);
    mk = wrap(mj - mk);
    mj = us_ma_d[ii];
  }
  for (int32_t pass = 0; pass < 4; pass++) {
    for (int32_t i = 1; i <= 55; i++) {
      // Each entry is reduced by the entry 31 places further on, wrapping within 1..55: i = 1 uses
      // entry 32, and i = 25 uses entry 1.
      us_ma_d[i] = static_cast<int32_t>(wrap(int64_t{us_ma_d[i]} - us_ma_d[1 + (i + 30) % 55]));
    }
  }
  us_inext_d = 0;
  // The two indices start 31 apart, so the first draw combines entries 1 and 32.
  us_inextp_d = 31;
  is_valid_d = true;
  return true;
}

double Random::computeUniformSubtractive() {
  // Both indices cycle through 1..55 and skip 0.
  if (++us_inext_d == 56) us_inext_d = 1;
  if (++us_inextp_d == 56) us_inextp_d = 1;
  int32_t mj = us_ma_d[us_inext_d] - us_ma_d[us_inextp_d];
  if (mj < 0) mj += US_M;
  us_ma_d[us_inext_d] = mj;
  // mj lies in [0, US_M) and is scaled by 1e-9.
  return mj * 1e-9;
}

bool Random::initUniformCongruential() {
  seedRand15(static_cast<uint32_t>(seed_d));
  is_valid_d = true;
  return true;
}

// The 15-bit draw is divided by RAND15_MAX.
double Random::computeUniformCongruential() { return rand15() * (1.0 / RAND15_MAX); }

bool Random::initGaussianTransform() {
  initUniformSubtractive();
  // The cached second value is dropped so that a re-initialised generator never returns a value
  // left over from before.
  gauss_has_value_d = false;
  return true;
}

// Polar method: each accepted pair gives two values, the one made from the
// second draw first.
double Random::computeGaussianTransform() {
  if (gauss_has_value_d) {
    gauss_has_value_d = false;
    return gauss_value_d;
  }
  double x, y, r;
  do {
    x = 2.0 * computeUniformSubtractive() - 1.0;
    y = 2.0 * computeUniformSubtractive() - 1.0;
    r = x * x + y * y;
  } while (r >= 1.0 || r == 0.0);
  // For x = 0.3 and y = 0.4, r = 0.25 and f = sqrt(2 * 1.386 / 0.25), about 3.33; this call
  // returns about 1.33 and caches about 1.0.
  double f = std::sqrt(-2.0 * std::log(r) / r);
  gauss_value_d = x * f;
  gauss_has_value_d = true;
  return y * f;
}

double Random::compute() {
  // The generator is set up lazily on the first draw; if set-up fails, 0.0 is returned.
  if (!is_valid_d && !init()) return 0.0;
  double value;
  if (algorithm_d == UNIFORM && implementation_d == SUBTRACTIVE) {
    value = computeUniformSubtractive();
  } else if (algorithm_d == UNIFORM && implementation_d == CONGRUENTIAL) {
    value = computeUniformCongruential();
  } else if (algorithm_d == GAUSSIAN && implementation_d == TRANSFORM) {
    value = computeGaussianTransform();
  } else {
    Error::handle(CLASS_NAME, L"compute", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    return 0.0;
  }

  // Tracing adds detail level by level: the output always, the seed above BRIEF, and the full
  // state above DETAILED.
  if (debug_level_d > Integral::NONE) {
    const wchar_t* name = CLASS_NAME.getValue();
    if (debug_level_d > Integral::DETAILED) {
      debug(name);
      Console::cons_d.increaseIndention();
    }
    SysString text(32);  // room for any number text
    SysString output;
    if (debug_level_d > Integral::BRIEF) {
      text.assign(seed_d);
      output.debugStr(CLASS_NAME, name, L"seed", text);
      Console::put(output);
    }
    text.assign(value);
    output.debugStr(CLASS_NAME, name, L"output", text);
    Console::put(output);
    if (debug_level_d > Integral::DETAILED) Console::cons_d.decreaseIndention();
  }
  return value;
}
