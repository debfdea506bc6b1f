// CommandLine: construction, destruction and the value table.
#include "CommandLine.h"

#include <cstring>

#include "Error.h"

// Each constructor starts with no pointer table. init then sizes the lists and allocates a fresh
// table, and addFlags must come after init because it writes the four built-in flags into that
// table.
CommandLine::CommandLine()
    : sdb_d(nullptr), param_capacity_d(0), param_ptrs_d(nullptr), usage_printed_d(false) {
  debug_level_d = Integral::NONE;
  init();
  addFlags();
}

// setSdb runs before addFlags, so the Sdb's options take the first slots of the table and the
// built-in flags follow them.
CommandLine::CommandLine(Sdb& sdb)
    : sdb_d(nullptr), param_capacity_d(0), param_ptrs_d(nullptr), usage_printed_d(false) {
  debug_level_d = Integral::NONE;
  init();
  setSdb(sdb);
  addFlags();
}

// addFlags is not called here: assign copies the flag names, and registering them again would fail
// the duplicate-name check in addOptionParam.
CommandLine::CommandLine(const CommandLine& other)
    : sdb_d(nullptr), param_capacity_d(0), param_ptrs_d(nullptr), usage_printed_d(false) {
  debug_level_d = Integral::NONE;
  init();
  assign(other);
}

CommandLine::~CommandLine() { releaseTable(); }

void CommandLine::init() {
  param_names_d.setCapacity(DEF_CAPACITY, true);
  param_types_d.setCapacity(DEF_CAPACITY, true);
  param_used_d.setCapacity(DEF_CAPACITY, true);
  args_d.setCapacity(DEF_CAPACITY, true);
  renewTable(DEF_CAPACITY, nullptr, 0, L"default constructor");
}

void CommandLine::addFlags() {
  help_flag_d.clear();
  usage_flag_d.clear();
  version_flag_d.clear();
  echo_cmdl_flag_d.clear();
  addOptionParam(&help_flag_d, Boolean::name(), DEF_PARAM_HELP);
  addOptionParam(&usage_flag_d, Boolean::name(), DEF_PARAM_USAGE);
  addOptionParam(&version_flag_d, Boolean::name(), DEF_PARAM_VERSION);
  addOptionParam(&echo_cmdl_flag_d, Boolean::name(), DEF_PARAM_ECHO_CMDL);
}

// Allocates a table of capacity slots from mgr_d, copies the first count pointers of from (count
// is clipped to capacity) and zeroes the rest, then releases the old table. For example, capacity
// 16 and count 4 copy slots 0 to 3 and zero 12. If allocation fails, the error is reported and the
// old table stays. Capacity 0 only releases, leaving no table.
void CommandLine::renewTable(int32_t capacity, const void* const* from, int32_t count,
                             const wchar_t* method) {
  // The size is computed in 64 bits so a huge capacity cannot wrap. A block over INT32_MAX bytes
  // is treated as an allocation failure.
  int64_t nbytes = int64_t{capacity} * static_cast<int64_t>(sizeof(void*));
  void** table = nullptr;
  if (capacity > 0) {
    if (nbytes <= INT32_MAX)
      table = static_cast<void**>(mgr_d.getBlock(static_cast<int32_t>(nbytes)));
    if (table == nullptr) {
      Error::handle(CLASS_NAME, method, Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
      return;
    }
    if (count > capacity) count = capacity;
    if (count > 0) std::memcpy(table, from, sizeof(void*) * static_cast<size_t>(count));
    std::memset(table + count, 0, sizeof(void*) * static_cast<size_t>(capacity - count));
  }
  // The old table is released only after copying, because from may point into it (addOptionParam
  // passes param_ptrs_d).
  releaseTable();
  param_ptrs_d = table;
  param_capacity_d = capacity;
}

void CommandLine::releaseTable() {
  if (param_ptrs_d != nullptr) mgr_d.releaseBlock(param_ptrs_d);
  param_ptrs_d = nullptr;
  param_capacity_d = 0;
}
