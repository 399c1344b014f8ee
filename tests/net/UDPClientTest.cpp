#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/FormReader.h"
#include "core/Published.h"
#include "net/IdException.h"
#include "net/IdUDPClient.h"
#include "tests/net/Loopback.h"
#include "tests/net/ShortSends.h"

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

class UDPClientTest : public testing::Test {
 protected:
  // The members are built before this body runs, so the receiver is already bound and its port can
  // be read.
  UDPClientTest() {
    client.SetHost("localhost");
    client.SetPort(receiver.Port());
  }

  // Sends and returns what arrived, checking that exactly one datagram came.
  LoopbackReceiver::Datagram SendAndReceive(const std::string& text) {
    client.Send(text);
    // The system queues the datagram on the bound socket, so receiving after the send, on the same
    // thread, loses nothing.
    auto datagram = receiver.Receive();
    EXPECT_TRUE(datagram.has_value()) << "nothing arrived";
    // This waits out its full 20 ms whenever the test passes, so it is kept short.
    EXPECT_FALSE(receiver.Receive(20ms).has_value()) << "more than one datagram";
    // After a failure the caller gets an empty payload and port 0 instead of an exception, and its
    // own checks still run.
    return datagram.value_or(LoopbackReceiver::Datagram{});
  }

  // Declared before the client, so it is built first and destroyed last.
  LoopbackReceiver receiver;
  TIdUDPClient client{nullptr};
};

TEST_F(UDPClientTest, StartsInactiveWithItsDefaults) {
  // The fixture's client already has a host and port, so the defaults are read from a new one.
  TIdUDPClient fresh(nullptr);
  EXPECT_FALSE(fresh.Active());
  EXPECT_EQ(fresh.Host(), "");
  EXPECT_EQ(fresh.Port(), 0);
  EXPECT_EQ(fresh.IPVersion(), Id_IPv4);
  EXPECT_FALSE(fresh.BroadcastEnabled());
  EXPECT_EQ(fresh.BufferSize(), 8192);
  EXPECT_EQ(fresh.ReceiveTimeout(), -2);
  EXPECT_EQ(fresh.Binding(), nullptr);
}

struct Payload {
  const char* name;
  std::string bytes;
};

// Prints the name, as the bytes may be unprintable or number 65507.
void PrintTo(const Payload& param, std::ostream* out) {
  *out << param.name;
}

class ExactPayload : public UDPClientTest, public testing::WithParamInterface<Payload> {};

TEST_P(ExactPayload, ArrivesAsOneDatagramWithTheTextsBytes) {
  EXPECT_EQ(SendAndReceive(GetParam().bytes).payload, GetParam().bytes);
}

// 65507 is the most that one IPv4 datagram carries: 65535 less 20 bytes of IP header and 8 of UDP
// header. The empty text must still arrive as a datagram of length zero, and the s suffix keeps
// the text with the inner NUL at three bytes.
INSTANTIATE_TEST_SUITE_P(Texts, ExactPayload,
                         testing::Values(Payload{"Word", "hello"}, Payload{"InnerBlanks", "a  b"},
                                         Payload{"Untrimmed", "  hello  "}, Payload{"Empty", ""},
                                         Payload{"NonBreakingSpace", "x\xA0"},
                                         Payload{"Latin1EAcute", "\xE9"},
                                         Payload{"InnerNul", "a\0b"s},
                                         Payload{"AllHighBytes", "\x80\x9F\xA0\xFF"},
                                         Payload{"LargestDatagram", std::string(65507, 'x')}),
                         [](const auto& info) { return info.param.name; });

TEST_F(UDPClientTest, SendOpensASocketWhenNoneIsOpenAndKeepsIt) {
  client.Send("one");
  ASSERT_TRUE(client.Active());
  const auto first = receiver.Receive();
  client.Send("two");
  const auto second = receiver.Receive();
  ASSERT_TRUE(first && second);
  // Equal source ports show that both sends left through the same socket.
  EXPECT_EQ(first->sourcePort, second->sourcePort);
  EXPECT_EQ(LocalPort(client.Binding()->Handle()), first->sourcePort);
}

TEST_F(UDPClientTest, ActiveOpensTheSocketTheSendUsesAndFalseClosesIt) {
  client.SetActive(true);
  ASSERT_TRUE(client.Active());
  const TIdSocketHandle* opened = client.Binding();
  ASSERT_NE(opened, nullptr);
  // The system gives an unbound UDP socket its port at the first send, so opening alone leaves it
  // at 0.
  EXPECT_EQ(LocalPort(opened->Handle()), 0) << "bound before its first send";
  const auto first = SendAndReceive("first");
  EXPECT_EQ(client.Binding(), opened);
  EXPECT_EQ(LocalPort(opened->Handle()), first.sourcePort);

  client.SetActive(false);
  EXPECT_FALSE(client.Active());
  EXPECT_EQ(client.Binding(), nullptr);

  client.SetActive(true);
  const auto second = SendAndReceive("second");
  EXPECT_NE(second.sourcePort, first.sourcePort) << "a fresh socket takes a new port";
}

TEST_F(UDPClientTest, SettingTheSameValueDoesNothing) {
  client.SetActive(true);
  // A second True that reopened the socket would be expected to show as a different binding.
  const TIdSocketHandle* opened = client.Binding();
  client.SetActive(true);
  EXPECT_EQ(client.Binding(), opened);
  client.SetActive(false);
  client.SetActive(false);
  EXPECT_FALSE(client.Active());
}

TEST_F(UDPClientTest, OversizeTextRaisesAndKeepsTheSocketForTheNextSend) {
  client.SetActive(true);
  const TIdSocketHandle* opened = client.Binding();
  try {
    // One byte more than the largest payload.
    client.Send(std::string(65508, 'x'));
    FAIL() << "65508 bytes went out";
  } catch (const EIdPackageSizeTooBig& error) {
    EXPECT_EQ(error.Message(), "Package Size Too Big.");
  }
  // Nothing may arrive, not even a shortened text.
  EXPECT_FALSE(receiver.Receive(50ms).has_value());
  ASSERT_TRUE(client.Active());
  EXPECT_EQ(client.Binding(), opened);
  SendAndReceive("short");
  EXPECT_EQ(client.Binding(), opened);
}

// A datagram socket sends the whole datagram or nothing; a send that reports fewer bytes than
// it was given is an error all the same, and the socket stays for the next send, as after any
// failed send.
TEST_F(UDPClientTest, ShortSendRaisesNotAllBytesSentAndKeepsTheSocketForTheNextSend) {
  client.SetActive(true);
  const TIdSocketHandle* opened = client.Binding();
  {
    const ShortSends shortSends;
    try {
      client.Send("whole");
      ADD_FAILURE() << "the short send went unreported";
    } catch (const EIdNotAllBytesSent& error) {
      EXPECT_EQ(error.Message(), "Not all bytes sent.");
    }
  }
  const auto shortened = receiver.Receive();
  ASSERT_TRUE(shortened) << "nothing of the short send arrived";
  EXPECT_EQ(shortened->payload, "whol");
  ASSERT_EQ(client.Binding(), opened);
  EXPECT_EQ(SendAndReceive("next").payload, "next");
  EXPECT_EQ(client.Binding(), opened);
}

TEST_F(UDPClientTest, NumericHostIsUsedAsItIs) {
  client.SetHost("127.0.0.1");
  EXPECT_EQ(SendAndReceive("dotted").payload, "dotted");
  client.SetHost("LOCALHOST");
  EXPECT_EQ(SendAndReceive("upper").payload, "upper");
}

// Active staying False shows that the host is resolved before the socket is opened.
TEST_F(UDPClientTest, UnresolvableHostRaisesBeforeAnySocketIsOpened) {
  client.SetHost("");
  EXPECT_THROW(client.Send("x"), EIdSocketError);
  EXPECT_FALSE(client.Active());
}

TEST(UDPClient, SendingWhereNothingListensSucceeds) {
  TIdUDPClient client(nullptr);
  client.SetHost("localhost");
  client.SetPort(UnusedPort());
  // The system may report the refusal of one datagram on a later call on the same socket, so a
  // single send would not show whether the client lets that through.
  for (int i = 0; i < 3; ++i)
    EXPECT_NO_THROW(client.Send("nobody hears this"));
}

TEST_F(UDPClientTest, BroadcastOptionFollowsTheProperty) {
  client.SetActive(true);
  EXPECT_EQ(BroadcastOption(client.Binding()->Handle()), 0) << "opened with the default";
  client.SetBroadcastEnabled(true);
  EXPECT_EQ(BroadcastOption(client.Binding()->Handle()), 1) << "written to the open socket";
  client.SetBroadcastEnabled(false);
  EXPECT_EQ(BroadcastOption(client.Binding()->Handle()), 0);

  // The property is changed while there is no socket, so the value has to be kept and applied at
  // the next opening.
  client.SetActive(false);
  client.SetBroadcastEnabled(true);
  client.SetActive(true);
  EXPECT_TRUE(client.BroadcastEnabled());
  EXPECT_EQ(BroadcastOption(client.Binding()->Handle()), 1) << "applied when the socket opens";
  client.SetBroadcastEnabled(false);
  EXPECT_EQ(SendAndReceive("plain").payload, "plain");
}

TEST(UDPClient, IPv6SendsToThePortOfTheIPv6Loopback) {
  // Skipped rather than failed, since a system without IPv6 says nothing about the client.
  if (!IPv6LoopbackAvailable())
    GTEST_SKIP() << "::1 cannot be bound here";
  LoopbackReceiver receiver(Id_IPv6);
  TIdUDPClient client(nullptr);
  client.SetIPVersion(Id_IPv6);
  client.SetHost("localhost");
  client.SetPort(receiver.Port());
  client.Send("over IPv6");
  const auto datagram = receiver.Receive();
  ASSERT_TRUE(datagram) << "nothing arrived on [::1]:" << receiver.Port();
  EXPECT_EQ(datagram->payload, "over IPv6");
  EXPECT_EQ(datagram->sourcePort, LocalPort(client.Binding()->Handle()));
}

// A root whose description holds the client, as a window's does.
class THolder : public TComponent {
 public:
  DECLARE_CLASS_NAME(THolder)
  using TComponent::TComponent;
  TIdUDPClient* IdUDPClient1 = nullptr;
  const PublishedTable* Published() const noexcept override {
    // Publishing the field under the component's name lets the reader store the pointer to the
    // client it creates; the empty second list means no methods.
    static const PublishedTable table{{PublishField("IdUDPClient1", &THolder::IdUDPClient1)}, {}};
    return &table;
  }
};

TEST(UDPClientLoading, ActiveIsRememberedWhileLoadingAndAppliedByLoaded) {
  THolder holder(nullptr);
  // The holder takes ownership through the unique_ptr, and the reference stays usable while the
  // holder lives.
  auto& client = holder.InsertComponent(std::make_unique<TIdUDPClient>(&holder));
  client.BeginLoading();
  client.SetActive(true);
  EXPECT_TRUE(client.Active()) << "a remembered True reads as True";
  EXPECT_EQ(client.Binding(), nullptr) << "no socket while loading";
  client.Loaded();
  EXPECT_TRUE(client.Active());
  EXPECT_NE(client.Binding(), nullptr);
}

// Active comes before the other properties in the text, so the socket must wait for the end of
// loading to open with the right settings.
TEST(UDPClientLoading, DescriptionSetsThePropertiesAndOpensTheSocket) {
  THolder holder(nullptr);
  ReadForm(holder,
           "Holder1: THolder\n"
           "IdUDPClient1: TIdUDPClient\n"
           "  Active = true\n"
           "  Port = 6001\n"
           "  BroadcastEnabled = false\n"
           "  IPVersion = Id_IPv4\n"
           "  BufferSize = 1024\n"
           "  ReceiveTimeout = 250\n");
  ASSERT_NE(holder.IdUDPClient1, nullptr);
  EXPECT_EQ(holder.IdUDPClient1->Port(), 6001);
  EXPECT_EQ(holder.IdUDPClient1->BufferSize(), 1024);
  EXPECT_EQ(holder.IdUDPClient1->ReceiveTimeout(), 250);
  EXPECT_NE(holder.IdUDPClient1->Binding(), nullptr);
  // No host is given, yet the socket is open: opening it does not need one.
  EXPECT_EQ(holder.IdUDPClient1->Host(), "");
}

TEST(UDPClientLoading, RejectsPropertyValuesItCannotHold) {
  // 65536 is one above the largest 16-bit port, and 1 is a number where True or False is expected.
  for (const char* line : {"Port = 65536", "Port = -1", "IPVersion = Id_IPv5", "Active = 1"}) {
    // A new holder for each line keeps a failed read from affecting the next.
    THolder holder(nullptr);
    EXPECT_THROW(ReadForm(holder, "Holder1: THolder\nIdUDPClient1: TIdUDPClient\n" +
                                      std::string(line) + "\n"),
                 EReadError)
        << line;
  }
}

// A misspelt property would otherwise leave the client at its default without a word.
TEST(UDPClientLoading, UnknownPropertyIsAReadError) {
  THolder holder(nullptr);
  try {
    ReadForm(holder, "Holder1: THolder\nIdUDPClient1: TIdUDPClient\n  Hots = \"localhost\"\n");
    FAIL() << "the unknown property was ignored";
  } catch (const EReadError& error) {
    EXPECT_EQ(error.Message(), "Form description, line 3: TIdUDPClient has no property Hots");
  }
}

}  // namespace
