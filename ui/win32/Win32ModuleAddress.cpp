#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "ui/Backend.h"
#include "ui/win32/Win32Api.h"

// A code address as the linker's map shows it: its offset in the module that holds it, added
// to the base the linker chose for that module. The loader may put the module anywhere (the
// program and its DLLs are linked for address space layout randomisation), so the number is the
// same wherever it went and can be looked up in the map or the disassembly.
namespace ui::sys {
namespace {

using File = std::unique_ptr<std::remove_pointer_t<HANDLE>, decltype(&::CloseHandle)>;

HMODULE ModuleOf(const void* address) {
  HMODULE module = nullptr;
  const DWORD flags =
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  if (!GetModuleHandleExW(flags, static_cast<LPCWSTR>(address), &module))
    return nullptr;
  return module;
}

// The image base in PE headers that start at headers and are size bytes long.
std::optional<std::uintptr_t> ImageBaseIn(const unsigned char* headers, std::size_t size) {
  IMAGE_DOS_HEADER dos{};
  if (size < sizeof dos)
    return std::nullopt;
  std::memcpy(&dos, headers, sizeof dos);
  const auto offset = static_cast<std::size_t>(dos.e_lfanew);
  IMAGE_NT_HEADERS nt{};
  if (dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew < 0 || offset > size - sizeof nt)
    return std::nullopt;
  std::memcpy(&nt, headers + offset, sizeof nt);
  if (nt.Signature != IMAGE_NT_SIGNATURE || nt.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR_MAGIC)
    return std::nullopt;
  return static_cast<std::uintptr_t>(nt.OptionalHeader.ImageBase);
}

// From the module's file, as the linker wrote it: a loader that moves an image may write the
// actual base into the headers it maps.
std::optional<std::uintptr_t> PreferredBaseInFile(HMODULE module) {
  const std::wstring name = win32::ModuleFileName(module, GetModuleFileNameW);
  if (name.empty())
    return std::nullopt;
  const File file(CreateFileW(name.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr),
                  &::CloseHandle);
  if (file.get() == INVALID_HANDLE_VALUE)
    return std::nullopt;
  unsigned char headers[4096];
  DWORD read = 0;
  if (!ReadFile(file.get(), headers, sizeof headers, &read, nullptr))
    return std::nullopt;
  return ImageBaseIn(headers, read);
}

// The mapped headers, for a module whose file cannot be read any more.
std::optional<std::uintptr_t> PreferredBaseInMemory(HMODULE module) {
  MEMORY_BASIC_INFORMATION region{};
  if (VirtualQuery(module, &region, sizeof region) == 0)
    return std::nullopt;
  const auto* start = reinterpret_cast<const unsigned char*>(module);
  const auto mapped = static_cast<const unsigned char*>(region.BaseAddress) + region.RegionSize;
  return ImageBaseIn(start, static_cast<std::size_t>(mapped - start));
}

}  // namespace

std::uintptr_t ModuleAddress(const void* address) {
  const auto raw = reinterpret_cast<std::uintptr_t>(address);
  const HMODULE module = address != nullptr ? ModuleOf(address) : nullptr;
  if (module == nullptr)
    return raw;
  std::optional<std::uintptr_t> preferred = PreferredBaseInFile(module);
  if (!preferred)
    preferred = PreferredBaseInMemory(module);
  if (!preferred)
    return raw;
  return raw - reinterpret_cast<std::uintptr_t>(module) + *preferred;
}

}  // namespace ui::sys
