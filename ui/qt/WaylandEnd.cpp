#include "ui/qt/WaylandEnd.h"

#include <cstdio>
#include <cstdlib>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace ui::qt {

bool LeftToTheProcessEnd(const BackendState& state) {
  return state.application && OnWayland();
}

void EndProcessAtOnce(int code) {
  std::fflush(nullptr);
#ifdef __SANITIZE_ADDRESS__
  __lsan_do_leak_check();
#endif
  std::_Exit(code);
}

}  // namespace ui::qt

#ifdef __SANITIZE_ADDRESS__
// What the toolkit left running holds at the end, and fontconfig's configuration, are no leaks
// of the program's. Their stacks pass through these libraries only when unwound in full, as a
// sanitizer run on Wayland asks (fast_unwind_on_malloc=0).
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(readability-identifier-naming)
  return "leak:libQt6WaylandClient.so\nleak:libwayland-client.so\nleak:libfontconfig.so\n";
}
#endif
