// SofList: listings (display lines, tree, debug).
#include "SofList.h"

#include "Console.h"
#include "DebugLine.h"
#include "SofSymbolTable.h"

void SofList::putLine(const SysString& text) { Console::put(text); }

bool SofList::display(SysString& text, sof_index_node* node) const {
  text.clear(Integral::RESET);
  if (node == nullptr) return false;
  // A free slot of the table shows an empty name; an index the table does
  // not reach shows its number rather than ending the process.
  if (table_d != nullptr && node->name_d >= 0 && node->name_d <= table_d->getLastIndex()) {
    table_d->getSymbol(text, node->name_d);
  } else {
    text.concat(L'#');
    text.concat(node->name_d);
  }
  text.concat(L'.');
  text.concat(node->tag_d);
  text.concat(L":\t(pos = ");
  text.concat(node->position_d);
  text.concat(L", size = ");
  text.concat(node->size_d);
  text.concat(L')');
  return true;
}

// Pre-order listing, indented one space per level: a node's line comes before its left subtree,
// then its right. Null children print nothing; only a null at depth 0 reports an empty tree.
bool SofList::displayTree(sof_index_node* node, int32_t depth) const {
  if (node == nullptr) {
    if (depth == 0) putLine(SysString(L"empty tree"));
    return true;
  }
  SysString line;
  SysString text;
  for (int32_t i = 0; i < depth; i++) line.concat(L' ');
  display(text, node);
  line.concat(text);
  putLine(line);
  displayTree(node->left_d, depth + 1);
  displayTree(node->right_d, depth + 1);
  return true;
}

// Lists the nodes in key order by walking the shared node stack inside a frame of its own.
bool SofList::display() {
  if (root_d == nullptr) {
    putLine(SysString(L"empty tree"));
    return true;
  }
  int32_t count = 0;
  SysString text;
  sof_index_node* node = root_d;
  // The frame keeps stack entries pushed by a caller out of reach of this walk's pops; popFrame
  // below restores them.
  pushFrame();
  for (;;) {
    for (; node != nullptr; node = node->left_d) push(node);
    if (!pop(node)) break;
    display(text, node);
    putLine(text);
    count++;
    node = node->right_d;
  }
  popFrame();
  SysString total(L"----------------\ntotal of ");
  total.concat(count);
  total.concat(L" nodes");
  putLine(total);
  return true;
}

// When current_d is null, display leaves the text empty, so that line shows no node.
bool SofList::debug(const wchar_t* message) const {
  DebugLine out(CLASS_NAME, message);
  SysString node;
  display(node, current_d);
  putLine(out.compose(L"current_d", node));
  if (root_d == nullptr) {
    putLine(out.compose(L"root_d", static_cast<const void*>(nullptr)));
  } else {
    putLine(out.compose(L"root_d", SysString::getEmptyString()));
    displayTree(root_d, 0);
  }
  putLine(out.compose(L"debug_level_d", debug_level_d));
  return true;
}
