// File: the registry of temporary files.
#include <cstdlib>

#include "Error.h"
#include "File.h"

bool File::registerTemp(const SysString& name) {
  // Room for one more name and a spare entry.
  if (temp_num_d + 1 >= temp_size_d) {
    auto** grown = static_cast<SysString**>(
        std::realloc(temp_files_d, sizeof(SysString*) * (temp_size_d + TEMP_GROW)));
    if (grown == nullptr) {
      return Error::handle(CLASS_NAME, L"registerTemp", Error::ERR_NOMEM, __FILE__, __LINE__);
    }
    temp_files_d = grown;
    temp_size_d += TEMP_GROW;
  }
  temp_files_d[temp_num_d++] = new SysString(name);
  return true;
}

bool File::cleanTemps() {
  for (int32_t i = 0; i < temp_num_d; i++) {
    if (exists(*temp_files_d[i])) remove(*temp_files_d[i]);
    delete temp_files_d[i];
  }
  std::free(temp_files_d);
  temp_files_d = nullptr;
  temp_size_d = 0;
  temp_num_d = 0;
  return true;
}
