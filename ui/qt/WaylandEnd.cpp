#include "ui/qt/WaylandEnd.h"

#include <cstdio>
#include <cstdlib>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace ui::qt {

// The hang: when the client's event thread is told to stop between the main thread's preparing
// a read for it and its own turn to poll, it stops without cancelling that read, and the other
// reader of the connection then waits for it in its next read of the events that the end's own
// requests bring. On a loaded machine one program in five hung so after its window was closed.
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
// What the toolkit left running holds at the end is no leak of the program's: the Wayland
// plugin's connection objects and Mesa's set-up. Fontconfig never frees the configuration that
// it parses at its start, which on X11 stays reachable at the end and on Wayland does not.
// These stacks pass through the toolkit only once unwound in full: a sanitizer run on Wayland
// sets fast_unwind_on_malloc=0.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(readability-identifier-naming)
  return "leak:libQt6WaylandClient.so\nleak:libwayland-client.so\nleak:libfontconfig.so\n";
}
#endif
