// SofList: key comparison, adding, finding and removing entries, the current entry.
#include "SofList.h"

#include <new>

namespace {

int32_t heightOf(const sof_index_node* node) { return node == nullptr ? 0 : node->height_d; }

void updateHeight(sof_index_node* node) {
  int32_t left = heightOf(node->left_d);
  int32_t right = heightOf(node->right_d);
  node->height_d = (left > right ? left : right) + 1;
}

// A key as one unsigned number in the same order: name index, then tag, both
// signed, so the hot paths make one comparison per node.
inline uint64_t packKey(int32_t name, int32_t tag) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(name) ^ 0x80000000u) << 32) |
         (static_cast<uint32_t>(tag) ^ 0x80000000u);
}

// Key order without the null check: <0, 0, >0 for the node's key below, equal
// to or above (name, tag).
inline int keyOrder(const sof_index_node* node, int32_t name, int32_t tag) {
  uint64_t key = packKey(node->name_d, node->tag_d);
  uint64_t wanted = packKey(name, tag);
  return key < wanted ? -1 : key == wanted ? 0 : 1;
}

}  // namespace

Integral::COMPARE SofList::compare(const sof_index_node* node, int32_t name, int32_t tag) const {
  if (node == nullptr) {
    Error::handle(CLASS_NAME, L"compare", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    return Integral::EQUAL;
  }
  int order = keyOrder(node, name, tag);
  return order < 0 ? Integral::LESSER : order == 0 ? Integral::EQUAL : Integral::GREATER;
}

Integral::COMPARE SofList::compare(const sof_index_node* node, int32_t name) const {
  if (node == nullptr) {
    Error::handle(CLASS_NAME, L"compare", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    return Integral::EQUAL;
  }
  if (node->name_d == name) return Integral::EQUAL;
  return node->name_d < name ? Integral::LESSER : Integral::GREATER;
}

// Keys arrive mostly in ascending order (a binary file's index part), so the
// slot right after the last node added is tried before a search from the root.
bool SofList::findSlot(uint64_t wanted, sof_index_node*& parent, bool& left,
                       sof_index_node*& next) const {
  if (added_d != nullptr && added_d->right_d == nullptr &&
      packKey(added_d->name_d, added_d->tag_d) < wanted &&
      (added_next_d == nullptr || packKey(added_next_d->name_d, added_next_d->tag_d) > wanted)) {
    parent = added_d;
    left = false;
    next = added_next_d;
    return true;
  }
  parent = nullptr;
  left = false;
  next = nullptr;
  for (sof_index_node* node = root_d; node != nullptr;) {
    const uint64_t key = packKey(node->name_d, node->tag_d);
    if (key == wanted) return false;
    parent = node;
    left = key > wanted;
    if (left) next = node;
    node = left ? node->left_d : node->right_d;
  }
  return true;
}

bool SofList::add(int32_t name, int32_t tag, int32_t position, int32_t size) {
  if (name == -1) return Error::handle(CLASS_NAME, L"add", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  sof_index_node* parent;
  bool left;
  sof_index_node* next;
  if (!findSlot(packKey(name, tag), parent, left, next)) {
    return Error::handle(CLASS_NAME, L"add", ERR_DUP, FCLIB_UNIT, __LINE__);
  }
  auto* node =
      new (newNode()) sof_index_node{name, tag, nullptr, nullptr, parent, position, size, 1};
  if (parent == nullptr) {
    root_d = node;
  } else if (left) {
    parent->left_d = node;
  } else {
    parent->right_d = node;
  }
  // Rotations keep the key order, so the successor found stays the new node's.
  rebalance(parent);
  num_nodes_d++;
  current_d = node;
  added_d = node;
  added_next_d = next;
  return true;
}

bool SofList::find(int32_t name, int32_t tag) {
  const uint64_t wanted = packKey(name, tag);
  for (sof_index_node* node = root_d; node != nullptr;) {
    const uint64_t key = packKey(node->name_d, node->tag_d);
    if (key == wanted) {
      current_d = node;
      return true;
    }
    node = key > wanted ? node->left_d : node->right_d;
  }
  return false;
}

bool SofList::remove() {
  if (current_d == nullptr) {
    return Error::handle(CLASS_NAME, L"remove", ERR_CURR, FCLIB_UNIT, __LINE__);
  }
  sof_index_node* node = current_d;
  current_d = nullptr;
  added_d = nullptr;
  added_next_d = nullptr;
  // A node with two children takes over its successor's entry; the successor,
  // which has no left child, is the one unlinked.
  if (node->left_d != nullptr && node->right_d != nullptr) {
    sof_index_node* successor = node->right_d;
    while (successor->left_d != nullptr) successor = successor->left_d;
    node->name_d = successor->name_d;
    node->tag_d = successor->tag_d;
    node->position_d = successor->position_d;
    node->size_d = successor->size_d;
    node = successor;
  }
  sof_index_node* child = node->left_d != nullptr ? node->left_d : node->right_d;
  sof_index_node* parent = node->parent_d;
  relink(parent, node, child);
  if (child != nullptr) child->parent_d = parent;
  deleteNode(node);
  num_nodes_d--;
  rebalance(parent);
  return true;
}

void SofList::relink(sof_index_node* parent, sof_index_node* old_child, sof_index_node* new_child) {
  if (parent == nullptr) {
    root_d = new_child;
  } else if (parent->left_d == old_child) {
    parent->left_d = new_child;
  } else {
    parent->right_d = new_child;
  }
}

sof_index_node* SofList::rotateLeft(sof_index_node* node) {
  sof_index_node* top = node->right_d;
  node->right_d = top->left_d;
  if (top->left_d != nullptr) top->left_d->parent_d = node;
  top->parent_d = node->parent_d;
  relink(node->parent_d, node, top);
  top->left_d = node;
  node->parent_d = top;
  updateHeight(node);
  updateHeight(top);
  return top;
}

sof_index_node* SofList::rotateRight(sof_index_node* node) {
  sof_index_node* top = node->left_d;
  node->left_d = top->right_d;
  if (top->right_d != nullptr) top->right_d->parent_d = node;
  top->parent_d = node->parent_d;
  relink(node->parent_d, node, top);
  top->right_d = node;
  node->parent_d = top;
  updateHeight(node);
  updateHeight(top);
  return top;
}

// Restores the height balance from a node upwards; stops where a subtree
// keeps its former height, since nothing above it changes.
void SofList::rebalance(sof_index_node* node) {
  while (node != nullptr) {
    const int32_t former = node->height_d;
    const int32_t left = heightOf(node->left_d);
    const int32_t right = heightOf(node->right_d);
    node->height_d = (left > right ? left : right) + 1;
    const int32_t balance = left - right;
    if (balance > 1) {
      if (heightOf(node->left_d->left_d) < heightOf(node->left_d->right_d)) {
        rotateLeft(node->left_d);
      }
      node = rotateRight(node);
    } else if (balance < -1) {
      if (heightOf(node->right_d->right_d) < heightOf(node->right_d->left_d)) {
        rotateRight(node->right_d);
      }
      node = rotateLeft(node);
    }
    if (node->height_d == former) break;
    node = node->parent_d;
  }
}

int32_t SofList::noCurrent(const wchar_t* method) {
  Error::handle(CLASS_NAME, method, ERR_CURR, FCLIB_UNIT, __LINE__);
  return -1;
}

bool SofList::setPosition(int32_t position) {
  if (current_d == nullptr) {
    return Error::handle(CLASS_NAME, L"setPosition", ERR_CURR, FCLIB_UNIT, __LINE__);
  }
  current_d->position_d = position;
  return true;
}

bool SofList::setSize(int32_t size) {
  if (current_d == nullptr) {
    return Error::handle(CLASS_NAME, L"setSize", ERR_CURR, FCLIB_UNIT, __LINE__);
  }
  current_d->size_d = size;
  return true;
}
