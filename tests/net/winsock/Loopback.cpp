#include <winsock2.h>
#include <ws2tcpip.h>

#include <stdexcept>
#include <string>

#include "tests/net/LoopbackAddress.h"
#include "tests/net/LoopbackSockets.h"

namespace loopback {

namespace {

static_assert(kNoSocket == INVALID_SOCKET);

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

}  // namespace

Socket TryBind(TIdIPVersion version) {
  StartWinsockOnce();
  sockaddr_storage address{};
  const int length = LoopbackAddress(version, address);
  const SOCKET socket = ::socket(address.ss_family, SOCK_DGRAM, 0);
  if (socket != INVALID_SOCKET &&
      bind(socket, reinterpret_cast<sockaddr*>(&address), length) != 0) {
    const int error = WSAGetLastError();
    closesocket(socket);
    WSASetLastError(error);
    return kNoSocket;
  }
  return socket;
}

void BindFailure() {
  throw SocketFailure("bind");
}

void Close(Socket socket) noexcept {
  closesocket(socket);
}

void EnlargeReceiveBuffer(Socket socket) {
  const int size = 1 << 20;
  setsockopt(socket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), sizeof size);
}

// 0 for a socket not bound yet, which getsockname refuses with WSAEINVAL.
std::uint16_t BoundPort(Socket socket) {
  sockaddr_storage address{};
  int length = sizeof address;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (WSAGetLastError() == WSAEINVAL)
      return 0;
    throw SocketFailure("getsockname");
  }
  return PortOf(address);
}

std::optional<LoopbackReceiver::Datagram> ReceiveFrom(Socket socket,
                                                      std::chrono::milliseconds wait) {
  WSAPOLLFD ready{socket, POLLRDNORM, 0};
  const int polled = WSAPoll(&ready, 1, static_cast<INT>(wait.count()));
  if (polled == SOCKET_ERROR)
    throw SocketFailure("WSAPoll");
  if (polled == 0)
    return std::nullopt;
  std::string buffer(70000, '\0');
  sockaddr_storage source{};
  int length = sizeof source;
  const int size = recvfrom(socket, buffer.data(), static_cast<int>(buffer.size()), 0,
                            reinterpret_cast<sockaddr*>(&source), &length);
  if (size == SOCKET_ERROR)
    throw SocketFailure("recvfrom");
  buffer.resize(static_cast<std::size_t>(size));
  return LoopbackReceiver::Datagram{buffer, PortOf(source)};
}

}  // namespace loopback

int BroadcastOption(net::sys::SocketHandle handle) {
  BOOL value = -1;
  int length = sizeof value;
  if (getsockopt(static_cast<SOCKET>(handle), SOL_SOCKET, SO_BROADCAST,
                 reinterpret_cast<char*>(&value), &length) != 0) {
    throw loopback::SocketFailure("getsockopt");
  }
  return value;
}
