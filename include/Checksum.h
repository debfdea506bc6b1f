// Checksum: a 16-bit cyclic redundancy check over bytes or wide text.
//
// The value accumulates across calls until reset, so a long record can be fed
// piece by piece. The one algorithm in service is the reflected CRC with the
// polynomial 0x8408, initial value 0 and no final exclusive-or; the object
// file stores its values, so the algorithm is part of the binary format. The
// byte table is built on the first compute. A wide character contributes its
// low 8 bits only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Integral.h"
#include "MemoryManager.h"
#include "SysString.h"

class Checksum {
 public:
  // CRC_16 is the only computed kind; 1 and 2 pass every check, 3 and above
  // are refused.
  enum ALGORITHM : int32_t { CRC_16 = 0 };
  // FAST is the table-driven loop; 1 is accepted by the set-up only.
  enum IMPLEMENTATION : int32_t { FAST = 0 };

  static const SysString CLASS_NAME;
  static inline Integral::DEBUG debug_level_d = Integral::NONE;
  static MemoryManager mgr_d;

  static constexpr int32_t ERR = 1600;
  static constexpr int32_t ERR_POLY = 1601;

  static constexpr uint32_t CRC_16_POLYNOMIAL = 0x8408;
  static constexpr int32_t TABLE_SIZE = 256;

  Checksum() = default;

  // Objects made with new take one slot of the class pool.
  static void* operator new(size_t size) { return mgr_d.getObject(size, CLASS_NAME); }
  static void operator delete(void* ptr) { mgr_d.release(ptr); }

  bool compute(const SysString& input);
  bool compute(const unsigned char* input, int32_t nbytes);
  // The running value: 16 significant bits after every compute.
  uint32_t get() const { return cksum_d; }

  bool reset();
  bool init();
  bool initCrc(uint32_t polynomial);

  bool clear(Integral::CMODE cmode = Integral::RESET);
  bool assign(const Checksum& other);
  bool eq(const Checksum& other) const;
  bool debug(const wchar_t* message) const;

  bool computeCrcFast(const SysString& input);
  bool computeCrcFast(const unsigned char* input, int32_t nbytes);

 private:
  friend struct ChecksumTestAccess;  // reaches the refused kinds in tests

  static bool isValidPair(ALGORITHM algorithm, IMPLEMENTATION implementation);
  bool isValidAlgorithm() const { return algorithm_d >= CRC_16 && algorithm_d <= 2; }
  // Reports (fatally) a refused kind in the compute step.
  bool checkCompute() const;

  ALGORITHM algorithm_d = CRC_16;
  IMPLEMENTATION implementation_d = FAST;
  uint32_t cksum_d = 0;
  bool is_valid_d = false;
  uint32_t crc_table_d[TABLE_SIZE] = {};
};

inline const SysString Checksum::CLASS_NAME{L"Checksum"};
inline MemoryManager Checksum::mgr_d{sizeof(Checksum), Checksum::CLASS_NAME,
                                     MemoryManager::DEF_GROW};
