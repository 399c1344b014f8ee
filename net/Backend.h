#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/AnsiString.h"
#include "net/IdGlobal.h"

// What the network components need of the system's sockets. Each socket backend defines these
// functions once; every function that can fail returns 0 or a socket error code (SocketError).
namespace net::sys {

using SocketHandle = std::uintptr_t;

struct IPAddress {
  TIdIPVersion version = Id_IPv4;
  // Network order: the first 4 bytes for IPv4, all 16 for IPv6.
  std::array<std::uint8_t, 16> bytes{};
};

// The sockets library: started when the first network component needs it, stopped after
// the last one. A failure to start raises EIdSocketError.
void StartStack();
void StopStack() noexcept;

int LookupHost(const AnsiString& name, TIdIPVersion version, IPAddress& address);

int OpenDatagramSocket(TIdIPVersion version, SocketHandle& handle);
int SetBroadcast(SocketHandle handle, bool enabled);
int SendTo(SocketHandle handle, std::string_view payload, const IPAddress& address, TIdPort port,
           std::size_t& sent);
// Shuts down the sending side and closes; a socket that was never connected has no sending side
// to shut down, so neither step has a failure worth reporting.
void CloseSocket(SocketHandle handle) noexcept;

}  // namespace net::sys
