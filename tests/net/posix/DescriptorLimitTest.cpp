#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <vector>

#include "net/IdException.h"
#include "net/IdUDPClient.h"
#include "net/Loopback.h"

namespace {

// Takes every free descriptor under a lowered limit, so that the next socket() fails with
// EMFILE, and gives them all back when it ends.
class DescriptorsExhausted {
 public:
  DescriptorsExhausted() {
    getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = 128;
    setrlimit(RLIMIT_NOFILE, &lowered);
    for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken_.push_back(fd);
  }
  ~DescriptorsExhausted() {
    Release();
    setrlimit(RLIMIT_NOFILE, &saved_);
  }
  void Release() {
    for (int fd : taken_) close(fd);
    taken_.clear();
  }

 private:
  rlimit saved_{};
  std::vector<int> taken_;
};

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
  // Runs the same calls once while descriptors are free: the sanitizers' type checks need a
  // descriptor the first time they see a call, and remember the answer.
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
