#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "net/HostResolution.h"
#include "net/IdException.h"

namespace {

struct Resolution {
  const char* host;
  std::array<std::uint8_t, 4> address;
};

void PrintTo(const Resolution& param, std::ostream* out) {
  *out << param.host;
}

class ResolveIPv4 : public testing::TestWithParam<Resolution> {};

TEST_P(ResolveIPv4, LocalhostAndDottedAddressesNeedNoLookup) {
  const net::sys::IPAddress address = ResolveHost(GetParam().host, Id_IPv4);
  EXPECT_EQ(address.version, Id_IPv4);
  EXPECT_TRUE(
      std::equal(GetParam().address.begin(), GetParam().address.end(), address.bytes.begin()));
}

INSTANTIATE_TEST_SUITE_P(Hosts, ResolveIPv4,
                         testing::Values(Resolution{"localhost", {127, 0, 0, 1}},
                                         Resolution{"LOCALHOST", {127, 0, 0, 1}},
                                         Resolution{"LocalHost", {127, 0, 0, 1}},
                                         Resolution{"127.0.0.1", {127, 0, 0, 1}},
                                         Resolution{"10.20.30.255", {10, 20, 30, 255}},
                                         Resolution{"0.0.0.0", {0, 0, 0, 0}}));

TEST(Resolve, LocalhostForIPv6IsTheLoopback) {
  const net::sys::IPAddress address = ResolveHost("localhost", Id_IPv6);
  EXPECT_EQ(address.version, Id_IPv6);
  EXPECT_EQ(address.bytes[15], 1);
  EXPECT_EQ(std::count(address.bytes.begin(), address.bytes.end(), 0), 15);
}

TEST(Resolve, UnknownNameRaisesHostNotFound) {
  try {
    ResolveHost("", Id_IPv4);
    FAIL() << "an empty name resolved";
  } catch (const EIdSocketError& error) {
    EXPECT_EQ(error.LastError(), 11001);
    EXPECT_EQ(error.Message(), "Socket Error # 11001\r\nHost not found.");
  }
}

}  // namespace
