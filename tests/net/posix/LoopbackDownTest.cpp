#include <gtest/gtest.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "net/IdException.h"
#include "net/IdUDPClient.h"

namespace {

bool LoopbackIsUp() {
  const int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ifreq request{};
  std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
  const bool up = ioctl(probe, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags & IFF_UP) != 0;
  close(probe);
  return up;
}

// Runs in a network namespace of its own whose loopback interface is down (see CMakeLists).
TEST(LoopbackDown, SendRaisesNetworkUnreachableAndKeepsTheSocket) {
  if (LoopbackIsUp())
    GTEST_SKIP() << "needs a network namespace with the loopback down";
  TIdUDPClient client(nullptr);
  client.SetHost("localhost");
  client.SetPort(6001);
  try {
    client.Send("x");
    FAIL() << "sent with no network";
  } catch (const EIdSocketError& error) {
    EXPECT_EQ(error.ClassName(), "EIdSocketError");
    EXPECT_EQ(error.Message(), "Socket Error # 10051\r\nNetwork is unreachable.");
  }
  EXPECT_TRUE(client.Active());
}

}  // namespace
