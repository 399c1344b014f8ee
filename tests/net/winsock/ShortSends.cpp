#include "tests/net/ShortSends.h"

#include <stdexcept>

#include "net/winsock/Ws2Library.h"

namespace {

decltype(&::sendto) systemSendTo = nullptr;

int WSAAPI SendOneByteFewer(SOCKET socket, const char* data, int length, int flags,
                            const sockaddr* to, int toLength) {
  return systemSendTo(socket, data, length > 0 ? length - 1 : length, flags, to, toLength);
}

}  // namespace

ShortSends::ShortSends() {
  const auto replaced = net::winsock::ReplaceSendTo(&SendOneByteFewer);
  if (replaced == nullptr)
    throw std::logic_error("short sends need the sockets library loaded");
  systemSendTo = replaced;
}

ShortSends::~ShortSends() {
  net::winsock::ReplaceSendTo(systemSendTo);
}
