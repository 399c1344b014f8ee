#include <gtest/gtest.h>
#include <netdb.h>

#include <cerrno>

#include "net/IdException.h"
#include "net/posix/ErrnoTranslation.h"

namespace net::posix {
namespace {

TEST(ErrnoTranslation, MapsToTheSocketCodeOfTheSameMeaning) {
  const std::pair<int, int> cases[] = {
      {EMSGSIZE, 10040},     {ENOTSOCK, 10038},      {EACCES, 10013},       {EPERM, 10013},
      {EMFILE, 10024},       {EADDRNOTAVAIL, 10049}, {ENETUNREACH, 10051},  {ENOBUFS, 10055},
      {EHOSTUNREACH, 10065}, {EAGAIN, 10035},        {ECONNREFUSED, 10061}, {EINVAL, 10022},
      {EAFNOSUPPORT, 10047}, {ENETDOWN, 10050}};
  for (const auto& [error, code] : cases)
    EXPECT_EQ(SocketErrorFromErrno(error), code) << error;
}

TEST(ErrnoTranslation, AnErrnoWithoutCounterpartIsNegatedAndShownAsUnknown) {
  EXPECT_EQ(SocketErrorFromErrno(EISDIR), -EISDIR);
  EXPECT_EQ(SocketErrorFromEai(EAI_SYSTEM, EISDIR), -EISDIR);
  EXPECT_EQ(EIdSocketError(SocketErrorFromErrno(EISDIR)).Message(),
            "Socket Error # -21\r\nUnknown system error -21.");
}

TEST(ErrnoTranslation, LookupFailures) {
  EXPECT_EQ(SocketErrorFromEai(0, 0), 0);
  EXPECT_EQ(SocketErrorFromEai(EAI_NONAME, 0), 11001);
  EXPECT_EQ(SocketErrorFromEai(EAI_AGAIN, 0), 11002);
  EXPECT_EQ(SocketErrorFromEai(EAI_FAIL, 0), 11003);
  EXPECT_EQ(SocketErrorFromEai(EAI_SYSTEM, EMFILE), 10024);
}

}  // namespace
}  // namespace net::posix
