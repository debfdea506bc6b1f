// Sof: construction, destruction, the registry, assign, clear, memSize
#include "Sof.h"

#include <cstdlib>
#include <cstring>

#include "Console.h"
#include "DebugLine.h"
#include "Error.h"

namespace {
// Slots added to the registry each time registerPtr finds it full.
constexpr int32_t REGISTRY_GROW = 1024;
}

// Every Sof joins the registry on construction, and its index is pointed at this object's own
// table. The static flag makes the hook that hands errCloseAll to the error system be installed
// once, by the first Sof made.
Sof::Sof() {
  static bool hook_installed = false;
  index_d.setTable(&table_d);
  registerPtr();
  if (!hook_installed) {
    setErrorPointer();
    hook_installed = true;
  }
}

// An open file at destruction is only a warning; the object then updates and closes itself as
// close would, and leaves the registry in every case.
Sof::~Sof() {
  if (fp_d.isOpen()) {
    Error::handle(CLASS_NAME, L"destructor", ERR_FILE_DELETE, FCLIB_UNIT, __LINE__, Error::WARNING);
    // A writable file is brought up to date first, so nothing written is lost.
    if (fp_d.getMode() != File::READ_ONLY && !update() && !Error::isExiting()) {
      Error::handle(CLASS_NAME, L"destructor", ERR_UPDATE, FCLIB_UNIT, __LINE__);
    }
    if (!cleanUp()) {
      Error::handle(CLASS_NAME, L"destructor", ERR_FILE_CLOSE, FCLIB_UNIT, __LINE__);
    }
  }
  unRegisterPtr();
}

void Sof::setErrorPointer() { Error::setSofPointer(errCloseAll); }

// Free function in the form the error system's hook takes; it only forwards to closeAll.
bool errCloseAll() { return Sof::closeAll(); }

bool Sof::registerPtr() {
  // Grows when one slot is left, not when none is: with 1024 slots, the 1024th registration
  // (num_alloc_d 1023, 1023 + 1 >= 1024) grows first. alloc_size_d then takes size as the
  // reallocation left it.
  if (num_alloc_d + 1 >= alloc_size_d) {
    int32_t size = alloc_size_d;
    if (!mgr_d.reallocateBlock(allocated_d, size, REGISTRY_GROW)) {
      return Error::handle(CLASS_NAME, L"registerPtr", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
    }
    alloc_size_d = size;
  }
  allocated_d[num_alloc_d++] = this;
  registered_d = true;
  return true;
}

bool Sof::unRegisterPtr() {
  // closeAll may already have taken this object out.
  if (!registered_d || allocated_d == nullptr) {
    registered_d = false;
    return true;
  }
  // Removes this object's entry and shifts the later ones down one, so the registry stays packed
  // and in registration order.
  for (int32_t i = 0; i < num_alloc_d; i++) {
    if (allocated_d[i] == this) {
      memmove(allocated_d + i, allocated_d + i + 1,
              sizeof(Sof*) * static_cast<size_t>(num_alloc_d - i - 1));
      num_alloc_d--;
      registered_d = false;
      return true;
    }
  }
  // Registered yet absent from the table is a memory error, silenced while the error system is
  // exiting.
  registered_d = false;
  if (Error::isExiting()) return false;
  return Error::handle(CLASS_NAME, L"unRegisterPtr", Error::ERR_MEM, FCLIB_UNIT, __LINE__);
}

bool Sof::closeAll() {
  static const SysString opening(L"\nClosing all Sof files.");
  static const SysString closing(L"\nAll Sof files are closed.\n");
  static const SysString item_head(L"\n\tclosing ");
  static const SysString item_tail(L".\n");

  bool any_open = false;
  // Checks first whether any file is open, so the opening and closing messages appear only when
  // something is actually closed.
  for (int32_t i = 0; i < num_alloc_d && !any_open; i++) any_open = allocated_d[i]->isOpen();

  if (any_open) {
    Console::broadcast(opening);
    // Each file leaves the registry before it is closed, so a fatal report
    // raised while closing it cannot close it again.
    for (;;) {
      // Rescans from the front after each close, because unRegisterPtr shifts the entries down;
      // the loop ends when no registered file is open.
      int32_t i = 0;
      while (i < num_alloc_d && !allocated_d[i]->isOpen()) i++;
      if (i >= num_alloc_d) break;
      Sof* sof = allocated_d[i];
      sof->unRegisterPtr();
      SysString line(item_head);
      line.concat(sof->expanded_name_d);
      line.concat(item_tail);
      Console::broadcast(line);
      sof->close();
    }
    Console::broadcast(closing);
  }

  // The registry is left empty and usable: objects made later register
  // afresh, objects still alive leave silently.
  for (int32_t i = 0; i < num_alloc_d; i++) allocated_d[i]->registered_d = false;
  // Clearing registered_d above is what lets a later unRegisterPtr on a surviving object return
  // early instead of searching a table that no longer exists.
  if (allocated_d != nullptr) mgr_d.releaseBlock(allocated_d);
  allocated_d = nullptr;
  alloc_size_d = 0;
  num_alloc_d = 0;
  return true;
}

// Copies only the symbol table and the index, and only between objects of the same file type; this
// object's open file, names and positions stay as they were.
bool Sof::assign(const Sof& other) {
  if (file_type_d != other.file_type_d) {
    return Error::handle(CLASS_NAME, L"assign", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  if (!table_d.assign(other.table_d)) {
    return Error::handle(CLASS_NAME, L"assign", ERR_SYMBOL, FCLIB_UNIT, __LINE__);
  }
  if (!index_d.assign(other.index_d)) {
    return Error::handle(CLASS_NAME, L"assign", ERR_LIST, FCLIB_UNIT, __LINE__);
  }
  return true;
}

// The mode is ignored. Only a file open for writing can be cleared: index and table are emptied,
// the file is cut back to the end of its header, the position returns to the start and no data
// item is current (cur_data_d -1).
bool Sof::clear(Integral::CMODE) {
  if (!fp_d.isOpen() || fp_d.getMode() == File::READ_ONLY) {
    return Error::handle(CLASS_NAME, L"clear", Error::ERR_ROFILE, FCLIB_UNIT, __LINE__);
  }
  if (!index_d.clear(Integral::RESET)) {
    return Error::handle(CLASS_NAME, L"clear", ERR_LIST, FCLIB_UNIT, __LINE__);
  }
  if (!table_d.clear(Integral::RESET)) {
    return Error::handle(CLASS_NAME, L"clear", ERR_TABLE, FCLIB_UNIT, __LINE__);
  }
  if (!fp_d.truncate(end_of_header_d)) {
    return Error::handle(CLASS_NAME, L"clear", Error::ERR_IO, FCLIB_UNIT, __LINE__);
  }
  if (!fseek(0, File::SET)) {
    return Error::handle(CLASS_NAME, L"clear", Error::ERR_SEEK, FCLIB_UNIT, __LINE__);
  }
  cur_data_d = -1;
  return true;
}

int32_t Sof::memSize() const {
  // The scalar members as the 32-bit layout has them: seven longs, the type,
  // the delimiter and the debug level of 4 bytes, two flags and the checksum.
  constexpr int32_t scalars = 7 * 4 + 3 * 4 + 2 * 1 + 2;
  // The scalars add up to 28 + 12 + 2 + 2 = 44 bytes, on top of each owned object's own memSize.
  return name_d.memSize() + expanded_name_d.memSize() + fp_d.memSize() + table_d.memSize() +
         index_d.memSize() + cname_d.memSize() + version_d.memSize() + magic_d.memSize() + scalars;
}

bool Sof::debug(const wchar_t* message) const {
  DebugLine out(CLASS_NAME, message);
  out.put(L"name_d", name_d);
  out.put(L"expanded_name_d", expanded_name_d);
  // An unknown file type stops the dump with ERR_ENUM after only the two names are written; the
  // file and index print their own debug lines under the same message.
  if (file_type_d == File::TEXT) {
    out.put(L"file_type_d", File::TYPE_TEXT);
  } else if (file_type_d == File::BINARY) {
    out.put(L"file_type_d", File::TYPE_BINARY);
  } else {
    return Error::handle(CLASS_NAME, L"debug", Error::ERR_ENUM, FCLIB_UNIT, __LINE__);
  }
  fp_d.debug(message);
  out.put(L"delimiter_d", delimiter_d);
  out.put(L"end_of_header_d", end_of_header_d);
  out.put(L"end_of_data_d", end_of_data_d);
  out.put(L"cur_pos_d", cur_pos_d);
  out.put(L"partial_write_d", partial_write_d);
  out.put(L"cur_data_d", cur_data_d);
  out.put(L"disable_lock_d", disable_lock_d);
  out.put(L"lock_retry_d", lock_retry_d);
  out.put(L"lock_delay_d", lock_delay_d);
  out.put(L"file_checksum_d", static_cast<uint32_t>(file_checksum_d));
  index_d.debug(message);
  out.put(L"cname_d", cname_d);
  out.put(L"version_d", version_d);
  out.put(L"magic_d", magic_d);
  out.put(L"debug_level_d", debug_level_d);
  return true;
}
