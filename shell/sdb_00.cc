// Sdb: construction and destruction.
#include "Sdb.h"

// A new Sdb starts at the first entry, with the default batch size, output directory and extension
// and a directory-preserve level of 0.
Sdb::Sdb()
    : batch_size_d(DEF_BATCH_SIZE),
      at_first_d(true),
      output_directory_d(DEF_OUT_DIR),
      new_extension_d(Filename::DEF_EXTENSION),
      stopped_d(false) {
  dir_preserve_d.assign(0);
}

// Open list files are closed and deleted before both lists are emptied.
Sdb::~Sdb() {
  closeLists();
  queue_d.clear(Integral::RESET);
  files_d.clear(Integral::RESET);
}

bool Sdb::fatal(const wchar_t* method, const char* file, int32_t line) {
  return Error::handle(CLASS_NAME, method, ERR, file, line);
}
