#include <gtest/gtest.h>

#include "net/IdException.h"
#include "net/IdUDPClient.h"
#include "tests/net/Loopback.h"
#include "tests/net/posix/DescriptorsExhausted.h"

namespace {

void ExpectTooManyOpenFiles(TIdUDPClient& client, void (*action)(TIdUDPClient&)) {
  try {
    action(client);
    FAIL() << "a socket was opened past the limit";
  } catch (const EIdSocketError& error) {
    EXPECT_EQ(error.ClassName(), "EIdSocketError");
    EXPECT_EQ(error.LastError(), 10024);
    EXPECT_EQ(error.Message(), "Socket Error # 10024\r\nToo many open files.");
  }
  EXPECT_FALSE(client.Active());
}

TEST(DescriptorLimit, NoSocketRaisesTooManyOpenFilesAndTheNextTrySucceeds) {
  LoopbackReceiver receiver;
  TIdUDPClient client(nullptr);
  client.SetHost("localhost");
  client.SetPort(receiver.Port());
  // The same calls once while descriptors are free (see DescriptorsExhausted).
  client.Send("warm-up");
  client.SetActive(false);
  ASSERT_TRUE(receiver.Receive());
  ExpectTooManyOpenFiles(client, [](TIdUDPClient&) { RaiseOnSocketError(10024); });
  {
    DescriptorsExhausted exhausted;
    ExpectTooManyOpenFiles(client, [](TIdUDPClient& c) { c.SetActive(true); });
    ExpectTooManyOpenFiles(client, [](TIdUDPClient& c) { c.Send("x"); });
    exhausted.Release();
    client.Send("after");
  }
  const auto datagram = receiver.Receive();
  ASSERT_TRUE(datagram);
  EXPECT_EQ(datagram->payload, "after");
}

}  // namespace
