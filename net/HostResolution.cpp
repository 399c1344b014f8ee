/*
 * Finds the address of a host by trying the answers that need no system call first: the loopback
 * name, then a dotted IPv4 number, then the backend's lookup. A failed lookup leaves as an
 * exception, so a returned address is usable without a further check.
 */
#include "net/HostResolution.h"

#include <charconv>
#include <optional>

#include "net/IdException.h"

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // Only ASCII letters are folded, so the result does not depend on the locale.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i]))
      return false;
  }
  return true;
}

// Four decimal numbers from 0 to 255 separated by dots, nothing else.
std::optional<net::sys::IPAddress> ParseDottedIPv4(std::string_view text) {
  net::sys::IPAddress address;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (text.empty() || text.front() != '.')
        return std::nullopt;
      text.remove_prefix(1);
    }
    unsigned value = 256;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const auto digits = static_cast<std::size_t>(end - text.data());
    // An empty part or a sign fails in from_chars, 256 fails the range, and 0001 fails only the
    // digit count.
    if (error != std::errc() || value > 255 || digits > 3)
      return std::nullopt;
    address.bytes[static_cast<std::size_t>(part)] = static_cast<std::uint8_t>(value);
    text.remove_prefix(digits);
  }
  if (!text.empty())
    return std::nullopt;
  return address;
}

net::sys::IPAddress Loopback(TIdIPVersion version) {
  net::sys::IPAddress address;
  address.version = version;
  if (version == Id_IPv4) {
    address.bytes = {127, 0, 0, 1};
  } else {
    // The other 15 bytes are already zero, which makes this ::1.
    address.bytes[15] = 1;
  }
  return address;
}

}  // namespace

net::sys::IPAddress ResolveHost(const AnsiString& host, TIdIPVersion version) {
  if (EqualsIgnoringCase(host, "localhost"))
    return Loopback(version);
  // Text that is not a complete dotted number, such as 1.2.3, goes on to the lookup, as does
  // dotted text when IPv6 is wanted.
  if (version == Id_IPv4) {
    if (auto dotted = ParseDottedIPv4(host))
      return *dotted;
  }
  net::sys::IPAddress address;
  RaiseOnSocketError(net::sys::LookupHost(host, version, address));
  return address;
}
