// drel_util: formatTime, a time with six decimals as "%.6f" writes it.
#include "drel_util.h"

#include <cstdio>
#include <cstring>

namespace drel {

namespace {

// Values whose millionths stay below 2^64 are converted exactly; the rest go
// to the C library.
constexpr uint64_t MILLION = 1000000;
constexpr int32_t MAX_SHIFT = 10;
constexpr char DIGIT_PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

int32_t libraryFormat(double value, char* out) {
  int n = snprintf(out, TIME_BUFFER_SIZE, "%.6f", value);
  return n < 0 || n >= TIME_BUFFER_SIZE ? -1 : n;
}

}  // namespace

int32_t formatTime(double value, char* out) {
  uint64_t bits;
  memcpy(&bits, &value, sizeof(bits));
  const bool negative = (bits >> 63) != 0;
  const int32_t biased = static_cast<int32_t>((bits >> 52) & 0x7FF);
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  if (biased == 0x7FF) return libraryFormat(value, out);
  int32_t exponent = -1074;
  if (biased != 0) {
    mantissa |= uint64_t{1} << 52;
    exponent = biased - 1075;
  }
  if (exponent > MAX_SHIFT) return libraryFormat(value, out);

  // The value is mantissa * 2^exponent: its millionths, rounded to nearest
  // with ties to even as printf rounds the exact value.
  using Wide = unsigned __int128;
  Wide scaled = static_cast<Wide>(mantissa) * MILLION;
  if (exponent >= 0) {
    scaled <<= exponent;
  } else if (-exponent >= 127) {
    scaled = 0;  // below half a millionth
  } else {
    const int32_t shift = -exponent;
    const Wide rest = scaled & ((static_cast<Wide>(1) << shift) - 1);
    const Wide half = static_cast<Wide>(1) << (shift - 1);
    scaled >>= shift;
    if (rest > half || (rest == half && (scaled & 1) != 0)) scaled++;
  }
  if ((scaled >> 64) != 0) return libraryFormat(value, out);

  const auto millionths = static_cast<uint64_t>(scaled);
  uint64_t whole = millionths / MILLION;
  const auto fraction = static_cast<uint32_t>(millionths % MILLION);
  char digits[24];
  int32_t n = 0;
  do {
    digits[n++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  int32_t length = 0;
  if (negative) out[length++] = '-';
  while (n > 0) out[length++] = digits[--n];
  out[length++] = '.';
  // The six decimals as three pairs of digits.
  for (uint32_t pair : {fraction / 10000, fraction / 100 % 100, fraction % 100}) {
    memcpy(out + length, DIGIT_PAIRS + 2 * pair, 2);
    length += 2;
  }
  out[length] = '\0';
  return length;
}

}  // namespace drel
