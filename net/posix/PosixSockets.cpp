/*
 * Implements the datagram socket backend on the POSIX socket calls, from host lookup to closing.
 * Functions that can fail return 0 or a translated error code, and fill an output argument only on
 * success. A handle is the file descriptor itself, cast to SocketHandle.
 */
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "net/Backend.h"
#include "net/SocketAddress.h"
#include "net/posix/ErrnoTranslation.h"

namespace net::sys {
namespace {

using SystemAddress = SocketAddress<sockaddr_in, sockaddr_in6, AF_INET, AF_INET6>;

int Fd(SocketHandle handle) {
  return static_cast<int>(handle);
}

// Must come straight after the failed call, since a later library call may overwrite errno.
int LastError() {
  return posix::SocketErrorFromErrno(errno);
}

}  // namespace

// There is no library to load on POSIX systems; the use count is kept all the same.
void StartStack() {}
void StopStack() noexcept {}

int LookupHost(const AnsiString& name, TIdIPVersion version, IPAddress& address) {
  addrinfo hints{};
  hints.ai_family = SystemAddress::Family(version);
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  const int result = getaddrinfo(name.c_str(), nullptr, &hints, &found);
  if (result != 0)
    return posix::SocketErrorFromEai(result, errno);
  // Only the first address found is used; the list is freed after Found has read it.
  address = SystemAddress::Found(found->ai_addr, version);
  freeaddrinfo(found);
  return 0;
}

int OpenDatagramSocket(TIdIPVersion version, SocketHandle& handle) {
  // SOCK_CLOEXEC keeps a program started through exec from inheriting the descriptor.
  const int fd = socket(SystemAddress::Family(version), SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return LastError();
  handle = static_cast<SocketHandle>(fd);
  return 0;
}

int SetBroadcast(SocketHandle handle, bool enabled) {
  const int value = enabled ? 1 : 0;
  return setsockopt(Fd(handle), SOL_SOCKET, SO_BROADCAST, &value, sizeof value) == 0 ? 0
                                                                                     : LastError();
}

int SendTo(SocketHandle handle, std::string_view payload, const IPAddress& address, TIdPort port,
           std::size_t& sent) {
  const SystemAddress destination(address, port);
  const ssize_t result = sendto(Fd(handle), payload.data(), payload.size(), 0,
                                static_cast<const sockaddr*>(destination.Data()),
                                static_cast<socklen_t>(destination.Size()));
  // A result of 0 is success: an empty payload goes out as an empty datagram.
  if (result < 0)
    return LastError();
  sent = static_cast<std::size_t>(result);
  return 0;
}

void CloseSocket(SocketHandle handle) noexcept {
  // The shutdown comes first because close gives up the descriptor; the results of both are
  // ignored.
  shutdown(Fd(handle), SHUT_WR);
  close(Fd(handle));
}

}  // namespace net::sys
