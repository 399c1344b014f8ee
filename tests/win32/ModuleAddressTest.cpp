/*
 * Checks that an address inside a relocated DLL is reported as the one in its linker's map, not
 * the one in memory. The fixture reserves the DLL's linked base before loading it; its tests look
 * up the DLL's exports by name, call them and compare the results with constants from the map. The
 * last test gives ModuleAddress addresses that lie in no module.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "MovedModuleMap.h"
#include "ui/Backend.h"
#include "ui/win32/Win32Api.h"

// The moved module is linked for kMovedModuleBase; that range is taken before it is loaded,
// so the loader has to put it somewhere else and apply its relocations.
namespace {

using Module = std::unique_ptr<std::remove_pointer_t<HMODULE>, decltype(&::FreeLibrary)>;

template <typename Function>
Function Take(HMODULE module, const char* name) {
  // The step through void (*)() keeps GCC from warning about a cast between unrelated function
  // types.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

std::wstring BesideThisProgram(const wchar_t* name) {
  std::wstring path(MAX_PATH, L'\0');
  // The call returns the length without the terminating null, so this trims the buffer to the
  // path.
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path.substr(0, path.find_last_of(L'\\') + 1) + name;
}

// An HMODULE is the address the image is mapped at, so the headers are reached from it directly.
// Their pages are mapped read-only, hence the change of protection around the store.
void WriteImageBaseIntoTheMappedHeaders(HMODULE module) {
  auto* const start = reinterpret_cast<unsigned char*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(start);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(start + dos->e_lfanew);
  auto* field = &nt->OptionalHeader.ImageBase;
  DWORD previous = 0;
  ASSERT_TRUE(VirtualProtect(field, sizeof *field, PAGE_READWRITE, &previous));
  *field =
      static_cast<decltype(nt->OptionalHeader.ImageBase)>(reinterpret_cast<std::uintptr_t>(module));
  ASSERT_TRUE(VirtualProtect(field, sizeof *field, previous, &previous));
}

class MovedModule : public testing::Test {
 protected:
  void SetUp() override {
    // Reserving address space is enough, no memory is committed: an image needs its whole range
    // free, so one 64 KB block at the base keeps it out.
    taken_ = VirtualAlloc(reinterpret_cast<void*>(kMovedModuleBase), 0x10000, MEM_RESERVE,
                          PAGE_NOACCESS);
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(taken_), kMovedModuleBase)
        << "the module's base could not be taken first";
    module_.reset(LoadLibraryW(BesideThisProgram(L"moved_module.dll").c_str()));
    ASSERT_NE(module_, nullptr);
    ASSERT_NE(reinterpret_cast<std::uintptr_t>(module_.get()), kMovedModuleBase)
        << "the module was not moved";
  }

  void TearDown() override {
    module_.reset();
    // TearDown also runs after a failed assertion in SetUp, when there may be no reservation to
    // release.
    if (taken_ != nullptr)
      VirtualFree(taken_, 0, MEM_RELEASE);
  }

  HMODULE module() const { return module_.get(); }

 private:
  void* taken_ = nullptr;
  Module module_{nullptr, &::FreeLibrary};
};

TEST_F(MovedModule, FunctionAddressIsTheOneInTheLinkersMap) {
  const auto reported = Take<std::uintptr_t (*)()>(module(), "ReportedMarkerAddress");
  const auto marker = Take<int (*)()>(module(), "MovedModuleMarker");
  EXPECT_EQ(reported(), kMovedModuleMarkerMapAddress);
  EXPECT_NE(reinterpret_cast<std::uintptr_t>(marker), kMovedModuleMarkerMapAddress)
      << "the function is where the map says, so the module did not move";
}

// Windows' loader writes a moved module's real base into the headers it maps, Wine's does not:
// the linked base has to come from the module's file.
TEST_F(MovedModule, FunctionAddressIsTheMapsWhereTheMappedHeadersHoldTheRealBase) {
  WriteImageBaseIntoTheMappedHeaders(module());
  const auto reported = Take<std::uintptr_t (*)()>(module(), "ReportedMarkerAddress");
  EXPECT_EQ(reported(), kMovedModuleMarkerMapAddress);
}

TEST_F(MovedModule, RaisedErrorsAddressIsInTheRaisingFunctionInTheMap) {
  const auto reported = Take<std::uintptr_t (*)()>(module(), "ReportedRaiseAddress")();
  // The error's address lies past the function's first byte: with a start at 0x1000 in the map,
  // 0x1001 to 0x10FF pass.
  EXPECT_GT(reported, kReportedRaiseAddressMapAddress);
  EXPECT_LT(reported, kReportedRaiseAddressMapAddress + 0x100);
}

TEST(ModuleAddress, AddressInNoModuleIsGivenAsItIs) {
  const auto heap = std::make_unique<int>(0);
  EXPECT_EQ(ui::sys::ModuleAddress(heap.get()), reinterpret_cast<std::uintptr_t>(heap.get()));
  EXPECT_EQ(ui::sys::ModuleAddress(nullptr), 0u);
}

}  // namespace
