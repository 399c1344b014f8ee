/*
 * Wraps the backend's calls on one datagram socket and turns their codes into exceptions. Whether
 * a socket is open is told by allocated_ alone, since handle_ keeps its old number after closing.
 */
#include "net/IdSocketHandle.h"

#include "net/IdException.h"
#include "net/SocketErrors.h"

void TIdSocketHandle::AllocateSocket(TIdIPVersion version) {
  CloseSocket();
  RaiseOnSocketError(net::sys::OpenDatagramSocket(version, handle_));
  // Reached only when opening succeeded, so a failed call leaves nothing to close.
  allocated_ = true;
}

void TIdSocketHandle::SetBroadcast(bool enabled) {
  RaiseOnSocketError(net::sys::SetBroadcast(handle_, enabled));
}

void TIdSocketHandle::SendTo(const net::sys::IPAddress& address, TIdPort port,
                             std::string_view payload) {
  std::size_t sent = 0;
  const int code = net::sys::SendTo(handle_, payload, address, port, sent);
  // Tested before RaiseOnSocketError, which would raise the general EIdSocketError for this code.
  if (code == SocketError::MessageTooLong)
    throw EIdPackageSizeTooBig();
  RaiseOnSocketError(code);
  if (sent != payload.size())
    throw EIdNotAllBytesSent();
}

void TIdSocketHandle::CloseSocket() noexcept {
  if (!allocated_)
    return;
  net::sys::CloseSocket(handle_);
  allocated_ = false;
}
