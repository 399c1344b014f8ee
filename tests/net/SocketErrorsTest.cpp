#include <gtest/gtest.h>

#include <climits>

#include "net/IdException.h"
#include "net/SocketErrors.h"

namespace {

TEST(SocketErrorMessage, CodeThenCrLfThenDescription) {
  EXPECT_EQ(SocketErrorMessage(10013), "Socket Error # 10013\r\nAccess denied.");
  EXPECT_EQ(SocketErrorMessage(10024), "Socket Error # 10024\r\nToo many open files.");
  EXPECT_EQ(SocketErrorMessage(10049), "Socket Error # 10049\r\nCannot assign requested address.");
  EXPECT_EQ(SocketErrorMessage(10051), "Socket Error # 10051\r\nNetwork is unreachable.");
  EXPECT_EQ(SocketErrorMessage(10055), "Socket Error # 10055\r\nNo buffer space available.");
  EXPECT_EQ(SocketErrorMessage(10065), "Socket Error # 10065\r\nNo route to host.");
}

TEST(SocketErrorMessage, AnUnlistedCodeIsAnUnknownSystemError) {
  EXPECT_EQ(SocketErrorMessage(10001), "Socket Error # 10001\r\nUnknown system error 10001.");
  EXPECT_EQ(SocketErrorMessage(8), "Socket Error # 8\r\nUnknown system error 8.");
  EXPECT_EQ(SocketErrorMessage(0), "Socket Error # 0\r\nUnknown system error 0.");
  EXPECT_EQ(SocketErrorMessage(-21), "Socket Error # -21\r\nUnknown system error -21.");
  EXPECT_EQ(SocketErrorMessage(INT_MIN),
            "Socket Error # -2147483648\r\nUnknown system error -2147483648.");
}

TEST(SocketErrorDescription, EveryListedCodeIsKnownAndEndsWithAFullStop) {
  int known = 0;
  for (int code = 10000; code < 11100; ++code) {
    const std::string_view description = SocketErrorDescription(code);
    EXPECT_EQ(IsKnownSocketError(code), !description.empty()) << code;
    if (!description.empty()) {
      EXPECT_EQ(description.back(), '.') << code;
      ++known;
    }
  }
  EXPECT_EQ(known, 51) << "every code of the list is in the table";
  EXPECT_FALSE(IsKnownSocketError(0));
}

TEST(RaiseOnSocketError, ChoosesTheClassByCode) {
  EXPECT_NO_THROW(RaiseOnSocketError(0));
  try {
    RaiseOnSocketError(10038);
    FAIL();
  } catch (const EIdNotASocket& error) {
    EXPECT_EQ(error.ClassName(), "EIdNotASocket");
    EXPECT_EQ(error.LastError(), 10038);
    EXPECT_EQ(error.Message(), "Socket Error # 10038\r\nSocket operation on non-socket.");
  }
  try {
    RaiseOnSocketError(10055);
    FAIL();
  } catch (const EIdSocketError& error) {
    EXPECT_EQ(error.ClassName(), "EIdSocketError");
    EXPECT_EQ(error.LastError(), 10055);
  }
}

TEST(SendErrors, HaveTheirOwnMessages) {
  EXPECT_EQ(EIdPackageSizeTooBig().Message(), "Package Size Too Big.");
  EXPECT_EQ(EIdPackageSizeTooBig().ClassName(), "EIdPackageSizeTooBig");
  EXPECT_EQ(EIdNotAllBytesSent().Message(), "Not all bytes sent.");
  EXPECT_EQ(EIdNotAllBytesSent().ClassName(), "EIdNotAllBytesSent");
}

}  // namespace
