#pragma once

#include <string_view>

#include "core/AnsiString.h"

// Socket error codes are those of Windows Sockets on every platform, so that a user sees
// the same number for the same fault; each socket backend translates its system's codes. A
// system code with no socket error code is passed on where it cannot be taken for one: on
// Windows as the system gives it, on POSIX as the errno negated, below every Windows code.
//
// The one list of them, in ascending order of code: X(name, code, description) for each. It is
// expanded here into the SocketError constants and in SocketErrors.cpp into the table of
// descriptions; a list that makes both needs the preprocessor.
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage)
#define SOCKET_ERRORS(X)                                                                  \
  X(Interrupted, 10004, "Interrupted system call.")                                       \
  X(BadHandle, 10009, "Bad file number.")                                                 \
  X(AccessDenied, 10013, "Access denied.")                                                \
  X(BadAddress, 10014, "Buffer fault.")                                                   \
  X(InvalidArgument, 10022, "Invalid argument.")                                          \
  X(TooManyOpenFiles, 10024, "Too many open files.")                                      \
  X(WouldBlock, 10035, "Operation would block.")                                          \
  X(InProgress, 10036, "Operation now in progress.")                                      \
  X(AlreadyInProgress, 10037, "Operation already in progress.")                           \
  X(NotASocket, 10038, "Socket operation on non-socket.")                                 \
  X(DestinationRequired, 10039, "Destination address required.")                          \
  X(MessageTooLong, 10040, "Message too long.")                                           \
  X(WrongProtocolType, 10041, "Protocol wrong type for socket.")                          \
  X(BadProtocolOption, 10042, "Bad protocol option.")                                     \
  X(ProtocolNotSupported, 10043, "Protocol not supported.")                               \
  X(SocketTypeNotSupported, 10044, "Socket type not supported.")                          \
  X(OperationNotSupported, 10045, "Operation not supported on socket.")                   \
  X(ProtocolFamilyNotSupported, 10046, "Protocol family not supported.")                  \
  X(AddressFamilyNotSupported, 10047, "Address family not supported by protocol family.") \
  X(AddressInUse, 10048, "Address already in use.")                                       \
  X(AddressNotAvailable, 10049, "Cannot assign requested address.")                       \
  X(NetworkDown, 10050, "Network is down.")                                               \
  X(NetworkUnreachable, 10051, "Network is unreachable.")                                 \
  X(NetworkReset, 10052, "Net dropped connection or reset.")                              \
  X(ConnectionAborted, 10053, "Software caused connection abort.")                        \
  X(ConnectionReset, 10054, "Connection reset by peer.")                                  \
  X(NoBufferSpace, 10055, "No buffer space available.")                                   \
  X(AlreadyConnected, 10056, "Socket is already connected.")                              \
  X(NotConnected, 10057, "Socket is not connected.")                                      \
  X(ShutDown, 10058, "Cannot send or receive after socket is closed.")                    \
  X(TooManyReferences, 10059, "Too many references, cannot splice.")                      \
  X(TimedOut, 10060, "Connection timed out.")                                             \
  X(ConnectionRefused, 10061, "Connection refused.")                                      \
  X(SymbolicLinkLoop, 10062, "Too many levels of symbolic links.")                        \
  X(NameTooLong, 10063, "File name too long.")                                            \
  X(HostDown, 10064, "Host is down.")                                                     \
  X(HostUnreachable, 10065, "No route to host.")                                          \
  X(DirectoryNotEmpty, 10066, "Directory not empty.")                                     \
  X(TooManyProcesses, 10067, "Too many processes.")                                       \
  X(TooManyUsers, 10068, "Too many users.")                                               \
  X(DiskQuotaExceeded, 10069, "Disk quota exceeded.")                                     \
  X(StaleHandle, 10070, "Stale file handle.")                                             \
  X(RemotePathTooDeep, 10071, "Too many levels of remote in path.")                       \
  X(SystemNotReady, 10091, "Network subsystem is unavailable.")                           \
  X(VersionNotSupported, 10092, "Requested sockets version is not supported.")            \
  X(NotInitialised, 10093, "Sockets library is not started.")                             \
  X(Disconnecting, 10101, "Graceful shutdown in progress.")                               \
  X(HostNotFound, 11001, "Host not found.")                                               \
  X(TryAgain, 11002, "Non-authoritative host not found.")                                 \
  X(NoRecovery, 11003, "Non-recoverable name lookup error.")                              \
  X(NoData, 11004, "Valid name, no data record of requested type.")

namespace SocketError {
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage)
#define SOCKET_ERROR_CONSTANT(name, code, description) inline constexpr int name = code;
SOCKET_ERRORS(SOCKET_ERROR_CONSTANT)
#undef SOCKET_ERROR_CONSTANT
}  // namespace SocketError

// The English description of a socket error code; empty for a code the table does not hold.
std::string_view SocketErrorDescription(int code);

// Whether the table holds the code.
bool IsKnownSocketError(int code);

// "Socket Error # <code>" CR LF "<description>". A code of the Windows code space that the
// table does not hold has an empty description, as on Windows; a negative code, a system error
// with no socket error code, is described as "Unknown system error <code>.".
AnsiString SocketErrorMessage(int code);
