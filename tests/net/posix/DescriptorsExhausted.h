#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <vector>

// Takes every free descriptor under a lowered limit, so that the next socket() fails with
// EMFILE, and gives them all back when released or destroyed.
//
// Under UndefinedBehaviorSanitizer, the first check of an object's type opens a descriptor;
// a test runs the failing path once with descriptors free, so that the checks remember the
// types, before it takes them all.
class DescriptorsExhausted {
 public:
  DescriptorsExhausted() {
    getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = 256;
    setrlimit(RLIMIT_NOFILE, &lowered);
    for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
      taken_.push_back(fd);
  }
  ~DescriptorsExhausted() {
    Release();
    setrlimit(RLIMIT_NOFILE, &saved_);
  }
  DescriptorsExhausted(const DescriptorsExhausted&) = delete;
  DescriptorsExhausted& operator=(const DescriptorsExhausted&) = delete;

  // Gives back as many as asked, so that only those are free.
  void Leave(std::size_t count) {
    for (; count > 0 && !taken_.empty(); --count) {
      close(taken_.back());
      taken_.pop_back();
    }
  }

  void Release() {
    for (int fd : taken_)
      close(fd);
    taken_.clear();
  }

 private:
  rlimit saved_{};
  std::vector<int> taken_;
};
