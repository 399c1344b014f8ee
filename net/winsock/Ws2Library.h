#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>

// WS2_32.DLL, loaded when the sockets library starts rather than linked, so that the program
// starts without it and reports a socket error when it needs the network.
namespace net::winsock {

// The library's functions that the backend calls, with the library's own signatures.
struct Functions {
  decltype(&::WSAStartup) WSAStartup = nullptr;
  decltype(&::WSACleanup) WSACleanup = nullptr;
  decltype(&::WSAGetLastError) WSAGetLastError = nullptr;
  decltype(&::getaddrinfo) getaddrinfo = nullptr;
  decltype(&::freeaddrinfo) freeaddrinfo = nullptr;
  decltype(&::socket) socket = nullptr;
  decltype(&::setsockopt) setsockopt = nullptr;
  decltype(&::sendto) sendto = nullptr;
  decltype(&::shutdown) shutdown = nullptr;
  decltype(&::closesocket) closesocket = nullptr;
};

// Loads the library, takes its functions and starts Windows Sockets 2.2; raises EIdSocketError.
void Load();
// Stops Windows Sockets and frees the library.
void Unload() noexcept;

// The functions while the library is loaded, otherwise null.
const Functions* Api() noexcept;

// Puts another function in the place of the library's sendto while the library is loaded, and
// returns the one it replaced (null while the library is not loaded). A datagram socket sends
// the whole datagram or nothing; only such a function can make a send report fewer bytes, as the
// tests of that error need.
decltype(&::sendto) ReplaceSendTo(decltype(&::sendto) replacement) noexcept;

}  // namespace net::winsock
