// Tests of SofList: key order with signed tags, walks, removal, balance,
// the walk stack, copies, listings and reports.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "Console.h"
#include "SofList.h"
#include "SofSymbolTable.h"
#include "TempDir.h"
#include "TestHelpers.h"

namespace {

constexpr int32_t NO_TAG = SofList::NO_TAG;

// Checks the links, the key order and the height balance of a subtree; gives
// its height.
int checkSubtree(const sof_index_node* node, const sof_index_node* parent, int& count) {
  if (node == nullptr) return 0;
  EXPECT_EQ(node->parent_d, parent);
  count++;
  auto before = [](const sof_index_node* a, const sof_index_node* b) {
    return std::make_pair(a->name_d, a->tag_d) < std::make_pair(b->name_d, b->tag_d);
  };
  if (node->left_d != nullptr) {
    EXPECT_TRUE(before(node->left_d, node));
  }
  if (node->right_d != nullptr) {
    EXPECT_TRUE(before(node, node->right_d));
  }
  int left = checkSubtree(node->left_d, node, count);
  int right = checkSubtree(node->right_d, node, count);
  EXPECT_LE(std::abs(left - right), 1);
  return std::max(left, right) + 1;
}

int checkTree(const SofList& index) {
  int count = 0;
  int height = checkSubtree(index.getRoot(), nullptr, count);
  if (count > 0) {
    // The height must stay within about 1.45 log2(n + 2); for 15 nodes that is 1.45 * 4.09, about
    // 5.9.
    EXPECT_LE(height, 1.45 * std::log2(count + 2));
  }
  return count;
}

std::vector<int32_t> walkUp(SofList& index, int32_t name) {
  std::vector<int32_t> tags;
  // next is asked for the tag that follows the one just returned, and NO_TAG ends the walk.
  for (int32_t t = index.first(name); t != NO_TAG; t = index.next(name, t)) tags.push_back(t);
  return tags;
}

std::vector<int32_t> walkDown(SofList& index, int32_t name) {
  std::vector<int32_t> tags;
  for (int32_t t = index.last(name); t != NO_TAG; t = index.prev(name, t)) tags.push_back(t);
  return tags;
}

TEST(SofList, EmptyIndex) {
  SofList index;
  // The empty index costs 32 bytes before any walk has run.
  EXPECT_EQ(index.memSize(), 32);
  EXPECT_EQ(index.first(0), NO_TAG);
  EXPECT_EQ(index.last(0), NO_TAG);
  EXPECT_EQ(index.next(0, 0), NO_TAG);
  EXPECT_EQ(index.prev(0, 0), NO_TAG);
  EXPECT_FALSE(index.find(0, 0));
  EXPECT_EQ(index.getCount(index.getRoot()), 0);
  EXPECT_EQ(index.getCount(index.getRoot(), 0), 0);
  // The walks have taken one step of stack slots.
  EXPECT_EQ(index.memSize(), 32 + 4 * 2048);
}

TEST(SofList, TagsOrderAsSignedNumbers) {
  SofList index;
  // As a signed number this is INT32_MIN + 4, so it orders before -3 even though its unsigned
  // value is the largest of the three.
  const int32_t low = static_cast<int32_t>(0x80000004u);
  for (int32_t tag : {5, -3, low}) EXPECT_TRUE(index.add(0, tag, tag, 1));
  EXPECT_EQ(walkUp(index, 0), (std::vector<int32_t>{low, -3, 5}));
  EXPECT_EQ(walkDown(index, 0), (std::vector<int32_t>{5, -3, low}));
  EXPECT_EQ(index.first(0), low);
  // first makes the found entry current; each entry's position was set to its own tag, so the
  // position is low.
  EXPECT_EQ(index.getPosition(), low);
}

TEST(SofList, WalksSeeOnlyTheirName) {
  SofList index;
  // Names 0 to 4 with interleaved tags; name 2 left empty.
  for (int32_t tag = -20; tag <= 20; tag += 4) {
    // Name n gets tags -20 + n to 20 + n in steps of 4, which makes 11 tags; each position is n *
    // 1000 + tag and each size is tag + 100. Name 1, for example, runs from -19 to 21.
    for (int32_t name : {4, 0, 3, 1}) index.add(name, tag + name, name * 1000 + tag, tag + 100);
  }
  checkTree(index);
  struct Case {
    int32_t name, first, last;
  };
  // Names 2, 5 and -7 have no entries, so first and last give NO_TAG even though names 1 and 3 lie
  // on either side of 2.
  const Case cases[] = {{0, -20, 20}, {1, -19, 21},        {2, NO_TAG, NO_TAG}, {3, -17, 23},
                        {4, -16, 24}, {5, NO_TAG, NO_TAG}, {-7, NO_TAG, NO_TAG}};
  for (const Case& c : cases) {
    EXPECT_EQ(index.first(c.name), c.first) << c.name;
    EXPECT_EQ(index.last(c.name), c.last) << c.name;
    if (c.first != NO_TAG) {
      EXPECT_EQ(walkUp(index, c.name).size(), 11u);
      EXPECT_EQ(walkDown(index, c.name).size(), 11u);
      EXPECT_EQ(index.getCount(index.getRoot(), c.name), 11);
    } else {
      EXPECT_EQ(index.getCount(index.getRoot(), c.name), 0);
    }
  }
  // Four names with 11 entries each.
  EXPECT_EQ(index.getCount(index.getRoot()), 44);
}

TEST(SofList, NextAndPrevFromTagsNotInTheIndex) {
  SofList index;
  for (int32_t tag : {10, 20, 30}) index.add(1, tag, tag, 0);
  // Tags 25 and 15 under names 0 and 2 fall between name 1's tags and must never turn up in name
  // 1's walks.
  index.add(0, 25, 0, 0);
  index.add(2, 15, 0, 0);
  struct Case {
    int32_t tag, next, prev;
  };
  // next gives the smallest tag of name 1 above the given one and prev the largest tag below it,
  // whether or not the given tag is present. From 15, for example, next gives 20 and prev gives
  // 10.
  const Case cases[] = {
      {INT32_MIN, 10, NO_TAG}, {9, 10, NO_TAG},  {10, 20, NO_TAG},       {15, 20, 10}, {25, 30, 20},
      {30, NO_TAG, 20},        {31, NO_TAG, 30}, {INT32_MAX, NO_TAG, 30}};
  for (const Case& c : cases) {
    EXPECT_EQ(index.next(1, c.tag), c.next) << c.tag;
    EXPECT_EQ(index.prev(1, c.tag), c.prev) << c.tag;
  }
}

TEST(SofList, CurrentEntry) {
  SofList index;
  index.add(0, 1, 100, 10);
  index.add(0, 2, 200, 20);
  EXPECT_EQ(index.getPosition(), 200);  // add makes the new entry current
  EXPECT_TRUE(index.find(0, 1));
  EXPECT_EQ(index.getSize(), 10);
  // Both setters change the entry made current by find, entry (0, 1).
  EXPECT_TRUE(index.setPosition(150));
  EXPECT_TRUE(index.setSize(-1));
  // Misses leave the current entry alone.
  EXPECT_FALSE(index.find(0, 3));
  EXPECT_EQ(index.next(0, 2), NO_TAG);
  EXPECT_EQ(index.first(7), NO_TAG);
  EXPECT_EQ(index.getPosition(), 150);
  EXPECT_EQ(index.getSize(), -1);
  // last makes (0, 2) current again, so the position shows its 200.
  EXPECT_EQ(index.last(0), 2);
  EXPECT_EQ(index.getPosition(), 200);
}

TEST(SofList, RemoveKeepsEveryOtherKey) {
  SofList index;
  // The positions are tag * 10 and the sizes are tag, so every surviving entry can be checked for
  // its own data below.
  for (int32_t tag = 1; tag <= 15; tag++) index.add(0, tag, tag * 10, tag);
  // The root of a full tree has two children.
  int32_t root_tag = index.getRoot()->tag_d;
  ASSERT_NE(index.getRoot()->left_d, nullptr);
  ASSERT_NE(index.getRoot()->right_d, nullptr);
  ASSERT_TRUE(index.find(0, root_tag));
  EXPECT_TRUE(index.remove());
  checkTree(index);
  std::vector<int32_t> expected;
  for (int32_t tag = 1; tag <= 15; tag++) {
    if (tag != root_tag) expected.push_back(tag);
  }
  EXPECT_EQ(walkUp(index, 0), expected);
  for (int32_t tag : expected) {
    ASSERT_TRUE(index.find(0, tag));
    EXPECT_EQ(index.getPosition(), tag * 10);
    EXPECT_EQ(index.getSize(), tag);
  }
  EXPECT_FALSE(index.find(0, root_tag));
}

// Adds and removes drawn by `draw` against an ordered map; the tree stays
// balanced and every walk agrees with the map.
void matchAnOrderedMap(const std::function<std::pair<int32_t, int32_t>(std::mt19937&)>& draw) {
  // The fixed seed makes every run draw the same 4000 operations.
  std::mt19937 random(27);
  SofList index;
  std::map<std::pair<int32_t, int32_t>, int32_t> model;
  for (int step = 0; step < 4000; step++) {
    const auto [name, tag] = draw(random);
    // About two draws in three are adds, and a key already present is skipped, since a second add
    // of it ends the process. The rest remove the key only if the map holds it.
    if (random() % 3 != 0) {
      if (model.count({name, tag}) == 0) {
        // Each entry's position is the step it was added at, and the final loop checks it.
        ASSERT_TRUE(index.add(name, tag, step, -step));
        model[{name, tag}] = step;
      }
    } else if (model.count({name, tag}) != 0) {
      ASSERT_TRUE(index.find(name, tag));
      index.remove();
      model.erase({name, tag});
    }
    // The whole tree is checked every 500 steps, and its node count must match the map.
    if (step % 500 == 0) {
      EXPECT_EQ(checkTree(index), static_cast<int>(model.size()));
    }
  }
  EXPECT_EQ(checkTree(index), static_cast<int>(model.size()));
  for (int32_t name = 0; name < 4; name++) {
    std::vector<int32_t> expected;
    for (const auto& [key, position] : model) {
      if (key.first == name) expected.push_back(key.second);
    }
    EXPECT_EQ(walkUp(index, name), expected);
    EXPECT_EQ(walkDown(index, name), std::vector<int32_t>(expected.rbegin(), expected.rend()));
  }
  for (const auto& [key, position] : model) {
    ASSERT_TRUE(index.find(key.first, key.second));
    EXPECT_EQ(index.getPosition(), position);
  }
}

TEST(SofList, RandomOperationsMatchAnOrderedMap) {
  matchAnOrderedMap([](std::mt19937& random) {
    // Four names and tags from -100 to 99, so keys repeat often and removes often find their key.
    return std::make_pair(static_cast<int32_t>(random() % 4),
                          static_cast<int32_t>(random() % 200) - 100);
  });
}

// Mostly ascending runs within a name, with jumps back and across names, and
// removes between them: the adds that follow the last one added.
TEST(SofList, AscendingRunsMatchAnOrderedMap) {
  // name and tag are captured by reference, so each draw continues from the key of the previous
  // draw.
  int32_t name = 0;
  int32_t tag = 0;
  matchAnOrderedMap([&](std::mt19937& random) {
    if (random() % 16 == 0) {
      name = static_cast<int32_t>(random() % 4);
      tag = static_cast<int32_t>(random() % 200) - 100;
    } else {
      // The step is -1, 0, 1 or 2; most adds therefore land just after the last key added.
      tag += static_cast<int32_t>(random() % 4) - 1;  // sometimes a step back or a repeat
    }
    return std::make_pair(name, tag);
  });
}

TEST(SofList, AscendingTagsStayShallow) {
  SofList index;
  for (int32_t tag = 0; tag < 100000; tag++) index.add(1, tag, tag, 0);
  EXPECT_EQ(checkTree(index), 100000);
  // 100000 entries need at least 17 levels, so a height of 18 leaves room for only one extra
  // level.
  EXPECT_LE(index.getRoot()->height_d, 18);
}

TEST(SofList, AssignCopiesEntriesAndRestoresTheSourceCurrent) {
  SofSymbolTable table;
  SofList source;
  for (int32_t name = 0; name < 3; name++) {
    // Three names with tags 5 down to -4 make 30 entries; positions are name * 100 + tag and sizes
    // are tag squared.
    for (int32_t tag = 5; tag > -5; tag--) source.add(name, tag, name * 100 + tag, tag * tag);
  }
  source.setDebug(Integral::DETAILED);
  // This makes (1, 2) current, with position 102; assign must leave the source's current entry as
  // it was.
  source.find(1, 2);
  SofList copy;
  copy.setTable(&table);
  // An entry the copy held before the assign; the assign must drop it.
  copy.add(9, 9, 9, 9);
  EXPECT_TRUE(copy.assign(source));
  EXPECT_EQ(source.getPosition(), 102);
  // assign keeps the copy's own table but takes the source's debug level.
  EXPECT_EQ(copy.getTable(), &table);
  EXPECT_EQ(copy.getDebug(), Integral::DETAILED);
  EXPECT_EQ(checkTree(copy), 30);
  EXPECT_FALSE(copy.find(9, 9));
  for (int32_t name = 0; name < 3; name++) {
    EXPECT_EQ(walkUp(copy, name), walkUp(source, name));
    for (int32_t tag = -4; tag <= 5; tag++) {
      ASSERT_TRUE(copy.find(name, tag));
      EXPECT_EQ(copy.getPosition(), name * 100 + tag);
      EXPECT_EQ(copy.getSize(), tag * tag);
    }
  }
  // The copy constructor copies all 30 entries; clear then empties the tree, so the root is null
  // and walks find nothing.
  SofList constructed(source);
  EXPECT_EQ(constructed.getCount(constructed.getRoot()), 30);
  EXPECT_TRUE(constructed.clear());
  EXPECT_EQ(constructed.getRoot(), nullptr);
  EXPECT_EQ(constructed.first(0), NO_TAG);
}

TEST(SofList, StackFrames) {
  SofList index;
  // The nodes are only pushed and popped as addresses, so their contents never matter.
  sof_index_node a{}, b{}, c{};
  sof_index_node* node = nullptr;
  // A pop on an empty stack fails and leaves node untouched.
  EXPECT_FALSE(index.pop(node));
  EXPECT_EQ(node, nullptr);
  index.push(&a);
  index.pushFrame();
  index.push(&b);
  index.pushFrame();
  index.push(&c);
  EXPECT_TRUE(index.pop(node));
  EXPECT_EQ(node, &c);
  EXPECT_FALSE(index.pop(node));  // never below the frame
  index.popFrame();
  // A walk inside the frame leaves it as it was.
  index.add(0, 1, 0, 0);
  index.add(0, 2, 0, 0);
  EXPECT_EQ(index.getCount(index.getRoot()), 2);
  EXPECT_TRUE(index.pop(node));
  EXPECT_EQ(node, &b);
  EXPECT_FALSE(index.pop(node));
  index.popFrame();
  EXPECT_TRUE(index.pop(node));
  EXPECT_EQ(node, &a);
  index.popFrame();
  EXPECT_FALSE(index.pop(node));
  // The stack grows 2048 slots at a time.
  for (int i = 0; i < 2049; i++) index.push(&a);
  // The 2049th push grows the stack from 2048 to 4096 slots, so it takes 16384 bytes.
  EXPECT_EQ(index.memSize(), 32 + 2 * 28 + 4 * 4096);
}

TEST(SofList, DisplayLine) {
  SofSymbolTable table;
  table.add(3, 1, SysString(L"abc"));
  SofList index;
  index.add(3, 7, 100, 20);
  index.add(4, -2, 0, -1);
  SysString text;
  EXPECT_TRUE(
      index.display(text, index.getRoot()->tag_d == 7 ? index.getRoot() : index.getRoot()->left_d));
  // Without a table, the name is shown as # followed by its number.
  EXPECT_STREQ(text.getValue(), L"#3.7:\t(pos = 100, size = 20)");
  index.setTable(&table);
  index.find(3, 7);
  sof_index_node* node = index.getRoot();
  if (node->tag_d != 7) node = node->left_d;
  EXPECT_TRUE(index.display(text, node));
  EXPECT_STREQ(text.getValue(), L"abc.7:\t(pos = 100, size = 20)");
  // A null node gives false and leaves the text empty.
  EXPECT_FALSE(index.display(text, nullptr));
  EXPECT_EQ(text.length(), 0);

  // A free slot of the table shows an empty name.
  SofSymbolTable gap;
  gap.add(SysString(L"a"));
  gap.add(SysString(L"b"));
  // Slot 0 is freed while "b" keeps slot 1, so name 0 falls on the free slot.
  gap.remove(0);
  SofList other;
  other.setTable(&gap);
  other.add(0, 7, 100, 20);
  EXPECT_TRUE(other.display(text, other.getRoot()));
  EXPECT_STREQ(text.getValue(), L".7:\t(pos = 100, size = 20)");
}

TEST(SofList, ConsoleListings) {
  ChildResult r = runInChild([] {
    SofSymbolTable table;
    table.add(SysString(L"x"));
    SofList index;
    index.setTable(&table);
    // An empty index prints "empty tree" both from display and from displayTree.
    index.display();
    index.displayTree(nullptr, 0);
    index.debug(L"empty");
    // Ascending adds rotate: 2 becomes the root with 1 and 3 below.
    for (int32_t tag = 1; tag <= 3; tag++) index.add(0, tag, tag * 10, tag);
    // Name 1 has no entry in the table, so it is listed as #1.
    index.add(1, 4, 40, 4);
    index.display();
    // displayTree indents each entry one space per level below the root.
    index.displayTree(index.getRoot(), 0);
    index.find(0, 3);
    index.debug(L"full");
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "empty tree\n"
            "empty tree\n"
            "<SofList::empty> current_d = \n"
            "<SofList::empty> root_d = null\n"
            "<SofList::empty> debug_level_d = none\n"
            "x.1:\t(pos = 10, size = 1)\n"
            "x.2:\t(pos = 20, size = 2)\n"
            "x.3:\t(pos = 30, size = 3)\n"
            "#1.4:\t(pos = 40, size = 4)\n"
            "----------------\ntotal of 4 nodes\n"
            "x.2:\t(pos = 20, size = 2)\n"
            " x.1:\t(pos = 10, size = 1)\n"
            " x.3:\t(pos = 30, size = 3)\n"
            "  #1.4:\t(pos = 40, size = 4)\n"
            "<SofList::full> current_d = x.3:\t(pos = 30, size = 3)\n"
            "<SofList::full> root_d = \n"
            "x.2:\t(pos = 20, size = 2)\n"
            " x.1:\t(pos = 10, size = 1)\n"
            " x.3:\t(pos = 30, size = 3)\n"
            "  #1.4:\t(pos = 40, size = 4)\n"
            "<SofList::full> debug_level_d = none\n");
}

TEST(SofList, DebugLevelAllTracesWalksAndClear) {
  ChildResult r = runInChild([] {
    SofList index;
    index.add(0, 1, 0, 0);
    index.add(0, 2, 0, 0);
    index.add(1, 3, 0, 0);
    index.setDebug(Integral::ALL);
    // At level ALL, a walk prints the node it starts from.
    index.first(1);
    index.next(5, 0);  // an absent name prints nothing
    // clear reports how many nodes it deleted, and the destructor's clear later reports 0.
    index.clear(Integral::RESET);
    index.debug(L"m");
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "starting at node:#1.3:\t(pos = 0, size = 0)\n"
            "SofList::clear deleted 3 nodes\n"
            "<SofList::m> current_d = \n"
            "<SofList::m> root_d = null\n"
            "<SofList::m> debug_level_d = all\n"
            "SofList::clear deleted 0 nodes\n");  // the destructor's clear
}

// The line of clear goes where the console goes.
TEST(SofList, ClearLineFollowsTheConsole) {
  TempDir dir;
  const std::string path = dir.file("console");
  ChildResult r = runInChild([&] {
    SofList index;
    index.add(0, 1, 0, 0);
    index.setDebug(Integral::ALL);
    Console::open(wide(path), File::WRITE_ONLY);
    // The clear line is written while the console points to the file, so stdout stays empty.
    index.clear(Integral::RESET);
    Console::close();
    // The debug level is set back to none before the destructor runs its own clear, so no second
    // line appears.
    index.setDebug(Integral::NONE);
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(readBytes(path), "SofList::clear deleted 1 nodes\n");
}

// Every report of the class ends the process.
TEST(SofList, FatalReports) {
  struct Case {
    const char* what;
    std::function<void(SofList&)> body;
    std::string expected;
  };
  auto report = [](const std::string& method, const std::string& code, const std::string& message) {
    // The error code is given as text and turned into a number for fatalReport.
    return fatalReport("sofl_01", "SofList", method, std::stoi(code), message);
  };
  const std::string unset = "Current node not set";
  const std::vector<Case> cases = {
      {"add -1", [](SofList& l) { l.add(-1, 0, 0, 0); }, report("add", "52", "Invalid argument")},
      {"add twice",
       [](SofList& l) {
         l.add(0, 1, 0, 0);
         l.add(0, 1, 5, 5);
       },
       report("add", "10107", "Object already in index")},
      {"remove unset", [](SofList& l) { l.remove(); }, report("remove", "10108", unset)},
      {"remove twice",
       [](SofList& l) {
         l.add(0, 1, 0, 0);
         l.remove();
         l.remove();
       },
       report("remove", "10108", unset)},
      {"getPosition", [](SofList& l) { l.getPosition(); }, report("getPosition", "10108", unset)},
      {"getSize", [](SofList& l) { l.getSize(); }, report("getSize", "10108", unset)},
      {"setPosition", [](SofList& l) { l.setPosition(1); }, report("setPosition", "10108", unset)},
      {"setSize", [](SofList& l) { l.setSize(1); }, report("setSize", "10108", unset)},
      {"after clear",
       [](SofList& l) {
         l.add(0, 1, 0, 0);
         l.clear();
         l.getSize();
       },
       report("getSize", "10108", unset)},
      {"compare key", [](SofList& l) { l.compare(nullptr, 0, 0); },
       report("compare", "52", "Invalid argument")},
      {"compare name", [](SofList& l) { l.compare(nullptr, 0); },
       report("compare", "52", "Invalid argument")},
  };
  // Each case ends its process, so each one runs in its own child.
  for (const Case& c : cases) {
    ChildResult r = runInChild([&c] {
      SofList l;
      c.body(l);
    });
    EXPECT_TRUE(endsFatally(r, c.expected)) << c.what;
  }
}

TEST(SofList, Compare) {
  SofList index;
  index.add(2, -5, 0, 0);
  const sof_index_node* node = index.getRoot();
  // compare places the node's key against the given one: node (2, -5) is lesser than (2, 0) and
  // greater than (2, INT32_MIN).
  EXPECT_EQ(index.compare(node, 2, -5), Integral::EQUAL);
  EXPECT_EQ(index.compare(node, 2, 0), Integral::LESSER);
  EXPECT_EQ(index.compare(node, 2, INT32_MIN), Integral::GREATER);
  EXPECT_EQ(index.compare(node, 1, 100), Integral::GREATER);
  // With a name alone, only names are compared: name 2 is lesser than 3 and equal to 2.
  EXPECT_EQ(index.compare(node, 3), Integral::LESSER);
  EXPECT_EQ(index.compare(node, 2), Integral::EQUAL);
}

}  // namespace
