/*
 * Checks how socket error codes become messages and exceptions. The table of codes and full texts
 * drives one parametrised test of SocketErrorMessage, and its size is also the expected number of
 * codes that SocketErrorDescription knows. Further tests cover unlisted and negative codes, the
 * exception class that RaiseOnSocketError picks, and the two send errors whose messages carry no
 * code.
 */
#include <gtest/gtest.h>

#include <climits>
#include <iterator>

#include "net/IdException.h"
#include "net/SocketErrors.h"

namespace {

// One row of the table: a code and the whole message expected for it, prefix and line break
// included.
struct ShownError {
  int code;
  const char* message;
};

// GoogleTest finds this overload through the argument's type and uses it to print a parameter, so
// a failing case shows as 10004, say, instead of as the raw bytes of the struct.
void PrintTo(const ShownError& param, std::ostream* out) {
  *out << param.code;
}

// Each message as the user reads it in the error box, written out here rather than taken from
// the list, so that a changed word in the list shows.
const ShownError kEveryListedCode[] = {
    {10004, "Socket Error # 10004\r\nInterrupted system call."},
    {10009, "Socket Error # 10009\r\nBad file number."},
    {10013, "Socket Error # 10013\r\nAccess denied."},
    {10014, "Socket Error # 10014\r\nBuffer fault."},
    {10022, "Socket Error # 10022\r\nInvalid argument."},
    {10024, "Socket Error # 10024\r\nToo many open files."},
    {10035, "Socket Error # 10035\r\nOperation would block."},
    {10036, "Socket Error # 10036\r\nOperation now in progress."},
    {10037, "Socket Error # 10037\r\nOperation already in progress."},
    {10038, "Socket Error # 10038\r\nSocket operation on non-socket."},
    {10039, "Socket Error # 10039\r\nDestination address required."},
    {10040, "Socket Error # 10040\r\nMessage too long."},
    {10041, "Socket Error # 10041\r\nProtocol wrong type for socket."},
    {10042, "Socket Error # 10042\r\nBad protocol option."},
    {10043, "Socket Error # 10043\r\nProtocol not supported."},
    {10044, "Socket Error # 10044\r\nSocket type not supported."},
    {10045, "Socket Error # 10045\r\nOperation not supported on socket."},
    {10046, "Socket Error # 10046\r\nProtocol family not supported."},
    {10047, "Socket Error # 10047\r\nAddress family not supported by protocol family."},
    {10048, "Socket Error # 10048\r\nAddress already in use."},
    {10049, "Socket Error # 10049\r\nCannot assign requested address."},
    {10050, "Socket Error # 10050\r\nNetwork is down."},
    {10051, "Socket Error # 10051\r\nNetwork is unreachable."},
    {10052, "Socket Error # 10052\r\nNet dropped connection or reset."},
    {10053, "Socket Error # 10053\r\nSoftware caused connection abort."},
    {10054, "Socket Error # 10054\r\nConnection reset by peer."},
    {10055, "Socket Error # 10055\r\nNo buffer space available."},
    {10056, "Socket Error # 10056\r\nSocket is already connected."},
    {10057, "Socket Error # 10057\r\nSocket is not connected."},
    {10058, "Socket Error # 10058\r\nCannot send or receive after socket is closed."},
    {10059, "Socket Error # 10059\r\nToo many references, cannot splice."},
    {10060, "Socket Error # 10060\r\nConnection timed out."},
    {10061, "Socket Error # 10061\r\nConnection refused."},
    {10062, "Socket Error # 10062\r\nToo many levels of symbolic links."},
    {10063, "Socket Error # 10063\r\nFile name too long."},
    {10064, "Socket Error # 10064\r\nHost is down."},
    {10065, "Socket Error # 10065\r\nNo route to host."},
    {10066, "Socket Error # 10066\r\nDirectory not empty."},
    {10067, "Socket Error # 10067\r\nToo many processes."},
    {10068, "Socket Error # 10068\r\nToo many users."},
    {10069, "Socket Error # 10069\r\nDisk quota exceeded."},
    {10070, "Socket Error # 10070\r\nStale file handle."},
    {10071, "Socket Error # 10071\r\nToo many levels of remote in path."},
    {10091, "Socket Error # 10091\r\nNetwork subsystem is unavailable."},
    {10092, "Socket Error # 10092\r\nRequested sockets version is not supported."},
    {10093, "Socket Error # 10093\r\nSockets library is not started."},
    {10101, "Socket Error # 10101\r\nGraceful shutdown in progress."},
    {11001, "Socket Error # 11001\r\nHost not found."},
    {11002, "Socket Error # 11002\r\nNon-authoritative host not found."},
    {11003, "Socket Error # 11003\r\nNon-recoverable name lookup error."},
    {11004, "Socket Error # 11004\r\nValid name, no data record of requested type."},
};

class SocketErrorMessageOf : public testing::TestWithParam<ShownError> {};

// Compares the whole string, so a change to the prefix, the CR LF or the description fails the
// case of that code.
TEST_P(SocketErrorMessageOf, IsTheCodeThenCrLfThenItsDescription) {
  EXPECT_EQ(SocketErrorMessage(GetParam().code), GetParam().message);
}

// Makes a separate test of each row, so one wrong message does not hide the others.
INSTANTIATE_TEST_SUITE_P(EveryListedCode, SocketErrorMessageOf,
                         testing::ValuesIn(kEveryListedCode));

// A code of the Windows code space that the list does not hold, as Windows itself may give.
TEST(SocketErrorMessage, AnUnlistedCodeHasAnEmptyDescription) {
  // 10001 lies inside the range of the listed codes, while 8 and 0 lie below it; for each the
  // message still has its prefix and line break, with nothing after them.
  for (const int code : {10001, 8, 0}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(SocketErrorMessage(code), "Socket Error # " + std::to_string(code) + "\r\n");
  }
}

// A system error with no socket error code, which the POSIX backend passes on negated: no
// Windows code is negative, so it is told as unknown rather than left without a word.
TEST(SocketErrorMessage, ANegativeCodeIsAnUnknownSystemError) {
  // The code appears twice, in the prefix and in the description, with its minus sign both times.
  EXPECT_EQ(SocketErrorMessage(-21), "Socket Error # -21\r\nUnknown system error -21.");
  EXPECT_EQ(SocketErrorMessage(-1), "Socket Error # -1\r\nUnknown system error -1.");
  // INT_MIN has no positive counterpart in an int, so code that negated the value before printing
  // it would overflow; the digits must come out unchanged.
  EXPECT_EQ(SocketErrorMessage(INT_MIN),
            "Socket Error # -2147483648\r\nUnknown system error -2147483648.");
}

TEST(SocketErrorDescription, EveryListedCodeIsKnownAndEndsWithAFullStop) {
  std::size_t known = 0;
  // The range reaches past both ends of the expected table, 10004 and 11004, so that a code added
  // near them is counted too.
  for (int code = 10000; code < 11100; ++code) {
    const std::string_view description = SocketErrorDescription(code);
    // The two functions must agree for every code in the range: known exactly when the description
    // is not empty.
    EXPECT_EQ(IsKnownSocketError(code), !description.empty()) << code;
    if (!description.empty()) {
      EXPECT_EQ(description.back(), '.') << code;
      ++known;
    }
  }
  // The parametrised test shows that each expected code has its text; equal counts then leave no
  // room in this range for a code that the expected table lacks.
  EXPECT_EQ(known, std::size(kEveryListedCode)) << "every code of the list is in the table";
  EXPECT_FALSE(IsKnownSocketError(0));
}

TEST(RaiseOnSocketError, ChoosesTheClassByCode) {
  // Zero stands for success, so the call must simply return.
  EXPECT_NO_THROW(RaiseOnSocketError(0));
  try {
    RaiseOnSocketError(10038);
    FAIL();
  } catch (const EIdNotASocket& error) {
    // The handler takes the derived class, so an exception of another class would escape it and
    // fail the test.
    EXPECT_EQ(error.ClassName(), "EIdNotASocket");
    EXPECT_EQ(error.LastError(), 10038);
    EXPECT_EQ(error.Message(), "Socket Error # 10038\r\nSocket operation on non-socket.");
  }
  try {
    RaiseOnSocketError(10055);
    FAIL();
  } catch (const EIdSocketError& error) {
    // Catching the base would also accept a derived class, so the class name is what shows that
    // 10055 raises the general error itself.
    EXPECT_EQ(error.ClassName(), "EIdSocketError");
    EXPECT_EQ(error.LastError(), 10055);
  }
}

TEST(SendErrors, HaveTheirOwnMessages) {
  // Both classes are built without arguments, so the text comes from the class and has no "Socket
  // Error #" prefix.
  EXPECT_EQ(EIdPackageSizeTooBig().Message(), "Package Size Too Big.");
  EXPECT_EQ(EIdPackageSizeTooBig().ClassName(), "EIdPackageSizeTooBig");
  EXPECT_EQ(EIdNotAllBytesSent().Message(), "Not all bytes sent.");
  EXPECT_EQ(EIdNotAllBytesSent().ClassName(), "EIdNotAllBytesSent");
}

}  // namespace
