// Checksum: table set-up and the computation.
#include "Checksum.h"
#include "Console.h"
#include "Error.h"

bool Checksum::init() {
  // Kinds 1 and 2 have no polynomial of their own: their numbers stand in.
  switch (static_cast<int32_t>(algorithm_d)) {
    case CRC_16:
      return initCrc(CRC_16_POLYNOMIAL);
    case 1:
    case 2:
      return initCrc(static_cast<uint32_t>(algorithm_d));
    default:
      return Error::handle(CLASS_NAME, L"init", Error::ERR_ARG, __FILE__, __LINE__);
  }
}

bool Checksum::initCrc(uint32_t polynomial) {
  if (implementation_d == FAST) {
    if (polynomial == 0) {
      return Error::handle(CLASS_NAME, L"initCrc", ERR_POLY, __FILE__, __LINE__);
    }
    for (uint32_t i = 0; i < TABLE_SIZE; i++) {
      uint32_t c = i;
      for (int bit = 0; bit < 8; bit++) c = (c & 1) ? (c >> 1) ^ polynomial : c >> 1;
      crc_table_d[i] = c;
    }
  } else if (implementation_d != 1) {
    return Error::handle(CLASS_NAME, L"initCrc", Error::ERR_ARG, __FILE__, __LINE__);
  }
  cksum_d = 0;
  is_valid_d = true;
  return true;
}

bool Checksum::checkCompute() const {
  if (!isValidAlgorithm() || implementation_d != FAST) {
    return Error::handle(CLASS_NAME, L"compute", Error::ERR_ARG, __FILE__, __LINE__);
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

// One table step per unit; only the unit's low byte enters the value.
template <typename Unit>
uint32_t crcLoop(const uint32_t* table, uint32_t crc, const Unit* input, int32_t n) {
  for (int32_t i = 0; i < n; i++) {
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
