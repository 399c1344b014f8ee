#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/net/LoopbackAddress.h"
#include "tests/net/LoopbackSockets.h"

namespace loopback {

namespace {

int Descriptor(Socket socket) {
  return static_cast<int>(socket);
}

}  // namespace

Socket TryBind(TIdIPVersion version) {
  sockaddr_storage address{};
  const auto length = static_cast<socklen_t>(LoopbackAddress(version, address));
  const int fd = socket(address.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return kNoSocket;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
    close(fd);
    return kNoSocket;
  }
  return static_cast<Socket>(fd);
}

void BindFailure() {
  throw std::runtime_error("cannot bind a loopback receiver");
}

void Close(Socket socket) noexcept {
  close(Descriptor(socket));
}

void EnlargeReceiveBuffer(Socket socket) {
  const int size = 1 << 20;
  setsockopt(Descriptor(socket), SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
}

std::uint16_t BoundPort(Socket socket) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getsockname(Descriptor(socket), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("getsockname failed");
  }
  return PortOf(address);
}

std::optional<LoopbackReceiver::Datagram> ReceiveFrom(Socket socket,
                                                      std::chrono::milliseconds wait) {
  pollfd ready{Descriptor(socket), POLLIN, 0};
  if (poll(&ready, 1, static_cast<int>(wait.count())) != 1)
    return std::nullopt;
  std::string buffer(70000, '\0');
  sockaddr_storage source{};
  socklen_t length = sizeof source;
  const ssize_t size = recvfrom(Descriptor(socket), buffer.data(), buffer.size(), 0,
                                reinterpret_cast<sockaddr*>(&source), &length);
  if (size < 0)
    throw std::runtime_error("recvfrom failed");
  buffer.resize(static_cast<std::size_t>(size));
  return LoopbackReceiver::Datagram{buffer, PortOf(source)};
}

}  // namespace loopback

int BroadcastOption(net::sys::SocketHandle handle) {
  int value = -1;
  socklen_t length = sizeof value;
  if (getsockopt(static_cast<int>(handle), SOL_SOCKET, SO_BROADCAST, &value, &length) != 0) {
    throw std::runtime_error("getsockopt failed");
  }
  return value;
}
