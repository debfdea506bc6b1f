// Checksum: reset, clear, assign and eq.
#include "Checksum.h"
#include "Error.h"

bool Checksum::reset() {
  if (!isValidAlgorithm()) {
    return Error::handle(CLASS_NAME, L"reset", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  cksum_d = 0;
  return true;
}

bool Checksum::clear(Integral::CMODE cmode) {
  reset();
  if (cmode != Integral::RETAIN) init();
  return true;
}

bool Checksum::assign(const Checksum& other) {
  if (!isValidPair(other.algorithm_d, other.implementation_d)) {
    return Error::handle(CLASS_NAME, L"assign", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  // The table is not copied: a change of kind makes the next use build its own.
  if (algorithm_d != other.algorithm_d || implementation_d != other.implementation_d) {
    is_valid_d = false;
  }
  algorithm_d = other.algorithm_d;
  implementation_d = other.implementation_d;
  cksum_d = 0;
  return true;
}

// The running values are not compared: equal kinds are equal checksums.
bool Checksum::eq(const Checksum& other) const {
  if (algorithm_d != other.algorithm_d || implementation_d != other.implementation_d) {
    return false;
  }
  if (!isValidPair(algorithm_d, implementation_d)) {
    return Error::handle(CLASS_NAME, L"eq", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  return true;
}
