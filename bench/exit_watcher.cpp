#include "exit_watcher.h"

#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

ExitWatcher::ExitWatcher() : thread_([this] { Reap(); }) {}

ExitWatcher::~ExitWatcher() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
  }
  thread_.join();
}

// Blocks in waitpid only while some watched child runs, so that it never sees "no children".
void ExitWatcher::Reap() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return running_ > 0 || stopping_; });
    if (running_ == 0)
      return;
    lock.unlock();
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    const Clock::time_point end = Clock::now();
    lock.lock();
    if (pid < 0)
      throw std::runtime_error(std::string("waitpid: ") + std::strerror(errno));
    ended_[pid] = {end, status};
    --running_;
    changed_.notify_all();
  }
}

Clock::time_point ExitWatcher::EndOf(pid_t pid) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return ended_.contains(pid); });
  const auto [end, status] = ended_.at(pid);
  ended_.erase(pid);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("a started program failed");
  return end;
}
