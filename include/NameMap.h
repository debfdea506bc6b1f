// NameMap: an ordered list of names that maps enumeration names to values.
//
// Built from one delimited text; the position of a name in the list is its
// value. Look-up ignores case. Each map keeps a 16-bit checksum of its names
// run together (without delimiters or blanks), computed with one Checksum that
// all maps share.
#pragma once

#include <cstdint>
#include <memory>

#include "Checksum.h"
#include "Error.h"
#include "Integral.h"
#include "SysString.h"

class NameMap {
 public:
  static const SysString CLASS_NAME;

  static constexpr int32_t ERR = 10400;
  static constexpr int32_t ERR_RANGE = 10401;
  static constexpr int32_t ERR_NOTFND = 10402;
  static constexpr int32_t ERR_CHKSUM = 10403;

  static Checksum cksm_d;
  static const NameMap COLOR_MAP;
  static const NameMap ALLOCATION_MAP;
  static inline Integral::DEBUG debug_level_d = Integral::NONE;

  // An empty map.
  NameMap() = default;
  // The map of a delimited list of names.
  NameMap(const SysString& list, wchar_t delimiter) { assign(list, delimiter); }
  ~NameMap();
  NameMap(const NameMap&) = delete;
  NameMap& operator=(const NameMap&) = delete;

  // Replaces the names by the trimmed tokens of the list; the checksum's result.
  bool assign(const SysString& list, wchar_t delimiter);
  // The position of a name, any case; -1 with a warning when absent.
  int32_t getIndex(const SysString& name) const;
  // The name at a position; fatal at or beyond the number of names.
  const SysString& getName(uint16_t position) const;
  bool computeChecksum();

  int32_t getNumNames() const { return num_names_d; }
  uint16_t getChecksum() const { return checksum_d; }

 private:
  std::unique_ptr<SysString[]> names_d;
  int32_t num_names_d = 0;
  uint16_t checksum_d = 0;
};

inline const SysString NameMap::CLASS_NAME{L"NameMap"};
inline Checksum NameMap::cksm_d{};
inline const NameMap NameMap::COLOR_MAP{L"WHITE, GREY, BLACK, BLUE, GREEN", L','};
inline const NameMap NameMap::ALLOCATION_MAP{L"SYSTEM, USER", L','};
