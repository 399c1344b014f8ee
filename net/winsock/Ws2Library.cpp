#include "net/winsock/Ws2Library.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "net/IdException.h"
#include "net/SocketErrors.h"

namespace net::winsock {
namespace {

constexpr WORD kVersion = MAKEWORD(2, 2);

struct FreeModule {
  void operator()(HMODULE module) const noexcept { FreeLibrary(module); }
};

// All that this backend holds: the loaded library and its functions. Load makes it and Unload
// ends it, when the stack's use count says so; between them, Api reaches it through state.
struct LoadedLibrary {
  std::unique_ptr<std::remove_pointer_t<HMODULE>, FreeModule> module;
  Functions functions;
};

std::unique_ptr<LoadedLibrary> state;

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

// Where the system has LOAD_LIBRARY_SEARCH_SYSTEM32 it also has SetDefaultDllDirectories.
bool CanSearchTheSystemFolderOnly() {
  return GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories") != nullptr;
}

std::wstring InSystemFolder(const wchar_t* name) {
  std::wstring folder(MAX_PATH, L'\0');
  for (;;) {
    const UINT length = GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    if (length == 0)
      return {};
    if (length < folder.size()) {
      folder.resize(length);
      return folder + L"\\" + name;
    }
    folder.resize(length);
  }
}

// From the system folder only, never a copy in the program's folder or the current one.
HMODULE LoadFromTheSystemFolder(const wchar_t* name) {
  if (CanSearchTheSystemFolderOnly())
    return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  const std::wstring path = InSystemFolder(name);
  return path.empty() ? nullptr : LoadLibraryW(path.c_str());
}

}  // namespace

void Load() {
  // Made first, so that nothing can fail between the start of Windows Sockets and its keeping.
  auto loading = std::make_unique<LoadedLibrary>();
  loading->module.reset(LoadFromTheSystemFolder(L"WS2_32.DLL"));
  if (!loading->module)
    throw EIdSocketError(SocketError::SystemNotReady);
  loading->functions = TakeAll(loading->module.get());
  Start(loading->functions);
  state = std::move(loading);
}

void Unload() noexcept {
  if (!state)
    return;
  state->functions.WSACleanup();
  state.reset();
}

const Functions* Api() noexcept {
  return state ? &state->functions : nullptr;
}

decltype(&::sendto) ReplaceSendTo(decltype(&::sendto) replacement) noexcept {
  if (!state)
    return nullptr;
  return std::exchange(state->functions.sendto, replacement);
}

}  // namespace net::winsock
