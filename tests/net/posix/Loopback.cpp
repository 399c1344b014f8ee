#include "tests/net/Loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

std::uint16_t PortOf(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET6)
    return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

std::uint16_t BoundPort(int fd) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("getsockname failed");
  }
  return PortOf(address);
}

// The loopback address of the version, port 0.
socklen_t LoopbackAddress(TIdIPVersion version, sockaddr_storage& address) {
  if (version == Id_IPv6) {
    auto& ipv6 = reinterpret_cast<sockaddr_in6&>(address);
    ipv6.sin6_family = AF_INET6;
    ipv6.sin6_addr = in6addr_loopback;
    return sizeof ipv6;
  }
  auto& ipv4 = reinterpret_cast<sockaddr_in&>(address);
  ipv4.sin_family = AF_INET;
  ipv4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return sizeof ipv4;
}

// A descriptor bound to the version's loopback address, or -1.
int TryBind(TIdIPVersion version) {
  sockaddr_storage address{};
  const socklen_t length = LoopbackAddress(version, address);
  const int fd = socket(address.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

int BoundReceiver(TIdIPVersion version = Id_IPv4) {
  const int fd = TryBind(version);
  if (fd < 0)
    throw std::runtime_error("cannot bind a loopback receiver");
  const int size = 1 << 20;
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  return fd;
}

}  // namespace

struct LoopbackReceiver::Socket {
  explicit Socket(TIdIPVersion version) : fd(BoundReceiver(version)) {}
  ~Socket() { close(fd); }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd;
};

LoopbackReceiver::LoopbackReceiver(TIdIPVersion version)
    : socket_(std::make_unique<Socket>(version)) {}
LoopbackReceiver::~LoopbackReceiver() = default;

std::uint16_t LoopbackReceiver::Port() const {
  return BoundPort(socket_->fd);
}

std::optional<LoopbackReceiver::Datagram> LoopbackReceiver::Receive(
    std::chrono::milliseconds wait) {
  pollfd ready{socket_->fd, POLLIN, 0};
  if (poll(&ready, 1, static_cast<int>(wait.count())) != 1)
    return std::nullopt;
  std::string buffer(70000, '\0');
  sockaddr_storage source{};
  socklen_t length = sizeof source;
  const ssize_t size = recvfrom(socket_->fd, buffer.data(), buffer.size(), 0,
                                reinterpret_cast<sockaddr*>(&source), &length);
  if (size < 0)
    throw std::runtime_error("recvfrom failed");
  buffer.resize(static_cast<std::size_t>(size));
  return Datagram{buffer, PortOf(source)};
}

bool IPv6LoopbackAvailable() {
  const int fd = TryBind(Id_IPv6);
  if (fd < 0)
    return false;
  close(fd);
  return true;
}

int BroadcastOption(net::sys::SocketHandle handle) {
  int value = -1;
  socklen_t length = sizeof value;
  if (getsockopt(static_cast<int>(handle), SOL_SOCKET, SO_BROADCAST, &value, &length) != 0) {
    throw std::runtime_error("getsockopt failed");
  }
  return value;
}

std::uint16_t LocalPort(net::sys::SocketHandle handle) {
  return BoundPort(static_cast<int>(handle));
}

std::uint16_t UnusedPort() {
  const int fd = BoundReceiver();
  const std::uint16_t port = BoundPort(fd);
  close(fd);
  return port;
}
