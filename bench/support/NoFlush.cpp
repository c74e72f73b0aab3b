// Preloaded into a job and the programs it starts (LD_PRELOAD), this makes every flush to the device
// return at once, so that a benchmark can show what the commits' flushes cost beside the same job with
// them. Never part of a program.
#include <unistd.h>

extern "C" int fsync(int) { return 0; }
extern "C" int fdatasync(int) { return 0; }
extern "C" int syncfs(int) { return 0; }
