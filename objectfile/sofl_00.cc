// SofList: node pool, construction, clear, copy and memory size.
#include "SofList.h"

#include <vector>

#include "Console.h"

namespace {

// The pool of index nodes. Built on first use and left for the process exit
// (the manager keeps a pool with slots still out), so indexes of static
// lifetime can give their nodes back whenever they are destroyed.
MemoryManager& nodePool() {
  static MemoryManager pool(sizeof(sof_index_node), SofList::CLASS_NAME, MemoryManager::DEF_GROW);
  return pool;
}

}  // namespace

sof_index_node* SofList::newNode() { return static_cast<sof_index_node*>(nodePool().get()); }

void SofList::deleteNode(sof_index_node* node) { nodePool().release(node); }

SofList::SofList()
    : root_d(nullptr),
      current_d(nullptr),
      table_d(nullptr),
      stack_d(nullptr),
      stack_capacity_d(0),
      stack_top_d(0),
      stack_frame_d(0),
      debug_level_d(Integral::NONE),
      num_nodes_d(0),
      added_d(nullptr),
      added_next_d(nullptr) {}

SofList::SofList(const SofList& other) : SofList() { assign(other); }

SofList::~SofList() {
  clear(Integral::RESET);
  if (stack_d != nullptr) mgr_d.releaseBlock(stack_d);
}

bool SofList::clear(Integral::CMODE) {
  // In-order walk that reads each node's right link before deleting it.
  int32_t count = 0;
  pushFrame();
  sof_index_node* node = root_d;
  for (;;) {
    for (; node != nullptr; node = node->left_d) push(node);
    if (!pop(node)) break;
    sof_index_node* right = node->right_d;
    deleteNode(node);
    count++;
    node = right;
  }
  popFrame();
  if (debug_level_d == Integral::ALL) {
    SysString line(CLEAR_HEADER);
    line.concat(count);
    line.concat(CLEAR_TRAILER);
    Console::put(line);
  }
  root_d = nullptr;
  current_d = nullptr;
  num_nodes_d = 0;
  added_d = nullptr;
  added_next_d = nullptr;
  return true;
}

bool SofList::assign(const SofList& other) {
  if (&other == this) return true;
  clear(Integral::RESET);
  // The other index in key order, walked without touching its state.
  std::vector<const sof_index_node*> nodes;
  nodes.reserve(static_cast<size_t>(other.num_nodes_d));
  std::vector<const sof_index_node*> path;
  for (const sof_index_node* node = other.root_d; node != nullptr || !path.empty();) {
    if (node != nullptr) {
      path.push_back(node);
      node = node->left_d;
      continue;
    }
    node = path.back();
    path.pop_back();
    nodes.push_back(node);
    node = node->right_d;
  }
  // Name indices from the largest down, tags ascending within each.
  for (size_t end = nodes.size(); end > 0;) {
    size_t begin = end;
    while (begin > 0 && nodes[begin - 1]->name_d == nodes[end - 1]->name_d) begin--;
    for (size_t i = begin; i < end; i++) {
      add(nodes[i]->name_d, nodes[i]->tag_d, nodes[i]->position_d, nodes[i]->size_d);
    }
    end = begin;
  }
  debug_level_d = other.debug_level_d;
  return true;
}

// The 32-bit layout: eight 4-byte fields for the index, four values and three
// links for a node, one 4-byte pointer per stack slot.
int32_t SofList::memSize() const {
  constexpr int32_t OBJECT_SIZE = 32;
  constexpr int32_t NODE_SIZE = 28;
  constexpr int32_t POINTER_SIZE = 4;
  return OBJECT_SIZE + NODE_SIZE * num_nodes_d + POINTER_SIZE * stack_capacity_d;
}
