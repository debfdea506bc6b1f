// Sof: static buffers
#include "Sof.h"

namespace {
// Builds a BLOCK_SIZE array with every byte set to c at compile time, so the three buffers below
// need no run-time initialisation.
constexpr std::array<unsigned char, Sof::BLOCK_SIZE> filled(unsigned char c) {
  std::array<unsigned char, Sof::BLOCK_SIZE> a{};
  a.fill(c);
  return a;
}
}  // namespace

constinit const std::array<unsigned char, Sof::BLOCK_SIZE> Sof::ZERO_BUFFER = filled(0);
constinit const std::array<unsigned char, Sof::BLOCK_SIZE> Sof::BLANK_BUFFER = filled(' ');
constinit std::array<unsigned char, Sof::BLOCK_SIZE> Sof::copy_buffer_d = filled(0);
