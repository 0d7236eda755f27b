// The drivers' one measure of memory: what the process holds in RAM now, as
// the kernel counts it, so that every driver's figures compare.
#pragma once

#include <unistd.h>

#include <fstream>

inline long ResidentKib() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
