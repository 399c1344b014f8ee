#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "net/Backend.h"

// A UDP receiver bound to the loopback address of a version (127.0.0.1 or ::1) on a port of the
// system's choice, for the client to send to.
class LoopbackReceiver {
 public:
  struct Datagram {
    std::string payload;
    std::uint16_t sourcePort = 0;
  };

  explicit LoopbackReceiver(TIdIPVersion version = Id_IPv4);
  ~LoopbackReceiver();
  LoopbackReceiver(const LoopbackReceiver&) = delete;
  LoopbackReceiver& operator=(const LoopbackReceiver&) = delete;

  std::uint16_t Port() const;
  // The next datagram, or nothing when none arrives within the wait.
  std::optional<Datagram> Receive(std::chrono::milliseconds wait = std::chrono::seconds(5));

 private:
  struct Socket;
  std::unique_ptr<Socket> socket_;
};

// Whether a receiver can be bound to ::1; a system without IPv6 has no such address.
bool IPv6LoopbackAvailable();

// The socket's SO_BROADCAST option as the system reads it back: 0 or 1.
int BroadcastOption(net::sys::SocketHandle handle);

// The local port a client socket was given, 0 while it has sent nothing.
std::uint16_t LocalPort(net::sys::SocketHandle handle);

// A loopback port on which nothing listens (bound once, then released).
std::uint16_t UnusedPort();
