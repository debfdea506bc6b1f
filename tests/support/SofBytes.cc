// Object-file fixtures: binary and text files from the format's tables.
#include "SofBytes.h"

std::string le32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; i++) s[i] = static_cast<char>(v >> (8 * i));
  return s;
}

std::string be32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; i++) s[3 - i] = static_cast<char>(v >> (8 * i));
  return s;
}

std::string le16(uint16_t v) {
  return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
}

std::string be16(uint16_t v) {
  return std::string{static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string u32(uint32_t v, bool big) { return big ? be32(v) : le32(v); }
std::string u16(uint16_t v, bool big) { return big ? be16(v) : le16(v); }

std::string binPair(const std::string& name, bool is_list) {
  return le32(static_cast<uint32_t>(name.size())) + name + std::string(1, is_list ? '\1' : '\0');
}

uint16_t crc16(const std::string& bytes) {
  uint16_t c = 0;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; k++) c = (c & 1) ? static_cast<uint16_t>((c >> 1) ^ 0x8408) : c >> 1;
  }
  return c;
}

// Header line, end of data, CRC, data, then the trailer: the name table
// (count, encoding, entries of length byte, index, reference count, name and
// 0) and the index (records of length byte, position, tag, size, name index).
// The CRC covers every entry and record after its length byte, the table
// entries without their final 0.
std::string binarySof(const std::string& data, const std::vector<SofName>& names,
                      const std::vector<SofRecord>& records, bool big) {
  std::string table = u32(static_cast<uint32_t>(names.size()), big) + u16(0, big);
  std::string summed;
  for (const SofName& n : names) {
    std::string entry = u32(n.index, big) + u32(n.refs, big) + n.name;
    table += static_cast<char>(entry.size() + 2) + entry + std::string(1, '\0');
    summed += entry;
  }
  std::string index;
  for (const SofRecord& r : records) {
    std::string record = u32(r.position, big) + u32(static_cast<uint32_t>(r.tag), big) +
                         u32(r.size, big) + u32(r.name, big);
    index += static_cast<char>(17) + record;
    summed += record;
  }
  std::string file = big ? "@ Sof v1.0 abcd @\n" : "@ Sof v1.0 dcba @\n";
  file += u32(24 + static_cast<uint32_t>(data.size()), big);
  file += u16(crc16(summed), big);
  return file + data + table + index;
}

// Each name once, indexed in order of first appearance; the index from the
// highest name index down.
std::string binarySof(const std::vector<SofObject>& objects, bool big) {
  std::vector<SofName> names;
  std::vector<uint32_t> name_of;
  for (const SofObject& o : objects) {
    size_t k = 0;
    while (k < names.size() && names[k].name != o.name) k++;
    if (k == names.size()) names.push_back({static_cast<uint32_t>(k), 0, o.name});
    names[k].refs++;
    name_of.push_back(static_cast<uint32_t>(k));
  }
  std::string data;
  std::vector<uint32_t> positions;
  for (const SofObject& o : objects) {
    positions.push_back(24 + static_cast<uint32_t>(data.size()));
    data += o.data;
  }
  std::vector<SofRecord> records;
  for (size_t k = names.size(); k-- > 0;) {
    for (size_t i = objects.size(); i-- > 0;) {
      if (name_of[i] != k) continue;
      records.push_back({positions[i], objects[i].tag,
                         static_cast<uint32_t>(objects[i].data.size()), static_cast<uint32_t>(k)});
    }
  }
  return binarySof(data, names, records, big);
}

std::string textSof(const std::vector<SofObject>& objects) {
  std::string file = "@ Sof v1.0 @\n";
  for (const SofObject& o : objects) {
    file += "@ " + o.name + " " + std::to_string(o.tag) + " @\n" + o.data;
  }
  return file;
}
