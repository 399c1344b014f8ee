#include "tests/net/ShortSends.h"

#include <dlfcn.h>
#include <sys/socket.h>

#include <atomic>
#include <cstddef>

namespace {

std::atomic<bool> shortened{false};

using SendTo = ssize_t (*)(int, const void*, std::size_t, int, const sockaddr*, socklen_t);

SendTo SystemSendTo() {
  static const auto found = reinterpret_cast<SendTo>(dlsym(RTLD_NEXT, "sendto"));
  return found;
}

}  // namespace

// Defined in the test program, this is the sendto that the sockets backend calls; it hands every
// call on to the system's, shortened while a ShortSends lives. (The C library's declaration names
// its parameters with reserved names.)
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" ssize_t sendto(int fd, const void* data, std::size_t length, int flags,
                          const sockaddr* to, socklen_t toLength) {
  const std::size_t handed = shortened && length > 0 ? length - 1 : length;
  return SystemSendTo()(fd, data, handed, flags, to, toLength);
}

ShortSends::ShortSends() {
  shortened = true;
}

ShortSends::~ShortSends() {
  shortened = false;
}
