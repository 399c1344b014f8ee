#include "ui/qt/ToolkitStart.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace ui::qt {
namespace {

int argumentCount = 1;
char* arguments[2] = {nullptr, nullptr};

// A message of the toolkit's, kept while it starts.
struct HeldMessage {
  QtMsgType type;
  std::string file, function, category;
  int line;
  QString text;
};

std::vector<HeldMessage> held;

std::string DisplaysNamed() {
  std::string named;
  for (const char* variable : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"}) {
    if (const QByteArray value = qgetenv(variable); !value.isEmpty())
      named += (named.empty() ? "" : ", ") + std::string(variable) + "=" + value.toStdString();
  }
  return named.empty() ? "neither DISPLAY nor WAYLAND_DISPLAY is set" : named;
}

// Whether the toolkit's messages so far say that it reached no display, on X11 or Wayland.
bool DisplayUnreachable() {
  for (const HeldMessage& message : held) {
    if (message.text.startsWith(QLatin1String("could not connect to display")) ||
        message.text.startsWith(QLatin1String("Failed to create wl_display")))
      return true;
  }
  return false;
}

// Why the toolkit could not start, in its own words: the last thing it said before giving up
// (a platform plugin it cannot find, or one that failed to load, as when memory runs out),
// else the first sentence of its fatal message.
std::string StartFailure(const QString& fatal) {
  const QString cause = held.empty() ? fatal.section(QLatin1Char('.'), 0, 0) : held.back().text;
  return cause.toLocal8Bit().toStdString();
}

// The toolkit reports a display it cannot open, or a platform it cannot start, with a few
// warnings and then a fatal message, after which it aborts: the abort would read as a crash and
// leave a core dump. So while the toolkit starts, its messages are held back; at the fatal one
// the program writes its own line instead and ends here, since no exception can leave the
// toolkit's fatal path.
void HoldWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    held.push_back({type, context.file ? context.file : "",
                    context.function ? context.function : "",
                    context.category ? context.category : "", context.line, text});
    return;
  }
  const std::string_view path = arguments[0];
  const std::string name(path.substr(path.find_last_of('/') + 1));
  if (DisplayUnreachable())
    std::fprintf(stderr, "%s: cannot open display (%s)\n", name.c_str(), DisplaysNamed().c_str());
  else
    std::fprintf(stderr, "%s: cannot start the user interface (%s)\n", name.c_str(),
                 StartFailure(text).c_str());
  std::fflush(stderr);
  std::_Exit(EXIT_FAILURE);
}

void PassOnHeldMessages() {
  for (const HeldMessage& message : held) {
    const QMessageLogContext context(message.file.c_str(), message.line, message.function.c_str(),
                                     message.category.c_str());
    qt_message_output(message.type, context, message.text);
  }
  held.clear();
}

}  // namespace

std::unique_ptr<QApplication> StartToolkit(char* programName) {
  static char noName[] = "";
  arguments[0] = programName != nullptr ? programName : noName;
  argumentCount = 1;
  const QtMessageHandler previous = qInstallMessageHandler(HoldWhileStarting);
  auto application = std::make_unique<QApplication>(argumentCount, arguments);
  qInstallMessageHandler(previous);
  PassOnHeldMessages();
  return application;
}

}  // namespace ui::qt
