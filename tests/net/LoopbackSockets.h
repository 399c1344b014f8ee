#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "tests/net/Loopback.h"

// The socket calls of the loopback helpers, made by each system's file (posix/, winsock/) with
// the system's own calls, apart from the library under test.
namespace loopback {

using Socket = net::sys::SocketHandle;
inline constexpr Socket kNoSocket = ~Socket{0};

// A socket bound to the version's loopback address on a port of the system's choice, or
// kNoSocket with the system's error left for BindFailure.
Socket TryBind(TIdIPVersion version);
[[noreturn]] void BindFailure();
void Close(Socket socket) noexcept;
void EnlargeReceiveBuffer(Socket socket);
// The socket's local port, 0 while it has none.
std::uint16_t BoundPort(Socket socket);
// The next datagram, or nothing when none arrives within the wait.
std::optional<LoopbackReceiver::Datagram> ReceiveFrom(Socket socket,
                                                      std::chrono::milliseconds wait);

}  // namespace loopback
