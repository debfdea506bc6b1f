// Checksum: static helpers.
#include "Checksum.h"

// Algorithms 0 to 2 with implementation 0 or 1.
bool Checksum::isValidPair(ALGORITHM algorithm, IMPLEMENTATION implementation) {
  return algorithm >= CRC_16 && algorithm <= 2 && implementation >= FAST && implementation <= 1;
}
