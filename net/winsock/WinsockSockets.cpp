#include <cstring>
#include <limits>

#include "net/SocketApi.h"
#include "net/SocketErrors.h"
#include "net/winsock/Ws2Library.h"

// Windows Sockets error codes are the codes that SocketError names, so they are passed on as
// WSAGetLastError gives them. A call made while the library is not loaded fails as Windows Sockets
// itself does before WSAStartup.
namespace net::sys {
namespace {

int Family(TIdIPVersion version) {
  return version == Id_IPv4 ? AF_INET : AF_INET6;
}

SOCKET Socket(SocketHandle handle) {
  return static_cast<SOCKET>(handle);
}

// getaddrinfo fails with socket error codes already; the two that are no lookup result are
// mapped as on POSIX, and a code the table does not know is an unrecoverable failure.
int SocketErrorFromLookup(int result) {
  switch (result) {
    case EAI_FAMILY:
      return SocketError::NoData;
    case EAI_MEMORY:
      return SocketError::NoBufferSpace;
    default:
      return SocketErrorDescription(result).empty() ? SocketError::NoRecovery : result;
  }
}

void CopyAddress(const addrinfo& found, TIdIPVersion version, IPAddress& address) {
  address.version = version;
  if (version == Id_IPv4) {
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(found.ai_addr);
    std::memcpy(address.bytes.data(), &ipv4->sin_addr, sizeof ipv4->sin_addr);
  } else {
    const auto* ipv6 = reinterpret_cast<const sockaddr_in6*>(found.ai_addr);
    std::memcpy(address.bytes.data(), &ipv6->sin6_addr, sizeof ipv6->sin6_addr);
  }
}

int FillDestination(const ws2::Functions& api, const IPAddress& address, TIdPort port,
                    sockaddr_storage& storage) {
  if (address.version == Id_IPv4) {
    auto& ipv4 = reinterpret_cast<sockaddr_in&>(storage);
    ipv4.sin_family = AF_INET;
    ipv4.sin_port = api.htons(port);
    std::memcpy(&ipv4.sin_addr, address.bytes.data(), sizeof ipv4.sin_addr);
    return sizeof ipv4;
  }
  auto& ipv6 = reinterpret_cast<sockaddr_in6&>(storage);
  ipv6.sin6_family = AF_INET6;
  ipv6.sin6_port = api.htons(port);
  std::memcpy(&ipv6.sin6_addr, address.bytes.data(), sizeof ipv6.sin6_addr);
  return sizeof ipv6;
}

}  // namespace

void StartStack() {
  ws2::Load();
}
void StopStack() noexcept {
  ws2::Unload();
}

int LookupHost(const AnsiString& name, TIdIPVersion version, IPAddress& address) {
  // To getaddrinfo on Windows an empty name means this computer's own addresses.
  if (name.empty())
    return SocketError::HostNotFound;
  const ws2::Functions* api = ws2::Api();
  if (api == nullptr)
    return SocketError::NotInitialised;
  addrinfo hints{};
  hints.ai_family = Family(version);
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  const int result = api->getaddrinfo(name.c_str(), nullptr, &hints, &found);
  if (result != 0)
    return SocketErrorFromLookup(result);
  CopyAddress(*found, version, address);
  api->freeaddrinfo(found);
  return 0;
}

int OpenDatagramSocket(TIdIPVersion version, SocketHandle& handle) {
  const ws2::Functions* api = ws2::Api();
  if (api == nullptr)
    return SocketError::NotInitialised;
  const SOCKET opened = api->socket(Family(version), SOCK_DGRAM, 0);
  if (opened == INVALID_SOCKET)
    return api->WSAGetLastError();
  handle = static_cast<SocketHandle>(opened);
  return 0;
}

int SetBroadcast(SocketHandle handle, bool enabled) {
  const ws2::Functions* api = ws2::Api();
  if (api == nullptr)
    return SocketError::NotInitialised;
  const int value = enabled ? 1 : 0;
  const int result = api->setsockopt(Socket(handle), SOL_SOCKET, SO_BROADCAST,
                                     reinterpret_cast<const char*>(&value), sizeof value);
  return result == 0 ? 0 : api->WSAGetLastError();
}

int SendTo(SocketHandle handle, std::string_view payload, const IPAddress& address, TIdPort port,
           std::size_t& sent) {
  const ws2::Functions* api = ws2::Api();
  if (api == nullptr)
    return SocketError::NotInitialised;
  // sendto takes an int length; no datagram comes near that.
  if (payload.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return SocketError::MessageTooLong;
  }
  sockaddr_storage storage{};
  const int length = FillDestination(*api, address, port, storage);
  const int result = api->sendto(Socket(handle), payload.data(), static_cast<int>(payload.size()),
                                 0, reinterpret_cast<const sockaddr*>(&storage), length);
  if (result == SOCKET_ERROR)
    return api->WSAGetLastError();
  sent = static_cast<std::size_t>(result);
  return 0;
}

void CloseSocket(SocketHandle handle) noexcept {
  const ws2::Functions* api = ws2::Api();
  if (api == nullptr)
    return;
  api->shutdown(Socket(handle), SD_SEND);
  api->closesocket(Socket(handle));
}

}  // namespace net::sys
