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

// The toolkit reports a display it cannot open with a few warnings and then a fatal message,
// after which it aborts: the abort would read as a crash and leave a core dump. So while the
// toolkit starts, its messages are held back; at the fatal one the program writes its own
// line instead and ends here, since no exception can leave the toolkit's fatal path.
void HoldWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    held.push_back({type, context.file ? context.file : "",
                    context.function ? context.function : "",
                    context.category ? context.category : "", context.line, text});
    return;
  }
  const std::string_view path = arguments[0];
  const std::string name(path.substr(path.find_last_of('/') + 1));
  std::fprintf(stderr, "%s: cannot open display (%s)\n", name.c_str(), DisplaysNamed().c_str());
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
