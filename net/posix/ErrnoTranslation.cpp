/*
 * Translates failures of POSIX socket calls and of getaddrinfo into SocketError codes, so that
 * callers handle one set of codes. Errno values go through a table of pairs, getaddrinfo results
 * through a switch, which hands EAI_SYSTEM on to the errno translation. Neither function reads
 * errno itself, so the caller has to pass in the value it got.
 */
#include "net/posix/ErrnoTranslation.h"

#include <netdb.h>

#include <cerrno>
#include <utility>

#include "net/SocketErrors.h"

namespace net::posix {
namespace {

using namespace SocketError;

// EAGAIN and EWOULDBLOCK, and ENOTSUP and EOPNOTSUPP, are one value on Linux; a switch would not
// accept both, a table does.
constexpr std::pair<int, int> kErrnoToSocketError[] = {
    {EINTR, Interrupted},
    {EBADF, BadHandle},
    {EACCES, AccessDenied},
    {EPERM, AccessDenied},
    {EFAULT, BadAddress},
    {EINVAL, InvalidArgument},
    {EMFILE, TooManyOpenFiles},
    {ENFILE, TooManyOpenFiles},
    {EWOULDBLOCK, WouldBlock},
    {EAGAIN, WouldBlock},
    {EINPROGRESS, InProgress},
    {EALREADY, AlreadyInProgress},
    {ENOTSOCK, NotASocket},
    {EDESTADDRREQ, DestinationRequired},
    {EMSGSIZE, MessageTooLong},
    {EPROTOTYPE, WrongProtocolType},
    {ENOPROTOOPT, BadProtocolOption},
    {EPROTONOSUPPORT, ProtocolNotSupported},
    {ESOCKTNOSUPPORT, SocketTypeNotSupported},
    {EOPNOTSUPP, OperationNotSupported},
    {ENOTSUP, OperationNotSupported},
    {EPFNOSUPPORT, ProtocolFamilyNotSupported},
    {EAFNOSUPPORT, AddressFamilyNotSupported},
    {EADDRINUSE, AddressInUse},
    {EADDRNOTAVAIL, AddressNotAvailable},
    {ENETDOWN, NetworkDown},
    {ENETUNREACH, NetworkUnreachable},
    {ENETRESET, NetworkReset},
    {ECONNABORTED, ConnectionAborted},
    {ECONNRESET, ConnectionReset},
    {ENOBUFS, NoBufferSpace},
    {ENOMEM, NoBufferSpace},
    {EISCONN, AlreadyConnected},
    {ENOTCONN, NotConnected},
    {ESHUTDOWN, ShutDown},
    {EPIPE, ShutDown},
    {ETOOMANYREFS, TooManyReferences},
    {ETIMEDOUT, TimedOut},
    {ECONNREFUSED, ConnectionRefused},
    {ELOOP, SymbolicLinkLoop},
    {ENAMETOOLONG, NameTooLong},
    {EHOSTDOWN, HostDown},
    {EHOSTUNREACH, HostUnreachable},
    {ENOTEMPTY, DirectoryNotEmpty},
    {EUSERS, TooManyUsers},
    {EDQUOT, DiskQuotaExceeded},
    {ESTALE, StaleHandle},
    {EREMOTE, RemotePathTooDeep},
};

}  // namespace

int SocketErrorFromErrno(int error) noexcept {
  // The first match wins. Where two names share one value, as EAGAIN and EWOULDBLOCK do on Linux,
  // both rows give the same code, so their order does not matter.
  for (const auto& [posix, code] : kErrnoToSocketError) {
    if (posix == error)
      return code;
  }
  // ENOENT, for one, has no row: on Linux it is 2 and comes back as -2.
  return -error;
}

int SocketErrorFromEai(int result, int savedErrno) noexcept {
  switch (result) {
    case 0:
      return 0;
    case EAI_NONAME:
#ifdef EAI_NODATA
    case EAI_NODATA:
#endif
      return HostNotFound;
    case EAI_AGAIN:
      return TryAgain;
    case EAI_MEMORY:
      return NoBufferSpace;
    case EAI_FAMILY:
    case EAI_ADDRFAMILY:
      return NoData;
    // This result only says that the cause is in errno; for the others savedErrno is ignored.
    case EAI_SYSTEM:
      return SocketErrorFromErrno(savedErrno);
    default:
      // Results without a case of their own, such as EAI_FAIL, end here.
      return NoRecovery;
  }
}

}  // namespace net::posix
