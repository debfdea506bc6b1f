// drel_util: read_vakt_file, the scan of a VAKT segment file for the segment
// that reaches a time.
#include "drel_util.h"

#include "Error.h"

namespace {

constexpr int32_t LINE_LIMIT = 8192;
// A stop closer than this to the target is passed over unless it lies above
// the limit.
constexpr float NEAR_TARGET = 1.0f;

}  // namespace

bool read_vakt_file(File& file, Filename name, float& found_stop, String& line, int32_t& pos,
                    String& id, const String& delimiters, String& start_token, String& stop_token,
                    float& start, float& target, float& stop, String& found_line,
                    float& found_start, int32_t& found_pos, float& limit) {
  if (!file.open(name, File::READ_ONLY, File::TEXT)) {
    Error::handle(File::name(), L"open", Error::ERR_IO, FCLIB_UNIT, __LINE__);
  }
  found_stop = 0.0f;
  bool found = false;
  bool more = file.get(line, LINE_LIMIT);
  while (more && !found) {
    pos = 0;
    line.tokenize(id, pos, delimiters);
    line.tokenize(start_token, pos, delimiters);
    line.tokenize(stop_token, pos, delimiters);
    start_token.get(start);
    stop_token.get(stop);
    if (stop >= target) {
      found = true;
      found_line.assign(line);
      found_stop = stop;
      found_start = start;
      found_pos = pos;
      if (stop - target < NEAR_TARGET && stop <= limit) found = false;
    }
    more = file.get(line, LINE_LIMIT);
  }
  return file.close();
}
