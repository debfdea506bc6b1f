// File: the registry of temporary files.
#include "File.h"

bool File::registerTemp(const SysString& name) {
  // Room for one more name and a spare entry.
  if (temp_num_d + 1 >= temp_size_d) {
    mgr_d.reallocateBlock(temp_files_d, temp_size_d, TEMP_GROW);
  }
  temp_files_d[temp_num_d++] = new SysString(name);
  return true;
}

bool File::cleanTemps() {
  for (int32_t i = 0; i < temp_num_d; i++) {
    if (exists(*temp_files_d[i])) remove(*temp_files_d[i]);
    delete temp_files_d[i];
  }
  if (temp_files_d != nullptr) mgr_d.releaseBlock(temp_files_d);
  temp_files_d = nullptr;
  temp_size_d = 0;
  temp_num_d = 0;
  return true;
}
