// SofList: node pool, construction, clear, copy and memory size.
#include <cstdio>

#include "SofList.h"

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
      num_nodes_d(0) {}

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
    printf("SofList::clear deleted %ld nodes\n", static_cast<long>(count));
  }
  root_d = nullptr;
  current_d = nullptr;
  num_nodes_d = 0;
  return true;
}

bool SofList::assign(const SofList& other) {
  if (&other == this) return true;
  clear(Integral::RESET);
  // The walks below move the other index's current entry: put it back after.
  SofList& source = const_cast<SofList&>(other);
  sof_index_node* saved = source.current_d;
  // Name indices from the largest down, tags ascending within each.
  sof_index_node* node = source.root_d;
  while (node != nullptr && node->right_d != nullptr) node = node->right_d;
  while (node != nullptr) {
    int32_t name = node->name_d;
    for (int32_t tag = source.first(name); tag != NO_TAG; tag = source.next(name, tag)) {
      add(name, tag, source.current_d->position_d, source.current_d->size_d);
    }
    // The largest key of a smaller name index.
    sof_index_node* below = nullptr;
    for (sof_index_node* n = source.root_d; n != nullptr;) {
      if (n->name_d < name) {
        below = n;
        n = n->right_d;
      } else {
        n = n->left_d;
      }
    }
    node = below;
  }
  debug_level_d = other.debug_level_d;
  source.current_d = saved;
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
