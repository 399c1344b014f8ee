#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "net/Backend.h"

// The system's socket address for an IPAddress and a port, and the IPAddress in a system's
// address, written once for both socket backends. This header includes no system header: a
// backend passes its system's types and families, as
//   SocketAddress<sockaddr_in, sockaddr_in6, AF_INET, AF_INET6>.
// Both systems give those types the same members (sin_family, sin_port, sin_addr and their sin6_
// counterparts), which is all that is used of them.
namespace net::sys {

template <typename IPv4, typename IPv6, int kIPv4Family, int kIPv6Family>
class SocketAddress {
 public:
  // The destination of a send: the address's family, the port in network order, the address.
  SocketAddress(const IPAddress& address, TIdPort port) : isIPv6_(address.version == Id_IPv6) {
    if (isIPv6_) {
      Fill(ipv6_.sin6_family, kIPv6Family, ipv6_.sin6_port, port, ipv6_.sin6_addr, address);
    } else {
      Fill(ipv4_.sin_family, kIPv4Family, ipv4_.sin_port, port, ipv4_.sin_addr, address);
    }
  }

  // The system's address family of an IP version, for its sockets and name lookups.
  static constexpr int Family(TIdIPVersion version) noexcept {
    return version == Id_IPv6 ? kIPv6Family : kIPv4Family;
  }

  // For the system's send-to call, which takes the address as a sockaddr pointer.
  const void* Data() const noexcept { return isIPv6_ ? static_cast<const void*>(&ipv6_) : &ipv4_; }
  std::size_t Size() const noexcept { return isIPv6_ ? sizeof ipv6_ : sizeof ipv4_; }

  // The address of the version in a system address of that family, as a name lookup gives it.
  static IPAddress Found(const void* found, TIdIPVersion version) {
    IPAddress address;
    address.version = version;
    if (version == Id_IPv6) {
      const auto& ipv6 = *static_cast<const IPv6*>(found);
      std::memcpy(address.bytes.data(), &ipv6.sin6_addr, sizeof ipv6.sin6_addr);
    } else {
      const auto& ipv4 = *static_cast<const IPv4*>(found);
      std::memcpy(address.bytes.data(), &ipv4.sin_addr, sizeof ipv4.sin_addr);
    }
    return address;
  }

 private:
  template <typename Family, typename Port, typename Host>
  static void Fill(Family& family, int familyValue, Port& port, TIdPort portValue, Host& host,
                   const IPAddress& address) {
    static_assert(sizeof port == 2 && sizeof host <= sizeof address.bytes);
    family = static_cast<Family>(familyValue);
    // Network byte order is the most significant byte first, whatever the processor's order.
    const std::array<std::uint8_t, 2> portBytes{static_cast<std::uint8_t>(portValue >> 8),
                                                static_cast<std::uint8_t>(portValue & 0xFF)};
    std::memcpy(&port, portBytes.data(), sizeof port);
    std::memcpy(&host, address.bytes.data(), sizeof host);
  }

  bool isIPv6_;
  IPv4 ipv4_{};
  IPv6 ipv6_{};
};

}  // namespace net::sys
