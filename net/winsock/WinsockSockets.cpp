#include <limits>

#include "net/Backend.h"
#include "net/SocketAddress.h"
#include "net/SocketErrors.h"
#include "net/winsock/Ws2Library.h"

// Windows Sockets error codes are the codes that SocketError names, so they are passed on as
// WSAGetLastError gives them. A call made while the library is not loaded fails as Windows Sockets
// itself does before WSAStartup.
namespace net::sys {
namespace {

using SystemAddress = SocketAddress<sockaddr_in, sockaddr_in6, AF_INET, AF_INET6>;

SOCKET Socket(SocketHandle handle) {
  return static_cast<SOCKET>(handle);
}

// getaddrinfo fails with socket error codes already; the two that are no lookup result are
// mapped as on POSIX, and a code the table does not know is an unrecoverable failure.
int ReportedLookupError(int result) {
  switch (result) {
    case EAI_FAMILY:
      return SocketError::NoData;
    case EAI_MEMORY:
      return SocketError::NoBufferSpace;
    default:
      return IsKnownSocketError(result) ? result : SocketError::NoRecovery;
  }
}

}  // namespace

void StartStack() {
  winsock::Load();
}
void StopStack() noexcept {
  winsock::Unload();
}

int LookupHost(const AnsiString& name, TIdIPVersion version, IPAddress& address) {
  // To getaddrinfo on Windows an empty name means this computer's own addresses.
  if (name.empty())
    return SocketError::HostNotFound;
  const winsock::Functions* api = winsock::Api();
  if (api == nullptr)
    return SocketError::NotInitialised;
  addrinfo hints{};
  hints.ai_family = SystemAddress::Family(version);
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  const int result = api->getaddrinfo(name.c_str(), nullptr, &hints, &found);
  if (result != 0)
    return ReportedLookupError(result);
  address = SystemAddress::Found(found->ai_addr, version);
  api->freeaddrinfo(found);
  return 0;
}

int OpenDatagramSocket(TIdIPVersion version, SocketHandle& handle) {
  const winsock::Functions* api = winsock::Api();
  if (api == nullptr)
    return SocketError::NotInitialised;
  const SOCKET opened = api->socket(SystemAddress::Family(version), SOCK_DGRAM, 0);
  if (opened == INVALID_SOCKET)
    return api->WSAGetLastError();
  handle = static_cast<SocketHandle>(opened);
  return 0;
}

int SetBroadcast(SocketHandle handle, bool enabled) {
  const winsock::Functions* api = winsock::Api();
  if (api == nullptr)
    return SocketError::NotInitialised;
  const int value = enabled ? 1 : 0;
  const int result = api->setsockopt(Socket(handle), SOL_SOCKET, SO_BROADCAST,
                                     reinterpret_cast<const char*>(&value), sizeof value);
  return result == 0 ? 0 : api->WSAGetLastError();
}

int SendTo(SocketHandle handle, std::string_view payload, const IPAddress& address, TIdPort port,
           std::size_t& sent) {
  const winsock::Functions* api = winsock::Api();
  if (api == nullptr)
    return SocketError::NotInitialised;
  // sendto takes an int length; no datagram comes near that.
  if (payload.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return SocketError::MessageTooLong;
  }
  const SystemAddress destination(address, port);
  const int result = api->sendto(Socket(handle), payload.data(), static_cast<int>(payload.size()),
                                 0, static_cast<const sockaddr*>(destination.Data()),
                                 static_cast<int>(destination.Size()));
  if (result == SOCKET_ERROR)
    return api->WSAGetLastError();
  sent = static_cast<std::size_t>(result);
  return 0;
}

void CloseSocket(SocketHandle handle) noexcept {
  const winsock::Functions* api = winsock::Api();
  if (api == nullptr)
    return;
  api->shutdown(Socket(handle), SD_SEND);
  api->closesocket(Socket(handle));
}

}  // namespace net::sys
