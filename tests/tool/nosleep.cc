// Preloaded into the tool by its end-to-end tests: the waits between open
// retries return at once, so a missing file costs no time.
#include <time.h>
#include <unistd.h>

extern "C" unsigned int sleep(unsigned int) { return 0; }
extern "C" int nanosleep(const struct timespec*, struct timespec*) { return 0; }
