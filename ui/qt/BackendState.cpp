#include "ui/qt/BackendState.h"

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

// Qt's Wayland client (6.4) can hang for ever in the end of its display connection: when its
// event thread is told to stop between the main thread's preparing a read for it and its own
// turn to poll, it stops without cancelling that read, and the other reader of the connection
// then waits for it in its next read of the events that the end's own requests bring. On a
// loaded machine one program in five hung so after its window was closed. So on Wayland the
// toolkit is left running, its state reachable, and EndProcess ends the process without it;
// the system ends the connection, which the compositor sees as the program's leaving.
void EndBackend() noexcept {
  if (state != nullptr && state->application && OnWayland())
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
