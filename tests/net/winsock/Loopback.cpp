#include "tests/net/Loopback.h"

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

std::uint16_t PortOf(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET6)
    return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

// 0 for a socket not bound yet, which getsockname refuses with WSAEINVAL.
std::uint16_t BoundPort(SOCKET socket) {
  sockaddr_storage address{};
  int length = sizeof address;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (WSAGetLastError() == WSAEINVAL)
      return 0;
    throw SocketFailure("getsockname");
  }
  return PortOf(address);
}

// The loopback address of the version, port 0.
int LoopbackAddress(TIdIPVersion version, sockaddr_storage& address) {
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

// A socket bound to the version's loopback address, or INVALID_SOCKET with the error left in
// WSAGetLastError.
SOCKET TryBind(TIdIPVersion version) {
  StartWinsockOnce();
  sockaddr_storage address{};
  const int length = LoopbackAddress(version, address);
  const SOCKET socket = ::socket(address.ss_family, SOCK_DGRAM, 0);
  if (socket != INVALID_SOCKET &&
      bind(socket, reinterpret_cast<sockaddr*>(&address), length) != 0) {
    const int error = WSAGetLastError();
    closesocket(socket);
    WSASetLastError(error);
    return INVALID_SOCKET;
  }
  return socket;
}

SOCKET BoundReceiver(TIdIPVersion version = Id_IPv4) {
  const SOCKET socket = TryBind(version);
  if (socket == INVALID_SOCKET)
    throw SocketFailure("bind");
  const int size = 1 << 20;
  setsockopt(socket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), sizeof size);
  return socket;
}

}  // namespace

struct LoopbackReceiver::Socket {
  explicit Socket(TIdIPVersion version) : socket(BoundReceiver(version)) {}
  ~Socket() { closesocket(socket); }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  SOCKET socket;
};

LoopbackReceiver::LoopbackReceiver(TIdIPVersion version)
    : socket_(std::make_unique<Socket>(version)) {}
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
  sockaddr_storage source{};
  int length = sizeof source;
  const int size = recvfrom(socket_->socket, buffer.data(), static_cast<int>(buffer.size()), 0,
                            reinterpret_cast<sockaddr*>(&source), &length);
  if (size == SOCKET_ERROR)
    throw SocketFailure("recvfrom");
  buffer.resize(static_cast<std::size_t>(size));
  return Datagram{buffer, PortOf(source)};
}

bool IPv6LoopbackAvailable() {
  const SOCKET socket = TryBind(Id_IPv6);
  if (socket == INVALID_SOCKET)
    return false;
  closesocket(socket);
  return true;
}

int BroadcastOption(net::sys::SocketHandle handle) {
  BOOL value = -1;
  int length = sizeof value;
  if (getsockopt(static_cast<SOCKET>(handle), SOL_SOCKET, SO_BROADCAST,
                 reinterpret_cast<char*>(&value), &length) != 0) {
    throw SocketFailure("getsockopt");
  }
  return value;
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
