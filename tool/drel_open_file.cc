// drel_util: open_file, an output file opened or the run ended.
#include "drel_util.h"

#include "Error.h"

bool open_file(File& file, const Filename& name) {
  if (!file.open(name, File::WRITE_ONLY, File::TEXT)) {
    return Error::handle(File::name(), L"open", Error::ERR_IO, FCLIB_UNIT, __LINE__);
  }
  return true;
}
