#include <gtest/gtest.h>

#include <string>

#include "net/IdUDPClient.h"
#include "ui/Backend.h"
#include "ui/win32/Win32Api.h"

// This program lies in a folder of its own with a harmless found_beside.dll and a planted
// WS2_32.DLL that ends any process that loads it (exit code 86), and runs with a native
// WS2_32.DLL allowed before Wine's own. The search setting that the application makes holds for
// the whole process: ctest runs each test in a process of its own, and run together they come in
// this order, the one without the setting first.
namespace {

std::wstring Folder(const std::wstring& path) {
  return path.substr(0, path.find_last_of(L'\\'));
}

std::wstring SystemFolder() {
  std::wstring folder(MAX_PATH, L'\0');
  folder.resize(GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size())));
  return folder;
}

bool LoadableByName(const wchar_t* name) {
  const HMODULE library = LoadLibraryW(name);
  if (library != nullptr)
    FreeLibrary(library);
  return library != nullptr;
}

// Without the application's search setting, as for any program that uses the network
// components: the sockets library itself asks for the system's copy.
TEST(SocketsLibrary, IsTheSystemsThoughACopyLiesBesideTheProgram) {
  ASSERT_EQ(GetModuleHandleW(L"WS2_32.DLL"), nullptr) << "linked to this program";
  const TIdUDPClient client(nullptr);
  const HMODULE loaded = GetModuleHandleW(L"WS2_32.DLL");
  ASSERT_NE(loaded, nullptr);
  const std::wstring path = ui::win32::ModuleFileName(loaded, GetModuleFileNameW);
  EXPECT_EQ(CompareStringOrdinal(Folder(path).c_str(), -1, SystemFolder().c_str(), -1, TRUE),
            CSTR_EQUAL);
}

TEST(LibrarySearch, OnlyTheSystemFolderOnceTheApplicationStarts) {
  ASSERT_TRUE(LoadableByName(L"found_beside.dll")) << "not beside the program";
  ui::sys::StartApplication(0, nullptr);
  EXPECT_FALSE(LoadableByName(L"found_beside.dll"));
  EXPECT_TRUE(LoadableByName(L"version.dll")) << "a library of the system folder";
}

}  // namespace
