#pragma once

#include <string_view>

#include "net/Backend.h"

// Owns at most one socket and closes it when it is destroyed.
class TIdSocketHandle {
 public:
  TIdSocketHandle() = default;
  ~TIdSocketHandle() { CloseSocket(); }
  TIdSocketHandle(const TIdSocketHandle&) = delete;
  TIdSocketHandle& operator=(const TIdSocketHandle&) = delete;

  // Opens a datagram socket of the version, protocol 0; raises EIdSocketError.
  void AllocateSocket(TIdIPVersion version);
  void SetBroadcast(bool enabled);
  // One send-to call carrying the whole payload; raises EIdPackageSizeTooBig when the payload
  // does not fit in a datagram, EIdNotAllBytesSent when only part of it went.
  void SendTo(const net::sys::IPAddress& address, TIdPort port, std::string_view payload);
  void CloseSocket() noexcept;

  net::sys::SocketHandle Handle() const noexcept { return handle_; }

 private:
  net::sys::SocketHandle handle_ = 0;
  bool allocated_ = false;
};
