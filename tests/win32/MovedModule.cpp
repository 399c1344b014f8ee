#include <cstdint>

#include "core/Exception.h"
#include "ui/Backend.h"

// A DLL that its test loads at a base other than the one it is linked for: what it reports of
// its own addresses has to be what its linker's map says.

extern "C" {

// Only its address matters.
[[gnu::noinline]] __declspec(dllexport) int MovedModuleMarker() {
  return 1;
}

__declspec(dllexport) std::uintptr_t ReportedMarkerAddress() {
  return ui::sys::ModuleAddress(reinterpret_cast<const void*>(&MovedModuleMarker));
}

// The address that a start-up report gives for an error raised here.
[[gnu::noinline]] __declspec(dllexport) std::uintptr_t ReportedRaiseAddress() {
  try {
    throw Exception("raised in the moved module");
  } catch (const Exception& error) {
    return ui::sys::ModuleAddress(error.Address());
  }
}
}
