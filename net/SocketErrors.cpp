#include "net/SocketErrors.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using namespace SocketError;

constexpr std::array<std::pair<int, std::string_view>, 51> kDescriptions{{
    {Interrupted, "Interrupted system call."},
    {BadHandle, "Bad file number."},
    {AccessDenied, "Access denied."},
    {BadAddress, "Buffer fault."},
    {InvalidArgument, "Invalid argument."},
    {TooManyOpenFiles, "Too many open files."},
    {WouldBlock, "Operation would block."},
    {InProgress, "Operation now in progress."},
    {AlreadyInProgress, "Operation already in progress."},
    {NotASocket, "Socket operation on non-socket."},
    {DestinationRequired, "Destination address required."},
    {MessageTooLong, "Message too long."},
    {WrongProtocolType, "Protocol wrong type for socket."},
    {BadProtocolOption, "Bad protocol option."},
    {ProtocolNotSupported, "Protocol not supported."},
    {SocketTypeNotSupported, "Socket type not supported."},
    {OperationNotSupported, "Operation not supported on socket."},
    {ProtocolFamilyNotSupported, "Protocol family not supported."},
    {AddressFamilyNotSupported, "Address family not supported by protocol family."},
    {AddressInUse, "Address already in use."},
    {AddressNotAvailable, "Cannot assign requested address."},
    {NetworkDown, "Network is down."},
    {NetworkUnreachable, "Network is unreachable."},
    {NetworkReset, "Net dropped connection or reset."},
    {ConnectionAborted, "Software caused connection abort."},
    {ConnectionReset, "Connection reset by peer."},
    {NoBufferSpace, "No buffer space available."},
    {AlreadyConnected, "Socket is already connected."},
    {NotConnected, "Socket is not connected."},
    {ShutDown, "Cannot send or receive after socket is closed."},
    {TooManyReferences, "Too many references, cannot splice."},
    {TimedOut, "Connection timed out."},
    {ConnectionRefused, "Connection refused."},
    {SymbolicLinkLoop, "Too many levels of symbolic links."},
    {NameTooLong, "File name too long."},
    {HostDown, "Host is down."},
    {HostUnreachable, "No route to host."},
    {DirectoryNotEmpty, "Directory not empty."},
    {TooManyProcesses, "Too many processes."},
    {TooManyUsers, "Too many users."},
    {DiskQuotaExceeded, "Disk quota exceeded."},
    {StaleHandle, "Stale file handle."},
    {RemotePathTooDeep, "Too many levels of remote in path."},
    {SystemNotReady, "Network subsystem is unavailable."},
    {VersionNotSupported, "Requested sockets version is not supported."},
    {NotInitialised, "Sockets library is not started."},
    {Disconnecting, "Graceful shutdown in progress."},
    {HostNotFound, "Host not found."},
    {TryAgain, "Non-authoritative host not found."},
    {NoRecovery, "Non-recoverable name lookup error."},
    {NoData, "Valid name, no data record of requested type."},
}};

static_assert(std::is_sorted(kDescriptions.begin(), kDescriptions.end()),
              "the table is searched by code");

}  // namespace

std::string_view SocketErrorDescription(int code) {
  const auto found =
      std::lower_bound(kDescriptions.begin(), kDescriptions.end(), code,
                       [](const auto& entry, int wanted) { return entry.first < wanted; });
  return found != kDescriptions.end() && found->first == code ? found->second : "";
}

AnsiString SocketErrorMessage(int code) {
  return "Socket Error # " + std::to_string(code) + "\r\n" +
         AnsiString(SocketErrorDescription(code));
}
