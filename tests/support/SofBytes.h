// Object files built byte for byte from the format's tables, for tests that
// read fixtures no code under test has written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Integers in little- or big-endian byte order.
std::string le32(uint32_t v);
std::string be32(uint32_t v);
std::string le16(uint16_t v);
std::string be16(uint16_t v);
// 32- and 16-bit integers in the chosen byte order.
std::string u32(uint32_t v, bool big);
std::string u16(uint16_t v, bool big);

// A file list entry in binary: the name as a String (32-bit length and the
// bytes), then the list flag as a Boolean (one byte).
std::string binPair(const std::string& name, bool is_list);

// CRC-16 with the reflected polynomial 0x8408 and initial value 0.
uint16_t crc16(const std::string& bytes);

// One object of a fixture file: its name, tag and data bytes.
struct SofObject {
  std::string name;
  int32_t tag;
  std::string data;
};

// A binary object file holding the objects one after another, in either byte
// order; objects may share a name (each name is stored once, its index in
// order of first appearance).
std::string binarySof(const std::vector<SofObject>& objects, bool big = false);

// The parts of a binary object file as they stand: a name-table entry, and an
// index record (positions count from the start of the file).
struct SofName {
  uint32_t index;
  uint32_t refs;
  std::string name;
};
struct SofRecord {
  uint32_t position;
  int32_t tag;
  uint32_t size;
  uint32_t name;
};
// A binary object file of the given data bytes (from offset 24), then the
// table entries and the index records in the order given.
std::string binarySof(const std::string& data, const std::vector<SofName>& names,
                      const std::vector<SofRecord>& records, bool big = false);
// A text object file: the header line, then each object's label line and
// data as they stand.
std::string textSof(const std::vector<SofObject>& objects);
