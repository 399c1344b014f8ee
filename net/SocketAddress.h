#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "net/SocketApi.h"

// The system's socket address for an IPAddress and a port, and the IPAddress in a system's
// address, written once for both socket backends. This header includes no system header: each
// backend names its system's types in a struct that it passes as System, with the members
//   Generic (sockaddr), Storage (sockaddr_storage), Length (the length type of sendto),
//   IPv4 (sockaddr_in), IPv6 (sockaddr_in6), kIPv4Family (AF_INET) and kIPv6Family (AF_INET6).
// Both systems give the address types the same members (sin_family, sin_port, sin_addr and their
// sin6_ counterparts), which is all this builder uses.
namespace net::sys {

template <typename System>
class SocketAddress {
 public:
  // The destination of a send: the address's family, the port in network order, the address.
  SocketAddress(const IPAddress& address, TIdPort port) {
    if (address.version == Id_IPv4) {
      auto& ipv4 = As<typename System::IPv4>();
      Fill(ipv4.sin_family, System::kIPv4Family, ipv4.sin_port, port, ipv4.sin_addr, address);
      length_ = static_cast<typename System::Length>(sizeof ipv4);
    } else {
      auto& ipv6 = As<typename System::IPv6>();
      Fill(ipv6.sin6_family, System::kIPv6Family, ipv6.sin6_port, port, ipv6.sin6_addr, address);
      length_ = static_cast<typename System::Length>(sizeof ipv6);
    }
  }

  const typename System::Generic* Get() const noexcept {
    return reinterpret_cast<const typename System::Generic*>(&storage_);
  }
  typename System::Length Length() const noexcept { return length_; }

 private:
  template <typename Kind>
  Kind& As() noexcept {
    return reinterpret_cast<Kind&>(storage_);
  }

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

  typename System::Storage storage_{};
  typename System::Length length_ = 0;
};

// The address of the version that a name lookup found, from the system's address of that family.
template <typename System>
IPAddress AddressFound(const typename System::Generic& found, TIdIPVersion version) {
  IPAddress address;
  address.version = version;
  if (version == Id_IPv4) {
    const auto& ipv4 = reinterpret_cast<const typename System::IPv4&>(found);
    std::memcpy(address.bytes.data(), &ipv4.sin_addr, sizeof ipv4.sin_addr);
  } else {
    const auto& ipv6 = reinterpret_cast<const typename System::IPv6&>(found);
    std::memcpy(address.bytes.data(), &ipv6.sin6_addr, sizeof ipv6.sin6_addr);
  }
  return address;
}

}  // namespace net::sys
