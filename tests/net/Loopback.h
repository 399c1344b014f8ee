#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "net/SocketApi.h"

// A UDP receiver bound to 127.0.0.1 on a port of the system's choice, for the client to send to.
class LoopbackReceiver {
 public:
  struct Datagram {
    std::string payload;
    std::uint16_t sourcePort = 0;
  };

  LoopbackReceiver();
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

// The local port a client socket was given, 0 while it has sent nothing.
std::uint16_t LocalPort(net::sys::SocketHandle handle);

// A loopback port on which nothing listens (bound once, then released).
std::uint16_t UnusedPort();
