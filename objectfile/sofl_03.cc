// SofList: walks by name (first, last, next, prev).
#include "SofList.h"

sof_index_node* SofList::findStart(int32_t name) const {
  sof_index_node* node = root_d;
  while (node != nullptr && node->name_d != name) {
    node = node->name_d > name ? node->left_d : node->right_d;
  }
  if (node != nullptr && debug_level_d == Integral::ALL) {
    SysString line(L"starting at node:");
    SysString text;
    display(text, node);
    line.concat(text);
    putLine(line);
  }
  return node;
}

int32_t SofList::select(sof_index_node* node) {
  if (node == nullptr) return NO_TAG;
  current_d = node;
  return node->tag_d;
}

int32_t SofList::first(int32_t name) {
  sof_index_node* found = nullptr;
  for (sof_index_node* node = findStart(name); node != nullptr;) {
    if (node->name_d == name) {
      found = node;
      node = node->left_d;
    } else {
      node = node->right_d;
    }
  }
  return select(found);
}

int32_t SofList::last(int32_t name) {
  sof_index_node* found = nullptr;
  for (sof_index_node* node = findStart(name); node != nullptr;) {
    if (node->name_d == name) {
      found = node;
      node = node->right_d;
    } else {
      node = node->left_d;
    }
  }
  return select(found);
}

namespace {

// The in-order neighbours of a node, through the parent links.
sof_index_node* successor(sof_index_node* node) {
  if (node->right_d != nullptr) {
    for (node = node->right_d; node->left_d != nullptr;) node = node->left_d;
    return node;
  }
  while (node->parent_d != nullptr && node->parent_d->right_d == node) node = node->parent_d;
  return node->parent_d;
}

sof_index_node* predecessor(sof_index_node* node) {
  if (node->left_d != nullptr) {
    for (node = node->left_d; node->right_d != nullptr;) node = node->right_d;
    return node;
  }
  while (node->parent_d != nullptr && node->parent_d->left_d == node) node = node->parent_d;
  return node->parent_d;
}

}  // namespace

// The smallest key above (name, tag) under the name's highest node; it belongs
// to the name exactly when the name has a tag above the given one. A walk that
// goes on from the current entry takes its in-order neighbour directly (the
// traced search is kept at the level that shows it).
int32_t SofList::next(int32_t name, int32_t tag) {
  if (isCurrent(name, tag)) {
    sof_index_node* found = successor(current_d);
    return select(found != nullptr && found->name_d == name ? found : nullptr);
  }
  sof_index_node* found = nullptr;
  for (sof_index_node* node = findStart(name); node != nullptr;) {
    if (node->name_d > name || (node->name_d == name && node->tag_d > tag)) {
      found = node;
      node = node->left_d;
    } else {
      node = node->right_d;
    }
  }
  return select(found != nullptr && found->name_d == name ? found : nullptr);
}

int32_t SofList::prev(int32_t name, int32_t tag) {
  if (isCurrent(name, tag)) {
    sof_index_node* found = predecessor(current_d);
    return select(found != nullptr && found->name_d == name ? found : nullptr);
  }
  sof_index_node* found = nullptr;
  for (sof_index_node* node = findStart(name); node != nullptr;) {
    if (node->name_d < name || (node->name_d == name && node->tag_d < tag)) {
      found = node;
      node = node->right_d;
    } else {
      node = node->left_d;
    }
  }
  return select(found != nullptr && found->name_d == name ? found : nullptr);
}
