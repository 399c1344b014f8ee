#include "ui/qt/BackendState.h"

#include "ui/qt/WaylandEnd.h"

namespace ui::qt {
namespace {

// Enough for an error box to come up with no other descriptor free (see DescriptorReserve):
// the first box keeps one open (the icon theme's cache) and needs one more at a time for its
// backing store's buffer and the files it reads; twice that leaves a margin.
constexpr std::size_t kBoxDescriptors = 4;

char noName[] = "";

// Made by StartBackend and ended by EndBackend alone, never by the exit handlers: when the
// connection to the display breaks, the display's library ends the process with exit() from
// inside the event loop, and a toolkit torn down there crashes. So it is on the heap, and its
// one pointer is no object with a destructor.
BackendState* state = nullptr;

}  // namespace

BackendState::BackendState(char* programName)
    : reserve(kBoxDescriptors), arguments{programName != nullptr ? programName : noName, nullptr} {
  reserve.Refill();
}

// The toolkit goes first, while its message handler can still reach the state; then the
// handler that was there before takes the messages again.
BackendState::~BackendState() {
  application.reset();
  if (passedOn != nullptr)
    qInstallMessageHandler(passedOn);
}

BackendState& StartBackend(char* programName) {
  state = new BackendState(programName);
  return *state;
}

// A toolkit left to the process's end (WaylandEnd.h) keeps its state, reachable.
void EndBackend() noexcept {
  if (state != nullptr && LeftToTheProcessEnd(*state))
    return;
  delete state;
  state = nullptr;
}

BackendState* Backend() noexcept {
  return state;
}

// "\\" is a character of a Linux file name like any other.
std::string_view StartedAs() noexcept {
  const std::string_view path = state != nullptr ? state->arguments[0] : "";
  return path.substr(path.rfind('/') + 1);
}

bool OnWayland() {
  return QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

}  // namespace ui::qt
