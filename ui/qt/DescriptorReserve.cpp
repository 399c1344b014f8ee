#include "ui/qt/DescriptorReserve.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace ui::qt {

DescriptorReserve::DescriptorReserve(std::size_t size) : size_(size) {
  held_.reserve(size);
  probed_.reserve(size);
}

DescriptorReserve::~DescriptorReserve() {
  Release();
}

void DescriptorReserve::Release() noexcept {
  for (const int fd : held_)
    close(fd);
  held_.clear();
}

// Each is an open file of its own rather than a dup of one, so that giving them back also
// frees entries of the system's file table.
int DescriptorReserve::Refill() noexcept {
  while (held_.size() < size_) {
    const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
      return errno;
    held_.push_back(fd);
  }
  return 0;
}

bool DescriptorReserve::SpareBesides() noexcept {
  if (held_.empty())
    return true;
  while (probed_.size() < size_) {
    const int fd = fcntl(held_.front(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
      break;
    probed_.push_back(fd);
  }
  const bool spare = probed_.size() == size_;
  for (const int fd : probed_)
    close(fd);
  probed_.clear();
  return spare;
}

void DescriptorReserve::Lend() noexcept {
  if (borrowers_++ == 0)
    Release();
}

void DescriptorReserve::GiveBack() noexcept {
  if (--borrowers_ == 0)
    Refill();
}

FreeDescriptors CountFreeDescriptors(std::size_t wanted) {
  DescriptorReserve probe(wanted);
  const int error = probe.Refill();
  return {probe.Held(), error};
}

}  // namespace ui::qt
