// Notes when each started child process ends, so that the caller can go on while slow ones
// linger and still learn how long each took.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "support.h"

class ExitWatcher {
 public:
  ExitWatcher();
  ~ExitWatcher();

  // Starts a process through the function and watches it; the function returns its pid.
  template <class Start>
  pid_t Watch(Start start) {
    const std::lock_guard lock(mutex_);
    const pid_t pid = start();
    ++running_;
    changed_.notify_all();
    return pid;
  }
  // When the process ended; waits for it. Throws when it failed.
  Clock::time_point EndOf(pid_t pid);

 private:
  void Reap();

  std::mutex mutex_;
  std::condition_variable changed_;
  int running_ = 0;
  bool stopping_ = false;
  std::map<pid_t, std::pair<Clock::time_point, int>> ended_;
  std::thread thread_;
};
