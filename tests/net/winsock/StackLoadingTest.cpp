#include <gtest/gtest.h>
#include <windows.h>

#include "net/HostResolution.h"
#include "net/IdException.h"
#include "net/IdStack.h"
#include "net/IdUDPClient.h"

// This program does not link WS2_32.DLL, so whether the library is in the process shows what the
// stack did with it.
namespace {

bool SocketsLibraryLoaded() {
  return GetModuleHandleW(L"WS2_32.DLL") != nullptr;
}

void ExpectSocketError(int code, void (*action)()) {
  try {
    action();
    FAIL() << "no socket error";
  } catch (const EIdSocketError& error) {
    EXPECT_EQ(error.LastError(), code);
  }
}

TEST(WinsockStack, LoadsTheLibraryForTheFirstUseAndFreesItAfterTheLast) {
  ASSERT_FALSE(SocketsLibraryLoaded());
  {
    TIdUDPClient first(nullptr);
    EXPECT_TRUE(SocketsLibraryLoaded());
    { TIdUDPClient second(nullptr); }
    EXPECT_TRUE(SocketsLibraryLoaded()) << "freed while a use was left";
    first.SetHost("127.0.0.1");
    first.SetPort(9);
    EXPECT_NO_THROW(first.Send("after the second use ended"));
  }
  EXPECT_FALSE(SocketsLibraryLoaded());
}

TEST(WinsockStack, CallsWithoutAUseFailAsBeforeWSAStartup) {
  ExpectSocketError(10093, [] { TIdSocketHandle().AllocateSocket(Id_IPv4); });
  ExpectSocketError(10093, [] { ResolveHost("host.invalid", Id_IPv4); });
  EXPECT_FALSE(SocketsLibraryLoaded());
}

// Runs only with the library disabled in Wine (WINEDLLOVERRIDES=ws2_32=d).
TEST(WinsockStackUnavailable, MissingLibraryRaisesSystemNotReady) {
  const HMODULE library = LoadLibraryW(L"WS2_32.DLL");
  if (library != nullptr)
    FreeLibrary(library);
  ASSERT_EQ(library, nullptr) << "the library is there";
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      TIdUDPClient client(nullptr);
      FAIL() << "a network component came up without its library";
    } catch (const EIdSocketError& error) {
      EXPECT_EQ(error.LastError(), 10091);
      EXPECT_EQ(error.Message(), "Socket Error # 10091\r\nNetwork subsystem is unavailable.");
    }
    EXPECT_EQ(TIdStackUse::Count(), 0);
  }
}

}  // namespace
