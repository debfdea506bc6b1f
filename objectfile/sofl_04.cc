// SofList: the walk stack with frames, and counting nodes.
#include "SofList.h"

bool SofList::growStack() {
  static_assert(sizeof(StackSlot) == sizeof(void*));
  return mgr_d.reallocateBlock(stack_d, stack_capacity_d, STACK_GROW);
}

bool SofList::pushFrame() {
  push(nullptr);
  stack_d[stack_top_d - 1].frame = stack_frame_d;
  stack_frame_d = stack_top_d;
  return true;
}

bool SofList::popFrame() {
  stack_top_d = stack_frame_d;
  if (stack_frame_d > 0) {
    stack_top_d = stack_frame_d - 1;
    stack_frame_d = static_cast<int32_t>(stack_d[stack_top_d].frame);
  } else {
    stack_frame_d = 0;
  }
  return true;
}

int32_t SofList::getCount(sof_index_node* node) {
  int32_t count = 0;
  pushFrame();
  for (;;) {
    for (; node != nullptr; node = node->left_d) push(node);
    if (!pop(node)) break;
    count++;
    node = node->right_d;
  }
  popFrame();
  return count;
}

// Visits only the subtrees that can hold the name: its nodes form one run of
// the key order.
int32_t SofList::getCount(sof_index_node* node, int32_t name) {
  int32_t count = 0;
  pushFrame();
  if (node != nullptr) push(node);
  while (pop(node)) {
    if (node->name_d == name) count++;
    if (node->name_d >= name && node->left_d != nullptr) push(node->left_d);
    if (node->name_d <= name && node->right_d != nullptr) push(node->right_d);
  }
  popFrame();
  return count;
}
