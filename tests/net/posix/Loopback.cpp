#include "net/Loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

std::uint16_t BoundPort(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("getsockname failed");
  }
  return ntohs(address.sin_port);
}

int BoundReceiver() {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("cannot bind a loopback receiver");
  }
  const int size = 1 << 20;
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  return fd;
}

}  // namespace

struct LoopbackReceiver::Socket {
  int fd = BoundReceiver();
  ~Socket() { close(fd); }
};

LoopbackReceiver::LoopbackReceiver() : socket_(std::make_unique<Socket>()) {}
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
  sockaddr_in source{};
  socklen_t length = sizeof source;
  const ssize_t size = recvfrom(socket_->fd, buffer.data(), buffer.size(), 0,
                                reinterpret_cast<sockaddr*>(&source), &length);
  if (size < 0)
    throw std::runtime_error("recvfrom failed");
  buffer.resize(static_cast<std::size_t>(size));
  return Datagram{buffer, ntohs(source.sin_port)};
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
