/*
 * Gives tests a UDP receiver on the loopback address, and port helpers, on top of the
 * system-specific calls in the loopback namespace. Socket binds in its constructor and closes in
 * its destructor, so a receiver owns one handle for its whole life.
 */
#include "tests/net/Loopback.h"

#include "tests/net/LoopbackSockets.h"

namespace {

using loopback::kNoSocket;

loopback::Socket BoundReceiver(TIdIPVersion version = Id_IPv4) {
  const loopback::Socket socket = loopback::TryBind(version);
  if (socket == kNoSocket)
    loopback::BindFailure();
  loopback::EnlargeReceiveBuffer(socket);
  return socket;
}

}  // namespace

struct LoopbackReceiver::Socket {
  explicit Socket(TIdIPVersion version) : handle(BoundReceiver(version)) {}
  ~Socket() { loopback::Close(handle); }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  loopback::Socket handle;
};

LoopbackReceiver::LoopbackReceiver(TIdIPVersion version)
    : socket_(std::make_unique<Socket>(version)) {}
// Defaulted here, where Socket is complete, because unique_ptr needs the full type to delete it.
LoopbackReceiver::~LoopbackReceiver() = default;

std::uint16_t LoopbackReceiver::Port() const {
  return loopback::BoundPort(socket_->handle);
}

std::optional<LoopbackReceiver::Datagram> LoopbackReceiver::Receive(
    std::chrono::milliseconds wait) {
  return loopback::ReceiveFrom(socket_->handle, wait);
}

bool IPv6LoopbackAvailable() {
  const loopback::Socket socket = loopback::TryBind(Id_IPv6);
  // A failed bind is the answer here, so BindFailure is not called.
  if (socket == kNoSocket)
    return false;
  loopback::Close(socket);
  return true;
}

std::uint16_t LocalPort(net::sys::SocketHandle handle) {
  return loopback::BoundPort(handle);
}

std::uint16_t UnusedPort() {
  const loopback::Socket socket = BoundReceiver();
  // Read before the close, while the handle still has a port.
  const std::uint16_t port = loopback::BoundPort(socket);
  loopback::Close(socket);
  return port;
}
