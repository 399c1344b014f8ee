/*
 * Measures what the process holds, for comparing two readings.
 */
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>

// The process's open descriptors and resident memory, read from /proc.
inline std::size_t OpenDescriptors() {
  // The count includes "." and ".." and the directory stream's own descriptor, so compare it only
  // with another such count.
  std::size_t count = 0;
  if (DIR* fds = opendir("/proc/self/fd")) {
    while (readdir(fds) != nullptr)
      ++count;
    closedir(fds);
  }
  return count;
}

inline std::size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t size = 0;
  std::size_t resident = 0;
  statm >> size >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}
