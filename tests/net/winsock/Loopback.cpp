#include "net/Loopback.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <stdexcept>
#include <string>

namespace {

std::runtime_error SocketFailure(const char* call) {
  return std::runtime_error(std::string(call) + " failed: " + std::to_string(WSAGetLastError()));
}

// The helpers use Windows Sockets on their own, apart from the library under test.
void StartWinsockOnce() {
  static const struct Session {
    Session() {
      WSADATA data{};
      if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        throw std::runtime_error("WSAStartup failed");
    }
    ~Session() { WSACleanup(); }
  } session;
}

// 0 for a socket not bound yet, which getsockname refuses with WSAEINVAL.
std::uint16_t BoundPort(SOCKET socket) {
  sockaddr_in address{};
  int length = sizeof address;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (WSAGetLastError() == WSAEINVAL)
      return 0;
    throw SocketFailure("getsockname");
  }
  return ntohs(address.sin_port);
}

SOCKET BoundReceiver() {
  StartWinsockOnce();
  const SOCKET socket = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (socket == INVALID_SOCKET)
    throw SocketFailure("socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    const auto failure = SocketFailure("bind");
    closesocket(socket);
    throw failure;
  }
  const int size = 1 << 20;
  setsockopt(socket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), sizeof size);
  return socket;
}

}  // namespace

struct LoopbackReceiver::Socket {
  SOCKET socket = BoundReceiver();
  ~Socket() { closesocket(socket); }
};

LoopbackReceiver::LoopbackReceiver() : socket_(std::make_unique<Socket>()) {}
LoopbackReceiver::~LoopbackReceiver() = default;

std::uint16_t LoopbackReceiver::Port() const {
  return BoundPort(socket_->socket);
}

std::optional<LoopbackReceiver::Datagram> LoopbackReceiver::Receive(
    std::chrono::milliseconds wait) {
  WSAPOLLFD ready{socket_->socket, POLLRDNORM, 0};
  const int polled = WSAPoll(&ready, 1, static_cast<INT>(wait.count()));
  if (polled == SOCKET_ERROR)
    throw SocketFailure("WSAPoll");
  if (polled == 0)
    return std::nullopt;
  std::string buffer(70000, '\0');
  sockaddr_in source{};
  int length = sizeof source;
  const int size = recvfrom(socket_->socket, buffer.data(), static_cast<int>(buffer.size()), 0,
                            reinterpret_cast<sockaddr*>(&source), &length);
  if (size == SOCKET_ERROR)
    throw SocketFailure("recvfrom");
  buffer.resize(static_cast<std::size_t>(size));
  return Datagram{buffer, ntohs(source.sin_port)};
}

std::uint16_t LocalPort(net::sys::SocketHandle handle) {
  return BoundPort(static_cast<SOCKET>(handle));
}

std::uint16_t UnusedPort() {
  const SOCKET socket = BoundReceiver();
  const std::uint16_t port = BoundPort(socket);
  closesocket(socket);
  return port;
}
