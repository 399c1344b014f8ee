/*
 * Checks ResolveHost on inputs whose outcome is known beforehand: localhost in several spellings,
 * dotted addresses, and an empty name that must raise.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "net/HostResolution.h"
#include "net/IdException.h"

namespace {

TEST(Resolve, LocalhostAndDottedAddressesNeedNoLookup) {
  const std::pair<const char*, std::array<std::uint8_t, 4>> cases[] = {
      {"localhost", {127, 0, 0, 1}},       {"LOCALHOST", {127, 0, 0, 1}},
      {"LocalHost", {127, 0, 0, 1}},       {"127.0.0.1", {127, 0, 0, 1}},
      {"10.20.30.255", {10, 20, 30, 255}}, {"0.0.0.0", {0, 0, 0, 0}}};
  for (const auto& [host, bytes] : cases) {
    SCOPED_TRACE(host);
    const net::sys::IPAddress address = ResolveHost(host, Id_IPv4);
    EXPECT_EQ(address.version, Id_IPv4);
    // The four expected bytes set the length of the comparison, so what the address holds after
    // its IPv4 part is not checked.
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), address.bytes.begin()));
  }
}

TEST(Resolve, LocalhostForIPv6IsTheLoopback) {
  const net::sys::IPAddress address = ResolveHost("localhost", Id_IPv6);
  EXPECT_EQ(address.version, Id_IPv6);
  EXPECT_EQ(address.bytes[15], 1);
  // Together with the 1 in byte 15, fifteen zero bytes make ::1.
  EXPECT_EQ(std::count(address.bytes.begin(), address.bytes.end(), 0), 15);
}

TEST(Resolve, UnknownNameRaisesHostNotFound) {
  try {
    ResolveHost("", Id_IPv4);
    // FAIL returns from the test rather than throwing, so the handler below does not catch it.
    FAIL() << "an empty name resolved";
  } catch (const EIdSocketError& error) {
    EXPECT_EQ(error.LastError(), 11001);
    EXPECT_EQ(error.Message(), "Socket Error # 11001\r\nHost not found.");
  }
}

}  // namespace
