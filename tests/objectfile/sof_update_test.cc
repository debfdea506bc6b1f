// Sof: every update path followed by a close and a reopen gives back exactly
// the objects written, checked against a plain map of what was written.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Sof.h"
#include "SofBytes.h"
#include "TempDir.h"
#include "TestHelpers.h"

namespace {

// ---- operations ----

enum class Kind {
  PUT,          // put (name, tag) with `size` bytes made from `seed`
  PUT_UNSIZED,  // put with size -1 (binary: `size`), then the data through puts
  REMOVE,       // remove (name, tag)
  REMOVE_NAME,  // remove every tag of the name
  RESIZE,       // resize (name, tag) to `size`
  PARTIAL,      // binary only: shrink (name, tag), the last object, in partial-write mode
  COPY_IN,      // copy (name, source_tag) of this file to `tag`
  COPY_FROM,    // copy (name, source_tag) of the side file to `tag`
  COPY_NAME,    // copy every tag of the name from the side file
  REOPEN,       // close and open again for reading and writing
};

struct Op {
  Kind kind;
  std::string name;
  int32_t tag = 0;
  int32_t size = 0;
  int32_t source_tag = 0;
  int32_t seed = 0;
};

Op put(const char* name, int32_t tag, int32_t size, int32_t seed = 1) {
  return {Kind::PUT, name, tag, size, 0, seed};
}
Op remove(const char* name, int32_t tag) { return {Kind::REMOVE, name, tag}; }
Op removeName(const char* name) { return {Kind::REMOVE_NAME, name}; }
Op resize(const char* name, int32_t tag, int32_t size) { return {Kind::RESIZE, name, tag, size}; }
Op partial(const char* name, int32_t tag, int32_t size) { return {Kind::PARTIAL, name, tag, size}; }
Op copyIn(const char* name, int32_t tag, int32_t source_tag) {
  return {Kind::COPY_IN, name, tag, 0, source_tag};
}
Op copyFrom(const char* name, int32_t tag, int32_t source_tag) {
  return {Kind::COPY_FROM, name, tag, 0, source_tag};
}
Op copyName(const char* name) { return {Kind::COPY_NAME, name}; }
Op reopen() { return {Kind::REOPEN, ""}; }

std::string describe(const Op& op) {
  static const char* const kinds[] = {"put",     "putUnsized", "remove",   "removeName", "resize",
                                      "partial", "copyIn",     "copyFrom", "copyName",   "reopen"};
  std::ostringstream s;
  s << kinds[static_cast<int>(op.kind)] << "(" << op.name << "," << op.tag << "," << op.size << ","
    << op.source_tag << "," << op.seed << ")";
  return s.str();
}

// Data of an object: binary bytes that are never 0, so blanked space shows;
// text lines that never read as a label, ending with a newline.
std::string makeData(File::TYPE type, int32_t size, int32_t seed) {
  std::string data(static_cast<size_t>(size), '\0');
  static const std::string lines = "k = 1;\nmm = 22;\nn = 333;\n";
  for (int32_t i = 0; i < size; i++) {
    data[i] = type == File::BINARY ? static_cast<char>((seed * 37 + i * 11) % 255 + 1)
                                   : lines[static_cast<size_t>(seed + i) % lines.size()];
  }
  if (type == File::TEXT && size > 0) data.back() = '\n';
  return data;
}

// What a text object reads as: its lines without trailing blanks, blank
// lines left out (blanked space in a text file is blank lines).
std::string textContent(const std::string& data) {
  std::string out;
  std::istringstream in(data);
  for (std::string line; std::getline(in, line);) {
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) out += line + "\n";
  }
  return out;
}

using Key = std::pair<std::string, int32_t>;
using Model = std::map<Key, std::string>;

// ---- the file and its model, side by side ----

class SofUpdate : public ::testing::TestWithParam<File::TYPE> {
 protected:
  TempDir dir_;
  File::TYPE type_ = File::BINARY;
  std::string path_;
  Sof sof_;
  Sof side_;
  Model model_;
  Model side_model_;

  void SetUp() override { type_ = GetParam(); }
  void TearDown() override {
    if (sof_.isOpen()) sof_.close();
    if (side_.isOpen()) side_.close();
  }

  // A new file, and a side file to copy from holding a few objects of the
  // names a, b and s, zero-size ones among them.
  void start(const std::string& file = "u.sof") {
    path_ = dir_.file(file);
    ASSERT_TRUE(sof_.open(wide(path_), File::WRITE_ONLY, type_));
    ASSERT_TRUE(side_.open(wide(dir_.file("side_" + file)), File::WRITE_PLUS, type_));
    const Op objects[] = {put("a", 7, 12, 5), put("a", 8, 0), put("s", 0, 30, 6), put("s", 1, 0),
                          put("b", 9, 9, 7)};
    for (const Op& op : objects) write(side_, side_model_, op.name, op.tag, op.size, op.seed);
  }

  void write(Sof& sof, Model& model, const std::string& name, int32_t tag, int32_t size,
             int32_t seed) {
    std::string data = makeData(type_, size, seed);
    ASSERT_TRUE(sof.put(wide(name), tag, size));
    if (size > 0) {
      ASSERT_EQ(sof.write(data.data(), 1, size), size);
    }
    model[{name, tag}] = data;
  }

  // Applies one operation to the file and the model.
  void apply(const Op& op) {
    SCOPED_TRACE(describe(op));
    SysString name = wide(op.name);
    std::string* old = model_.count({op.name, op.tag}) ? &model_[{op.name, op.tag}] : nullptr;
    switch (op.kind) {
      case Kind::PUT:
        write(sof_, model_, op.name, op.tag, op.size, op.seed);
        break;
      case Kind::PUT_UNSIZED: {
        std::string data = makeData(type_, op.size, op.seed);
        ASSERT_TRUE(sof_.put(name, op.tag, -1));
        ASSERT_TRUE(sof_.puts(wide(data)));
        model_[{op.name, op.tag}] = data;
        break;
      }
      case Kind::REMOVE:
        ASSERT_TRUE(sof_.remove(name, op.tag));
        model_.erase({op.name, op.tag});
        break;
      case Kind::REMOVE_NAME:
        ASSERT_TRUE(sof_.remove(name));
        std::erase_if(model_, [&](const auto& entry) { return entry.first.first == op.name; });
        break;
      case Kind::RESIZE:
      case Kind::PARTIAL:
        ASSERT_NE(old, nullptr);
        if (op.kind == Kind::RESIZE) {
          ASSERT_TRUE(sof_.resize(name, op.tag, op.size));
        } else {
          ASSERT_TRUE(sof_.find(sof_.getSymbolTable().getIndex(name), op.tag));
          sof_.setPartialWrite(true);
          ASSERT_TRUE(sof_.resize(op.size));
          sof_.setPartialWrite(false);
        }
        // Growing adds blank space (zeros or blank lines); shrinking cuts.
        if (op.size < static_cast<int32_t>(old->size())) {
          old->resize(static_cast<size_t>(op.size));
        } else if (type_ == File::BINARY) {
          old->resize(static_cast<size_t>(op.size), '\0');
        }
        break;
      case Kind::COPY_IN:
        ASSERT_TRUE(sof_.copy(op.tag, sof_, name, op.source_tag));
        model_[{op.name, op.tag}] = model_.at({op.name, op.source_tag});
        break;
      case Kind::COPY_FROM:
        ASSERT_TRUE(sof_.copy(op.tag, side_, name, op.source_tag));
        model_[{op.name, op.tag}] = side_model_.at({op.name, op.source_tag});
        break;
      case Kind::COPY_NAME:
        ASSERT_TRUE(sof_.copy(side_, name));
        for (const auto& [key, data] : side_model_) {
          if (key.first == op.name) model_[key] = data;
        }
        break;
      case Kind::REOPEN:
        ASSERT_TRUE(sof_.close());
        ASSERT_TRUE(sof_.open(wide(path_), File::READ_PLUS, type_));
        break;
    }
  }

  // Every object of the file: name and tag to data, read whole.
  Model contents(Sof& sof) {
    Model found;
    SofSymbolTable& table = sof.getSymbolTable();
    for (int32_t index = 0; index <= table.getLastIndex(); index++) {
      if (table.getRefCount(index) <= 0) continue;
      SysString name;
      table.getSymbol(name, index);
      for (int32_t tag = sof.getIndexList().first(index); tag != Sof::NO_TAG;
           tag = sof.next(index, tag)) {
        EXPECT_TRUE(sof.find(index, tag));
        int32_t size = sof.getObjectSize();
        std::string data(static_cast<size_t>(size > 0 ? size : 0), '\0');
        // A text object written without a size is read unbounded.
        bool recorded = sof.getIndexList().getSize() >= 0;
        if (size > 0) {
          EXPECT_EQ(recorded ? sof.read(data.data(), 1, size) : sof.fread(data.data(), 1, size),
                    size);
        }
        found[{narrow(name), tag}] = type_ == File::TEXT ? textContent(data) : data;
      }
    }
    return found;
  }

  Model expected() const {
    if (type_ == File::BINARY) return model_;
    Model text;
    for (const auto& [key, data] : model_) text[key] = textContent(data);
    return text;
  }

  // Runs the operations, then checks the file as it stands, and after a close
  // and a read-only open.
  void run(const std::vector<Op>& ops) {
    for (Op op : ops) {
      if (type_ == File::TEXT && op.kind == Kind::PARTIAL) continue;
      // Every binary object has a size.
      if (type_ == File::BINARY && op.kind == Kind::PUT_UNSIZED) op.kind = Kind::PUT;
      ASSERT_NO_FATAL_FAILURE(apply(op));
    }
    EXPECT_EQ(contents(sof_), expected()) << "before the close";
    ASSERT_TRUE(sof_.close());
    ASSERT_TRUE(sof_.open(wide(path_), File::READ_ONLY, type_)) << "the file is refused";
    EXPECT_EQ(contents(sof_), expected()) << "after the reopen";
  }
};

// ---- the cases ----

struct Case {
  const char* what;
  std::vector<Op> ops;
};

// A 35-byte object then a zero-size one; what follows is the update.
std::vector<Op> afterEmptyAtEnd(std::vector<Op> update) {
  std::vector<Op> ops = {put("x", 1, 35), put("a", 0, 0)};
  ops.insert(ops.end(), update.begin(), update.end());
  return ops;
}

const Case CASES[] = {
    // A zero-size object at the end.
    {"remove before empty at end", afterEmptyAtEnd({remove("x", 1)})},
    {"shrink before empty at end", afterEmptyAtEnd({resize("x", 1, 23)})},
    {"shrink to zero before empty at end", afterEmptyAtEnd({resize("x", 1, 0)})},
    {"replace smaller before empty at end", afterEmptyAtEnd({put("x", 1, 10, 2)})},
    {"replace larger before empty at end", afterEmptyAtEnd({put("x", 1, 50, 2)})},
    {"replace by empty before empty at end", afterEmptyAtEnd({put("x", 1, 0)})},
    {"grow before empty at end", afterEmptyAtEnd({resize("x", 1, 60)})},
    {"partial shrink before empty at end", afterEmptyAtEnd({partial("x", 1, 4)})},
    {"remove name before empty at end", afterEmptyAtEnd({removeName("x")})},
    {"update after a reopen", afterEmptyAtEnd({reopen(), remove("x", 1)})},
    {"two updates across a reopen",
     afterEmptyAtEnd({resize("x", 1, 20), reopen(), put("x", 1, 5, 3), reopen(), remove("x", 1)})},
    {"several empties at end", afterEmptyAtEnd({put("b", 0, 0), put("a", 1, 0), remove("x", 1)})},
    {"removed then new data over the empty",
     afterEmptyAtEnd({remove("x", 1), put("y", 2, 40, 4), remove("y", 2)})},
    {"copy of the empty then remove",
     afterEmptyAtEnd({copyIn("a", 5, 0), remove("x", 1), remove("a", 0)})},
    {"copy in then remove the original",
     afterEmptyAtEnd({copyIn("x", 2, 1), remove("x", 2), remove("x", 1)})},
    {"copy from another file then remove",
     afterEmptyAtEnd({copyFrom("s", 4, 1), copyFrom("s", 3, 0), remove("s", 3)})},
    {"copy a whole name then remove it", afterEmptyAtEnd({copyName("s"), removeName("s")})},
    // A zero-size object in the middle.
    {"remove around empty in middle",
     {put("x", 1, 35), put("a", 0, 0), put("y", 2, 10), remove("y", 2), remove("x", 1)}},
    {"shrink last with empty in middle",
     {put("x", 1, 35), put("a", 0, 0), put("y", 2, 10), resize("y", 2, 3), resize("x", 1, 2)}},
    {"grow first with empty in middle",
     {put("x", 1, 35), put("a", 0, 0), put("y", 2, 10), resize("x", 1, 40), remove("y", 2)}},
    {"remove empty in middle",
     {put("x", 1, 35), put("a", 0, 0), put("y", 2, 10), remove("a", 0), remove("y", 2)}},
    // A zero-size object alone.
    {"empty alone", {put("a", 0, 0)}},
    {"empty alone removed", {put("a", 0, 0), remove("a", 0)}},
    {"empty alone after the only data is removed",
     {put("x", 1, 8), put("a", 0, 0), removeName("x")}},
    {"empty alone replaced by data", {put("a", 0, 0), reopen(), put("a", 0, 6)}},
    {"data replaced by empty", {put("a", 0, 6), reopen(), put("a", 0, 0)}},
    // Text objects written without a size.
    {"unsized text removed",
     {{Kind::PUT_UNSIZED, "u", 1, 20, 0, 2}, put("a", 0, 0), remove("u", 1)}},
    {"unsized text replaced",
     {{Kind::PUT_UNSIZED, "u", 1, 20, 0, 2}, put("a", 0, 0), put("u", 1, 7)}},
};

TEST_P(SofUpdate, EveryUpdatePathReadsBack) {
  int n = 0;
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.what);
    model_.clear();
    side_model_.clear();
    ASSERT_NO_FATAL_FAILURE(start("case" + std::to_string(n++) + ".sof"));
    EXPECT_NO_FATAL_FAILURE(run(c.ops));
    sof_.close();
    side_.close();
  }
}

// A random sequence of valid updates of a file whose side file holds
// `side`; a third of the objects have size zero.
std::vector<Op> randomOps(uint32_t seed, File::TYPE type, const Model& side) {
  static const char* const names[] = {"a", "b", "s", "x"};
  std::mt19937 random(seed);
  auto pick = [&](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
  auto hasName = [](const Model& model, const std::string& name) {
    for (const auto& entry : model) {
      if (entry.first.first == name) return true;
    }
    return false;
  };
  std::vector<Op> ops;
  Model present;  // the keys in the file, data left empty
  for (int step = 0; step < 40; step++) {
    std::string name = names[pick(4)];
    int32_t tag = pick(4);
    bool here = present.count({name, tag}) > 0;
    int32_t size = pick(3) == 0 ? 0 : 1 + pick(48);
    Op op{Kind::PUT, name, tag, size, 0, pick(1000)};
    switch (pick(10)) {
      case 0:
      case 1:
        break;
      case 2:
        if (here) op.kind = Kind::REMOVE;
        break;
      case 3:
        if (here) op.kind = Kind::RESIZE;
        break;
      case 4:
        // Only the object put last ends at the end of data.
        if (type == File::BINARY && !ops.empty() && ops.back().kind == Kind::PUT &&
            ops.back().size > 0) {
          op = partial(ops.back().name.c_str(), ops.back().tag, pick(ops.back().size));
        }
        break;
      case 5: {
        int32_t source = pick(4);
        if (!here && present.count({name, source})) op = copyIn(name.c_str(), tag, source);
        break;
      }
      case 6: {
        int32_t source = pick(4) + (name == "a" ? 7 : 0);
        if (!here && side.count({name, source})) op = copyFrom(name.c_str(), tag, source);
        break;
      }
      case 7:
        if (hasName(present, name)) {
          op = removeName(name.c_str());
        } else if (hasName(side, name)) {
          op = copyName(name.c_str());
        }
        break;
      case 8:
        op.kind = Kind::PUT_UNSIZED;
        break;
      case 9:
        op = reopen();
        break;
    }
    ops.push_back(op);
    switch (op.kind) {
      case Kind::REMOVE:
        present.erase({name, tag});
        break;
      case Kind::REMOVE_NAME:
        std::erase_if(present, [&](const auto& entry) { return entry.first.first == name; });
        break;
      case Kind::COPY_NAME:
        for (const auto& entry : side) {
          if (entry.first.first == name) present[entry.first];
        }
        break;
      case Kind::REOPEN:
      case Kind::PARTIAL:
        break;
      default:
        present[{name, tag}];
        break;
    }
  }
  return ops;
}

TEST_P(SofUpdate, RandomUpdatesReadBack) {
  for (uint32_t seed = 1; seed <= 200; seed++) {
    model_.clear();
    side_model_.clear();
    ASSERT_NO_FATAL_FAILURE(start("r" + std::to_string(seed) + ".sof"));
    std::vector<Op> ops = randomOps(seed, type_, side_model_);
    std::string trace = "seed " + std::to_string(seed) + ":";
    for (const Op& op : ops) trace += " " + describe(op);
    SCOPED_TRACE(trace);
    EXPECT_NO_FATAL_FAILURE(run(ops));
    sof_.close();
    side_.close();
  }
}

// ---- the bytes of the three updates ----

// After `x`/1 with 35 bytes and `a`/0 with none, each update leaves the zero-
// size object at offset 59, so the end of data stays there or beyond.
TEST(SofUpdateBytes, EmptyObjectAtTheEndKeepsTheEndOfData) {
  const std::string x = makeData(File::BINARY, 35, 1);
  const std::string y = makeData(File::BINARY, 10, 2);
  const std::string zeros(35, '\0');
  struct Update {
    const char* what;
    void (*update)(Sof&, const std::string&);
    std::string expected;
  };
  const Update updates[] = {
      {"remove", [](Sof& s, const std::string&) { ASSERT_TRUE(s.remove(L"x", 1)); },
       binarySof(zeros, {{1, 1, "a"}}, {{59, 0, 0, 1}})},
      {"shrink", [](Sof& s, const std::string&) { ASSERT_TRUE(s.resize(L"x", 1, 23)); },
       binarySof(x.substr(0, 23) + zeros.substr(23), {{0, 1, "x"}, {1, 1, "a"}},
                 {{59, 0, 0, 1}, {24, 1, 23, 0}})},
      {"partial shrink",
       [](Sof& s, const std::string&) {
         ASSERT_TRUE(s.find(0, 1));
         s.setPartialWrite(true);
         ASSERT_TRUE(s.resize(4));
         s.setPartialWrite(false);
       },
       binarySof(x.substr(0, 4) + zeros.substr(4), {{0, 1, "x"}, {1, 1, "a"}},
                 {{59, 0, 0, 1}, {24, 1, 4, 0}})},
      {"replace",
       [](Sof& s, const std::string& data) {
         ASSERT_TRUE(s.put(L"x", 1, 10));
         ASSERT_EQ(s.write(data.data(), 1, 10), 10);
       },
       binarySof(zeros + y, {{0, 1, "x"}, {1, 1, "a"}}, {{59, 0, 0, 1}, {59, 1, 10, 0}})},
  };
  for (const Update& u : updates) {
    SCOPED_TRACE(u.what);
    TempDir dir;
    std::string path = dir.file("b.sof");
    Sof sof;
    ASSERT_TRUE(sof.open(wide(path), File::WRITE_ONLY, File::BINARY));
    ASSERT_TRUE(sof.put(L"x", 1, 35));
    ASSERT_EQ(sof.write(x.data(), 1, 35), 35);
    ASSERT_TRUE(sof.put(L"a", 0, 0));
    ASSERT_NO_FATAL_FAILURE(u.update(sof, y));
    ASSERT_TRUE(sof.close());
    EXPECT_EQ(readBytes(path), u.expected);
    if (!sof.open(wide(path), File::READ_ONLY, File::BINARY)) {
      ADD_FAILURE() << "the file is refused";
      continue;
    }
    EXPECT_EQ(sof.getObjectSize(L"a", 0), 0);
    sof.close();
  }
}

INSTANTIATE_TEST_SUITE_P(BothTypes, SofUpdate, ::testing::Values(File::BINARY, File::TEXT),
                         [](const ::testing::TestParamInfo<File::TYPE>& param_info) {
                           return std::string(param_info.param == File::BINARY ? "Binary" : "Text");
                         });

}  // namespace
