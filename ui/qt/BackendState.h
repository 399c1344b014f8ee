#pragma once

#include <QApplication>
#include <QString>
#include <QtMessageHandler>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/qt/DescriptorReserve.h"

namespace ui::qt {

// A message of the toolkit's, kept while it starts.
struct HeldMessage {
  QtMsgType type;
  std::string file, function, category;
  int line;
  QString text;
};

// All that the Qt backend holds while the application runs. StartBackend makes it, first of
// all, and EndBackend ends it; in between Backend() reaches it.
struct BackendState {
  explicit BackendState(char* programName);
  ~BackendState();
  BackendState(const BackendState&) = delete;
  BackendState& operator=(const BackendState&) = delete;

  // Held back for the error boxes, taken first so that it holds the lowest numbers.
  DescriptorReserve reserve;
  // The toolkit's command line, which must outlive its application: the name the program was
  // started by (empty for none), and no option.
  int argumentCount = 1;
  char* arguments[2];
  // The toolkit's messages while it starts, and the handler that takes them once it has.
  std::vector<HeldMessage> heldMessages;
  QtMessageHandler passedOn = nullptr;
  std::unique_ptr<QApplication> application;
};

BackendState& StartBackend(char* programName);
// Ends the state, but for a toolkit whose end could hang, which is left to the process's end.
void EndBackend() noexcept;
// The backend's state between StartBackend and EndBackend, and after it while a toolkit is left
// to the process's end; otherwise null.
BackendState* Backend() noexcept;
// The name the program was started by, without its folder: a link's own name, not its
// target's. Empty when there is no state, or the program was started with no name.
std::string_view StartedAs() noexcept;
// Whether the toolkit runs on a Wayland compositor.
bool OnWayland();

}  // namespace ui::qt
