// Checksum: table set-up and the computation.
#include "Checksum.h"

#include <array>
#include <bit>
#include <cstring>

#include "Console.h"
#include "Error.h"

namespace {

// Table entry i for the polynomial: i shifted right eight times, the
// polynomial folded in after every 1 bit shifted out.
constexpr uint32_t tableEntry(uint32_t i, uint32_t polynomial) {
  uint32_t c = i;
  for (int bit = 0; bit < 8; bit++) c = (c & 1) ? (c >> 1) ^ polynomial : c >> 1;
  return c;
}

}  // namespace

bool Checksum::init() {
  // Kinds 1 and 2 have no polynomial of their own: their numbers stand in.
  switch (static_cast<int32_t>(algorithm_d)) {
    case CRC_16:
      return initCrc(CRC_16_POLYNOMIAL);
    case 1:
    case 2:
      return initCrc(static_cast<uint32_t>(algorithm_d));
    default:
      return Error::handle(CLASS_NAME, L"init", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
}

bool Checksum::initCrc(uint32_t polynomial) {
  if (implementation_d == FAST) {
    if (polynomial == 0) {
      return Error::handle(CLASS_NAME, L"initCrc", ERR_POLY, FCLIB_UNIT, __LINE__);
    }
    for (uint32_t i = 0; i < TABLE_SIZE; i++) crc_table_d[i] = tableEntry(i, polynomial);
  } else if (implementation_d != 1) {
    return Error::handle(CLASS_NAME, L"initCrc", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  cksum_d = 0;
  is_valid_d = true;
  return true;
}

bool Checksum::checkCompute() const {
  if (!isValidAlgorithm() || implementation_d != FAST) {
    return Error::handle(CLASS_NAME, L"compute", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  return true;
}

bool Checksum::compute(const unsigned char* input, int32_t nbytes) {
  if (!is_valid_d && !init()) return false;
  if (!checkCompute()) return false;
  return computeCrcFast(input, nbytes);
}

bool Checksum::compute(const SysString& input) {
  if (!is_valid_d && !init()) return false;
  if (!checkCompute()) return false;
  computeCrcFast(input);

  if (debug_level_d > Integral::NONE) {
    const wchar_t* name = CLASS_NAME.getValue();
    if (debug_level_d > Integral::DETAILED) {
      debug(name);
      Console::cons_d.increaseIndention();
    }
    if (debug_level_d > Integral::BRIEF) input.debug(name);
    SysString value(32);  // room for any number text
    value.assign(cksum_d);
    SysString output;
    output.debugStr(CLASS_NAME, name, L"output", value);
    Console::put(output);
    if (debug_level_d > Integral::DETAILED) Console::cons_d.decreaseIndention();
  }
  return true;
}

namespace {

// The polynomial in service also has sixteen-byte tables: entry i of table k
// is the value of byte i followed by k zero bytes, so sixteen independent
// table lookups replace sixteen dependent steps (the results are the same as
// the byte loop's); only the first two bytes of a block wait for the value.
using SliceTables = std::array<std::array<uint16_t, Checksum::TABLE_SIZE>, 16>;

constexpr SliceTables makeSliceTables() {
  SliceTables t{};
  for (uint32_t i = 0; i < Checksum::TABLE_SIZE; i++) {
    t[0][i] = static_cast<uint16_t>(tableEntry(i, Checksum::CRC_16_POLYNOMIAL));
  }
  for (size_t k = 1; k < t.size(); k++) {
    for (size_t i = 0; i < Checksum::TABLE_SIZE; i++) {
      t[k][i] = static_cast<uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
    }
  }
  return t;
}

constexpr SliceTables SLICE_TABLES = makeSliceTables();

// The low bytes of eight units, the first in the lowest byte.
inline uint64_t lowBytes8(const unsigned char* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof(w));
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}

inline uint64_t lowBytes8(const wchar_t* p) {
  uint64_t w = 0;
  for (int k = 0; k < 8; k++) {
    w |= static_cast<uint64_t>(static_cast<uint32_t>(p[k]) & 0xFF) << (8 * k);
  }
  return w;
}

// The eight bytes of w looked up in tables first + 7 down to first.
inline uint32_t slice8(const SliceTables& t, uint64_t w, size_t first) {
  return t[first + 7][w & 0xFF] ^ t[first + 6][(w >> 8) & 0xFF] ^ t[first + 5][(w >> 16) & 0xFF] ^
         t[first + 4][(w >> 24) & 0xFF] ^ t[first + 3][(w >> 32) & 0xFF] ^
         t[first + 2][(w >> 40) & 0xFF] ^ t[first + 1][(w >> 48) & 0xFF] ^ t[first][w >> 56];
}

// One table step per unit; only the unit's low byte enters the value. A table
// built from the polynomial in service (its entry 128 is the polynomial itself)
// takes sixteen units at a time.
template <typename Unit>
uint32_t crcLoop(const uint32_t* table, uint32_t crc, const Unit* input, int32_t n) {
  int32_t i = 0;
  if (table[128] == Checksum::CRC_16_POLYNOMIAL) {
    const SliceTables& t = SLICE_TABLES;
    for (; n - i >= 16; i += 16) {
      // The second half does not depend on the value: it is looked up first.
      uint32_t tail = slice8(t, lowBytes8(input + i + 8), 0);
      crc = slice8(t, lowBytes8(input + i) ^ crc, 8) ^ tail;
    }
  }
  for (; i < n; i++) {
    crc = (crc >> 8) ^ table[(crc ^ static_cast<uint32_t>(input[i])) & 0xFF];
  }
  return crc & 0xFFFF;
}

}  // namespace

bool Checksum::computeCrcFast(const unsigned char* input, int32_t nbytes) {
  cksum_d = crcLoop(crc_table_d, cksum_d, input, nbytes);
  return true;
}

bool Checksum::computeCrcFast(const SysString& input) {
  cksum_d = crcLoop(crc_table_d, cksum_d, input.getValue(), input.length());
  return true;
}
