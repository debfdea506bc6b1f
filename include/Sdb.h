// Sdb: the input files of a program that processes many files.
//
// Names come from the command line (arguments, and list files named with the
// option "l"); a list file is an object file holding objects named "Sdb",
// text (one entry per line) or binary (a count and that many pairs of a name
// and a list-file flag), and its entries may be list files again. The walk
// hands the names out one at a time and expands list files as it goes, a
// batch of names at a time, so a long list is never read whole. For each
// input name an output name is derived from three settings: an output
// directory, the number of trailing directory levels kept under it, and a new
// extension.
//
// Walk: gotoFirst, getName for the first name, gotoNext for each further one
// until it returns false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "Boolean.h"
#include "DoubleLinkedList.h"
#include "Error.h"
#include "Filename.h"
#include "Integral.h"
#include "Long.h"
#include "MemoryManager.h"
#include "Pair.h"
#include "Queue.h"
#include "Sof.h"
#include "Stack.h"
#include "String.h"
#include "Wrapper.h"

class Sdb {
 public:
  // An open list file: an object file that a container can hold by pointer.
  // Copies are refused (fatal 42101).
  class WSof : public Wrapper<Sof> {
   public:
    WSof() = default;
    WSof(const WSof&) : Wrapper<Sof>() { undefined(L"copy constructor", FCLIB_UNIT, __LINE__); }
    WSof& operator=(const WSof&) = delete;
    ~WSof() = default;
    bool assign(const WSof&) { return undefined(L"assign", FCLIB_UNIT, __LINE__); }
  };

  using Entry = Pair<Filename, Boolean>;

  static const String CLASS_NAME;
  static const String DEF_OUT_DIR;
  static const String DEF_PARAM;
  static const String LIST_FILE_MARKER;
  static const String LIST_FILE_OPTION;
  static MemoryManager mgr_d;
  static inline Integral::DEBUG debug_level_d = Integral::NONE;

  static constexpr int32_t DEF_BATCH_SIZE = 10;
  // Longest line read from a text list file.
  static constexpr int32_t MAX_LINE = 8192;

  static constexpr int32_t ERR = 45300;
  static constexpr int32_t ERR_NOTSDB = 45301;

  Sdb();
  Sdb(const Sdb&) = delete;
  Sdb& operator=(const Sdb&) = delete;
  // Closes and deletes the list files still open.
  ~Sdb();

  static void* operator new(size_t size) { return mgr_d.getObject(size, CLASS_NAME); }
  static void operator delete(void* ptr) { mgr_d.release(ptr); }
  static const String& name() { return CLASS_NAME; }

  // ---- the file list and the settings (sdb_05) ----
  // Equal settings, batch sizes and file lists (names and flags, exact).
  bool eq(const Sdb& other) const;
  // Closes the open list files and empties the queue and the file list;
  // RETAIN keeps the three settings, any other mode resets them. True.
  bool clear(Integral::CMODE cmode = Integral::RESET);
  // Appends a name (a list file when `is_list`), which becomes the current
  // entry; the text forms take the Unix convention. False when the list
  // refuses it.
  bool append(const Filename& file, bool is_list = false);
  bool append(const String& file, bool is_list = false);
  bool append(const wchar_t* file, bool is_list = false);
  // The three settings that transformName uses; false when the value cannot
  // be stored.

  bool setOutputDirectory(const String& dir) { return output_directory_d.assign(dir); }
  bool setDirPreserve(int32_t levels) { return dir_preserve_d.assign(levels); }
  bool setNewExtension(const String& ext) { return new_extension_d.assign(ext); }
  // The settings as the command line registers them.
  String& outputDirectory() { return output_directory_d; }
  Long& dirPreserve() { return dir_preserve_d; }
  String& newExtension() { return new_extension_d; }
  // The number of entries in the file list (list files counted once).
  int32_t length() const { return files_d.length(); }

  // ---- the walk and output names (sdb_06) ----
  // Rewinds to the first entry, closing the open list files; false when the
  // file list is empty.
  bool gotoFirst();
  // The name at the front of the walk, expanding list files as needed;
  // false when no name is left.
  bool getName(Filename& file);
  // Drops the front name; true when another one follows.
  bool gotoNext();
  // Queues up to a batch of names; how many, 0 at the end or after an
  // unusable list file (its name on the console and a warning).
  int32_t iterate();
  // Derives the output name of `input` from the three settings and creates
  // its directory; "-" stays "-", and an output that would be the input
  // itself is made unique. False, the output empty, when the input does not
  // exist.
  bool transformName(Filename& output, const Filename& input);

  // ---- list files (sdb_03) ----
  // Selects the object (name, tag) and reads it with readData; false when
  // there is no such object (no report) or readData fails.
  bool read(Sof& sof, int32_t tag, const String& name = CLASS_NAME);
  // Replaces the file list by the entries of the list object where `sof`
  // stands (text: one per line; binary: a count and pairs), keeping the three
  // settings. The parameter name `pname`, `size` and the flags `param` and
  // `nested` are not used. A text object gives true; a binary one false with
  // warning 7 when it cannot be read (the entries read stay).
  bool readData(Sof& sof, const String& pname = DEF_PARAM, int32_t size = -1, bool param = true,
                bool nested = false);
  // One line of a text list file: the characters go after what the name
  // already holds. True when the line yields an entry.
  static bool parse(Filename& file, bool& is_list, const String& line);

 private:
  DoubleLinkedList<Entry> files_d{DstrBase::SYSTEM};
  Queue<Filename> queue_d{DstrBase::SYSTEM};
  Stack<WSof> open_lists_d{DstrBase::USER};
  Stack<Long> tags_d{DstrBase::SYSTEM};
  Stack<Long> counts_d{DstrBase::SYSTEM};
  int32_t batch_size_d;
  bool at_first_d;
  String output_directory_d;
  Long dir_preserve_d;
  String new_extension_d;
  // Set when a list file could not be used: the walk ends there until it is
  // rewound.
  bool stopped_d;

  // Device and inode of each open list file, innermost last ({0, 0} when
  // unknown): a list file already open in the nesting is not opened again.
  using FileId = std::pair<uint64_t, uint64_t>;
  std::vector<FileId> open_ids_d;

  // Pops, closes and deletes every open list file with its tag and count;
  // false when a tag or count was missing. Ends a stopped walk.
  bool closeLists();
  // The same for the top list file (its tag already popped when tag_popped).
  bool closeTop(bool tag_popped);
  // The steps of a fill. One item from the open list files (a name with its
  // flag, or a text line); false when none is left or one could not be used.
  bool takeFromLists(Filename& file, bool& is_list, String& line);
  // One item from the current object of the top list file; false when the
  // object is done.
  bool readItem(Filename& file, bool& is_list, String& line);
  // Moves the top list file on to its next object named "Sdb", closing it
  // when there is none; false when that object cannot be selected (reported).
  bool nextObject();
  // The next entry of the file list; false at its end.
  bool takeEntry(Filename& file, bool& is_list);
  // Opens a list file and selects its first object named "Sdb"; false when
  // it cannot be used (reported).
  bool openList(const Filename& file);
  // The entry count of a binary object (0 for a text one).
  static int32_t entryCount(Sof& sof);
  // Deletes an unusable list file (none when null); its name on the console
  // and the warning. False.
  static bool unusable(WSof* sof, const Filename& file, int32_t code, int32_t line);
  static bool fatal(const wchar_t* method, const char* file, int32_t line);
};

inline const String Sdb::CLASS_NAME{L"Sdb"};
inline const String Sdb::DEF_OUT_DIR{L""};
inline const String Sdb::DEF_PARAM{L"files"};
inline const String Sdb::LIST_FILE_MARKER{L"(list) "};
inline const String Sdb::LIST_FILE_OPTION{L"l"};
inline MemoryManager Sdb::mgr_d{sizeof(Sdb), Sdb::CLASS_NAME, MemoryManager::DEF_GROW};
