#include "ui/qt/ToolkitStart.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ui/qt/DescriptorReserve.h"
#include "ui/qt/ReserveLentToPaints.h"

namespace ui::qt {
namespace {

// The descriptors the toolkit holds at once while it starts and shows its first window, with
// a margin: on X11 that peaks at 7, on Wayland at 14 (the compositor's connection, the event
// threads' wake-ups, the accessibility bus, the graphics libraries and the shell plugins, read
// one after another). With fewer it fails in ways it cannot report and the program cannot
// catch: a fatal error of GLib's in the display reader's thread, a crash after a shell plugin
// it could not load, a window that never comes.
constexpr std::size_t kToolkitDescriptors = 16;

std::string DisplaysNamed() {
  std::string named;
  for (const char* variable : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"}) {
    if (const QByteArray value = qgetenv(variable); !value.isEmpty())
      named += (named.empty() ? "" : ", ") + std::string(variable) + "=" + value.toStdString();
  }
  return named.empty() ? "neither DISPLAY nor WAYLAND_DISPLAY is set" : named;
}

// Whether the toolkit's messages so far say that it reached no display, on X11 or Wayland.
bool DisplayUnreachable(const std::vector<HeldMessage>& held) {
  for (const HeldMessage& message : held) {
    if (message.text.startsWith(QLatin1String("could not connect to display")) ||
        message.text.startsWith(QLatin1String("Failed to create wl_display")))
      return true;
  }
  return false;
}

// A thread that the toolkit could not start (the address space or the user's processes used
// up) is one it then waits on for ever: the reader of the display's events while it starts,
// the session bus's when the first control is made.
bool ThreadNotStarted(const QString& text) {
  return text.startsWith(QLatin1String("QThread::start: Thread creation error"));
}

[[noreturn]] void EndStart(const std::string& reason) {
  const std::string name(StartedAs());
  std::fprintf(stderr, "%s: %s\n", name.c_str(), reason.c_str());
  std::fflush(stderr);
  std::_Exit(EXIT_FAILURE);
}

std::string CannotStart(const std::string& cause) {
  return "cannot start the user interface (" + cause + ")";
}

std::string CannotStart(const QString& cause) {
  return CannotStart(cause.toLocal8Bit().toStdString());
}

void RequireFreeDescriptors() {
  const FreeDescriptors available = CountFreeDescriptors(kToolkitDescriptors);
  if (available.count < kToolkitDescriptors) {
    EndStart(CannotStart(std::string(std::strerror(available.error)) + ": " +
                         std::to_string(kToolkitDescriptors) + " descriptors needed, " +
                         std::to_string(available.count) + " free"));
  }
}

// The toolkit reports a display it cannot open, or a platform it cannot start, with a few
// warnings and then a fatal message, after which it aborts: the abort would read as a crash and
// leave a core dump. So while the toolkit starts, its messages are held back; at the fatal one
// the program writes its own line instead and ends here, since no exception can leave the
// toolkit's fatal path. The line gives the toolkit's reason in its own words: the last thing it
// said before giving up (a platform plugin it cannot find, or one that failed to load, as when
// memory runs out), else the first sentence of the fatal message.
void HoldWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  std::vector<HeldMessage>& held = Backend()->heldMessages;
  if (type != QtFatalMsg) {
    held.push_back({type, context.file ? context.file : "",
                    context.function ? context.function : "",
                    context.category ? context.category : "", context.line, text});
    return;
  }
  if (DisplayUnreachable(held))
    EndStart("cannot open display (" + DisplaysNamed() + ")");
  EndStart(CannotStart(held.empty() ? text.section(QLatin1Char('.'), 0, 0) : held.back().text));
}

// Once started, the toolkit's messages go on as before, but a thread it could not start ends
// the program with one line rather than leaving it waiting without a window.
void WatchForThreadsNotStarted(QtMsgType type, const QMessageLogContext& context,
                               const QString& text) {
  if (ThreadNotStarted(text))
    EndStart(CannotStart(text));
  Backend()->passedOn(type, context, text);
}

void PassOnHeldMessages(std::vector<HeldMessage>& held) {
  for (const HeldMessage& message : held) {
    const QMessageLogContext context(message.file.c_str(), message.line, message.function.c_str(),
                                     message.category.c_str());
    qt_message_output(message.type, context, message.text);
  }
  held.clear();
}

}  // namespace

void StartToolkit(BackendState& state) {
  RequireFreeDescriptors();
  state.passedOn = qInstallMessageHandler(HoldWhileStarting);
  state.application = std::make_unique<QApplication>(state.argumentCount, state.arguments);
  new ReserveLentToPaints(state.reserve, state.application.get());  // the application's child
  qInstallMessageHandler(WatchForThreadsNotStarted);
  PassOnHeldMessages(state.heldMessages);
}

}  // namespace ui::qt
