// Random: the process-wide 15-bit source.
#include "Random.h"

// The classic portable linear congruential source: a 32-bit state step,
// bits 16 to 30 out.
int32_t Random::rand15() {
  rand15_state_d = rand15_state_d * 1103515245u + 12345u;
  return static_cast<int32_t>((rand15_state_d >> 16) & RAND15_MAX);
}
