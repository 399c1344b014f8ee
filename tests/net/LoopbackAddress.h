#pragma once

// The receivers' loopback addresses, for both socket interfaces: each backend's Loopback.cpp
// includes its system's headers first, which give sockaddr_in, sockaddr_in6 and
// sockaddr_storage the same members on both. The receivers build their addresses themselves,
// apart from the network layer whose addresses the tests check.

#include <cstdint>

#include "net/IdGlobal.h"

namespace loopback {

inline std::uint16_t PortOf(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET6)
    return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

// The loopback address of the version, port 0; its length.
inline int LoopbackAddress(TIdIPVersion version, sockaddr_storage& address) {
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

}  // namespace loopback
