// SofList: the in-memory index of an object file.
//
// Maps a key (name index, tag) to the position and size of an object, keeps one
// current entry that the owner's accessors read and write, and answers which tag
// of a name comes first, last, next or before a given one. Keys order by name
// index, then tag, both as signed 32-bit numbers. The tree is kept height-
// balanced, so binary files, whose tags arrive in ascending order, cost log n per
// step rather than a list walk. An explicit stack with frames serves the walks,
// so walks of one index can nest. Nodes come from a pool private to the index.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Error.h"
#include "Integral.h"
#include "MemoryManager.h"
#include "SysString.h"

class SofSymbolTable;

// One entry of the index.
// The key and the links a search reads come first, within 24 bytes.
struct sof_index_node {
  int32_t name_d;
  int32_t tag_d;
  sof_index_node* left_d;
  sof_index_node* right_d;
  sof_index_node* parent_d;
  int32_t position_d;
  int32_t size_d;
  int32_t height_d;  // of the subtree under this node; a leaf is 1
};

class SofList {
 public:
  static const SysString CLASS_NAME;
  // The debug line of clear: header, node count, trailer.
  static const SysString CLEAR_HEADER;
  static const SysString CLEAR_TRAILER;
  static MemoryManager mgr_d;

  static constexpr int32_t ERR = 10100;
  static constexpr int32_t ERR_ADD = 10106;
  static constexpr int32_t ERR_DUP = 10107;
  static constexpr int32_t ERR_CURR = 10108;

  // The result of first, last, next and prev when there is no such entry
  // (the object file's NO_TAG).
  static constexpr int32_t NO_TAG = INT32_MIN + 1;  // 0x80000001
  // Slots added to the walk stack when it is full.
  static constexpr int32_t STACK_GROW = 2048;

  SofList();
  SofList(const SofList& other);
  ~SofList();
  SofList& operator=(const SofList& other) {
    assign(other);
    return *this;
  }

  static void* operator new(size_t size) { return mgr_d.getObject(size, CLASS_NAME); }
  static void operator delete(void* ptr) { mgr_d.release(ptr); }

  // ---- entries ----
  bool add(int32_t name, int32_t tag, int32_t position, int32_t size);
  bool find(int32_t name, int32_t tag);
  bool remove();
  bool clear(Integral::CMODE cmode = Integral::RESET);
  bool assign(const SofList& other);

  // ---- walks by name; each makes the entry found current ----
  int32_t first(int32_t name);
  int32_t last(int32_t name);
  int32_t next(int32_t name, int32_t tag);
  int32_t prev(int32_t name, int32_t tag);

  // Nodes in the subtree under `node`, all or of one name index.
  int32_t getCount(sof_index_node* node);
  int32_t getCount(sof_index_node* node, int32_t name);

  // ---- the current entry ----
  int32_t getPosition() const {
    return current_d != nullptr ? current_d->position_d : noCurrent(L"getPosition");
  }
  int32_t getSize() const {
    return current_d != nullptr ? current_d->size_d : noCurrent(L"getSize");
  }
  bool setPosition(int32_t position);
  bool setSize(int32_t size);

  // Key order of a node against a key (or a name index alone): LESSER when
  // the node's key is smaller, EQUAL, GREATER when it is larger.
  Integral::COMPARE compare(const sof_index_node* node, int32_t name, int32_t tag) const;
  Integral::COMPARE compare(const sof_index_node* node, int32_t name) const;

  // ---- the walk stack ----
  bool push(sof_index_node* node) {
    if (stack_top_d == stack_capacity_d && !growStack()) return false;
    stack_d[stack_top_d++].node = node;
    return true;
  }
  // Never below the current frame's start.
  bool pop(sof_index_node*& node) {
    if (stack_top_d > stack_frame_d) {
      node = stack_d[--stack_top_d].node;
      return true;
    }
    node = nullptr;
    return false;
  }
  bool pushFrame();
  bool popFrame();

  // ---- listings ----
  bool debug(const wchar_t* message) const;
  bool display();
  bool display(SysString& text, sof_index_node* node) const;
  bool displayTree(sof_index_node* node, int32_t depth) const;

  int32_t memSize() const;

  bool setTable(SofSymbolTable* table) {
    table_d = table;
    return true;
  }
  SofSymbolTable* getTable() const { return table_d; }
  sof_index_node* getRoot() const { return root_d; }
  bool setDebug(Integral::DEBUG level) {
    debug_level_d = level;
    return true;
  }
  Integral::DEBUG getDebug() const { return debug_level_d; }

 private:
  // A stack slot holds a node, or a saved frame start.
  union StackSlot {
    sof_index_node* node;
    intptr_t frame;
  };

  sof_index_node* root_d;
  sof_index_node* current_d;
  SofSymbolTable* table_d;
  StackSlot* stack_d;
  int32_t stack_capacity_d;
  int32_t stack_top_d;
  int32_t stack_frame_d;
  Integral::DEBUG debug_level_d;
  int32_t num_nodes_d;  // kept for memSize
  // The node the last add linked in and its in-order successor (null for
  // none): an add whose key falls between them goes straight to the first
  // one's right link. Cleared by anything that unlinks nodes.
  sof_index_node* added_d;
  sof_index_node* added_next_d;

  static sof_index_node* newNode();
  static void deleteNode(sof_index_node* node);

  // The highest node of a name index: every node of that name lies below it.
  sof_index_node* findStart(int32_t name) const;
  bool growStack();
  // Reports that no entry is current; -1.
  static int32_t noCurrent(const wchar_t* method);
  // The current entry has this key and no trace of the search is due.
  bool isCurrent(int32_t name, int32_t tag) const {
    return current_d != nullptr && current_d->name_d == name && current_d->tag_d == tag &&
           debug_level_d != Integral::ALL;
  }
  // Where a new node with this packed key goes: its parent (null for the
  // root), whether it is the parent's left child, and the node that will
  // follow it in key order (null for none). False for a key already present.
  bool findSlot(uint64_t key, sof_index_node*& parent, bool& left, sof_index_node*& next) const;
  // Sets the current entry and gives its tag, or NO_TAG for no node.
  int32_t select(sof_index_node* node);

  // Height balancing.
  void relink(sof_index_node* parent, sof_index_node* old_child, sof_index_node* new_child);
  sof_index_node* rotateLeft(sof_index_node* node);
  sof_index_node* rotateRight(sof_index_node* node);
  void rebalance(sof_index_node* node);

  // Writes one console line.
  static void putLine(const SysString& text);
};

inline const SysString SofList::CLASS_NAME{L"SofList"};
inline const SysString SofList::CLEAR_HEADER{L"SofList::clear deleted "};
inline const SysString SofList::CLEAR_TRAILER{L" nodes\n"};
inline MemoryManager SofList::mgr_d{sizeof(SofList), SofList::CLASS_NAME, MemoryManager::DEF_GROW};
