#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "net/SocketApi.h"
#include "net/posix/ErrnoTranslation.h"

namespace net::sys {
namespace {

int Family(TIdIPVersion version) {
  return version == Id_IPv4 ? AF_INET : AF_INET6;
}

int Fd(SocketHandle handle) {
  return static_cast<int>(handle);
}

int LastError() {
  return SocketErrorFromErrno(errno);
}

}  // namespace

// There is no library to load on POSIX systems; the use count is kept all the same.
void StartStack() {}
void StopStack() noexcept {}

int LookupHost(const AnsiString& name, TIdIPVersion version, IPAddress& address) {
  addrinfo hints{};
  hints.ai_family = Family(version);
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  const int result = getaddrinfo(name.c_str(), nullptr, &hints, &found);
  if (result != 0)
    return SocketErrorFromLookup(result, errno);
  address.version = version;
  if (version == Id_IPv4) {
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    std::memcpy(address.bytes.data(), &ipv4->sin_addr, sizeof ipv4->sin_addr);
  } else {
    const auto* ipv6 = reinterpret_cast<const sockaddr_in6*>(found->ai_addr);
    std::memcpy(address.bytes.data(), &ipv6->sin6_addr, sizeof ipv6->sin6_addr);
  }
  freeaddrinfo(found);
  return 0;
}

int OpenDatagramSocket(TIdIPVersion version, SocketHandle& handle) {
  const int fd = socket(Family(version), SOCK_DGRAM | SOCK_CLOEXEC, 0);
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
  sockaddr_storage storage{};
  socklen_t length = 0;
  if (address.version == Id_IPv4) {
    auto& ipv4 = reinterpret_cast<sockaddr_in&>(storage);
    ipv4.sin_family = AF_INET;
    ipv4.sin_port = htons(port);
    std::memcpy(&ipv4.sin_addr, address.bytes.data(), sizeof ipv4.sin_addr);
    length = sizeof ipv4;
  } else {
    auto& ipv6 = reinterpret_cast<sockaddr_in6&>(storage);
    ipv6.sin6_family = AF_INET6;
    ipv6.sin6_port = htons(port);
    std::memcpy(&ipv6.sin6_addr, address.bytes.data(), sizeof ipv6.sin6_addr);
    length = sizeof ipv6;
  }
  const ssize_t result = sendto(Fd(handle), payload.data(), payload.size(), 0,
                                reinterpret_cast<const sockaddr*>(&storage), length);
  if (result < 0)
    return LastError();
  sent = static_cast<std::size_t>(result);
  return 0;
}

void CloseSocket(SocketHandle handle) noexcept {
  shutdown(Fd(handle), SHUT_WR);
  close(Fd(handle));
}

}  // namespace net::sys
