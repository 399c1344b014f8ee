#include "net/winsock/Ws2Library.h"

#include <memory>
#include <optional>
#include <type_traits>

#include "net/IdException.h"
#include "net/SocketErrors.h"

namespace net::sys::ws2 {
namespace {

constexpr WORD kVersion = MAKEWORD(2, 2);

using Library = std::unique_ptr<std::remove_pointer_t<HMODULE>, decltype(&::FreeLibrary)>;

HMODULE library = nullptr;
std::optional<Functions> functions;

template <typename Function>
void Take(HMODULE module, const char* name, Function& function) {
  const FARPROC found = GetProcAddress(module, name);
  if (found == nullptr)
    throw EIdSocketError(SocketError::SystemNotReady);
  // GetProcAddress knows no signatures; the cast through void (*)() says that this is meant.
  function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

Functions TakeAll(HMODULE module) {
  Functions taken;
  Take(module, "WSAStartup", taken.WSAStartup);
  Take(module, "WSACleanup", taken.WSACleanup);
  Take(module, "WSAGetLastError", taken.WSAGetLastError);
  Take(module, "getaddrinfo", taken.getaddrinfo);
  Take(module, "freeaddrinfo", taken.freeaddrinfo);
  Take(module, "socket", taken.socket);
  Take(module, "setsockopt", taken.setsockopt);
  Take(module, "sendto", taken.sendto);
  Take(module, "shutdown", taken.shutdown);
  Take(module, "closesocket", taken.closesocket);
  return taken;
}

void Start(const Functions& taken) {
  WSADATA data{};
  const int result = taken.WSAStartup(kVersion, &data);
  if (result != 0)
    throw EIdSocketError(result);
  // A library that has only an older version still starts, and says so in wVersion.
  if (data.wVersion != kVersion) {
    taken.WSACleanup();
    throw EIdSocketError(SocketError::VersionNotSupported);
  }
}

}  // namespace

void Load() {
  Library loaded(LoadLibraryW(L"WS2_32.DLL"), &::FreeLibrary);
  if (!loaded)
    throw EIdSocketError(SocketError::SystemNotReady);
  const Functions taken = TakeAll(loaded.get());
  Start(taken);
  functions = taken;
  library = loaded.release();
}

void Unload() noexcept {
  if (!functions)
    return;
  functions->WSACleanup();
  functions.reset();
  FreeLibrary(library);
  library = nullptr;
}

const Functions* Api() noexcept {
  return functions ? &*functions : nullptr;
}

}  // namespace net::sys::ws2
