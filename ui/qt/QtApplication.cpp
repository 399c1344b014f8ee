#include <dlfcn.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMessageBox>
#include <QResource>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/Exception.h"
#include "ui/Backend.h"
#include "ui/qt/BackendState.h"
#include "ui/qt/BoxCopy.h"
#include "ui/qt/BoxStyle.h"
#include "ui/qt/DevicePixels.h"
#include "ui/qt/Encoding.h"
#include "ui/qt/ModalBox.h"
#include "ui/qt/ProgramIcon.h"
#include "ui/qt/QtFont.h"
#include "ui/qt/QtPeers.h"
#include "ui/qt/ToolkitStart.h"
#include "ui/qt/WaylandEnd.h"

namespace ui::sys {
namespace {

void ShowBox(const AnsiString& caption, const AnsiString& text, QWidget* owner) {
  if (QWidget* grabber = QWidget::mouseGrabber())
    grabber->releaseMouse();
  const ui::qt::ReserveReleased released(ui::qt::Backend()->reserve);
  QString message = ui::qt::FromAnsi(text);
  message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  ui::qt::BoxStyle style;  // outlives the box
  QMessageBox box(QMessageBox::Critical, ui::qt::FromAnsi(caption), message, QMessageBox::Ok,
                  owner);
  box.setTextFormat(Qt::PlainText);
  style.Apply(box);
  ui::qt::ModalBox modal(box, owner);
  const ui::qt::BoxCopy copy(box);
  box.setWindowModality(Qt::ApplicationModal);
  modal.Run();
}

}  // namespace

void StartApplication(int argc, char** argv) {
  // A write to the X server's connection after the server has gone, which the X library makes
  // with a plain write, would end the process by SIGPIPE; ignored, it is the connection's
  // error, which the toolkit reports and ends the program for with exit code 1.
  std::signal(SIGPIPE, SIG_IGN);
  ui::qt::BackendState& state = ui::qt::StartBackend(argc > 0 ? argv[0] : nullptr);
  ui::qt::ScaleByPixelsPerInch();
  ui::qt::StartToolkit(state);
  // The installed desktop entry's id, as the windows' app id on Wayland and their class on X11.
  QGuiApplication::setDesktopFileName(QLatin1String(UDPLINE_APP_ID));
  QCoreApplication::setApplicationName(QGuiApplication::desktopFileName());
  // A window's title is its caption alone, an empty one too: without a display name, Qt shows
  // the application's name in place of an empty title, as a box's with an empty caption. With an
  // empty one it shows an empty title as it is and adds nothing to the others (it appends the
  // display name only to a title that does not end with it), on X11 and Wayland alike.
  QGuiApplication::setApplicationDisplayName(QStringLiteral(""));
  QApplication::setWindowIcon(ui::qt::ProgramIcon());
}

void EndApplication() noexcept {
  ui::qt::EndBackend();
}

void EndProcess(int code) {
  if (ui::qt::Backend() == nullptr)
    std::exit(code);
  ui::qt::EndProcessAtOnce(code);
}

void RunMessageLoop() {
  QApplication::exec();
}

void ShowErrorBox(const AnsiString& caption, const AnsiString& text, FormPeer* owner) {
  ShowBox(caption, text, WindowOf(owner));
}

// Before the toolkit has started there is no box to be had: the error is one line on the
// standard error.
void ShowStartupErrorBox(const AnsiString& caption, const AnsiString& text) {
  if (const ui::qt::BackendState* state = ui::qt::Backend(); state && state->application) {
    ShowBox(caption, text, nullptr);
    return;
  }
  const std::string whole = caption + ": " + text;
  std::string line;
  for (std::size_t at = 0; at < whole.size(); ++at) {
    const bool lineBreak = whole.compare(at, 2, "\r\n") == 0;
    line += lineBreak ? ' ' : whole[at];
    at += lineBreak ? 1 : 0;
  }
  while (!line.empty() && line.back() == ' ')
    line.pop_back();
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

// As Linux programs name themselves, by the name they were started by. Only a start with no
// name at all falls back to the file itself.
AnsiString ProgramName() {
  if (const std::string_view name = ui::qt::StartedAs(); !name.empty())
    return AnsiString(name);
  const QByteArray name =
      QFile::encodeName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
  return AnsiString(name.constData(), static_cast<std::size_t>(name.size()));
}

std::uintptr_t ModuleAddress(const void* address) {
  Dl_info info{};
  const auto raw = reinterpret_cast<std::uintptr_t>(address);
  if (address == nullptr || dladdr(address, &info) == 0)
    return raw;
  return raw - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
}

AnsiString LowerCaseAfterFirst(const AnsiString& text) {
  const QString characters = ui::qt::FromAnsi(text);
  if (characters.isEmpty())
    return text;
  const qsizetype first = characters.at(0).isHighSurrogate() ? 2 : 1;
  return ui::qt::ToAnsi(characters.left(first) + characters.mid(first).toLower());
}

// Forms scale in device pixels: Qt's logical ones are already scaled by the screen's ratio.
int ScreenPixelsPerInch() {
  return static_cast<int>(std::lround(ui::qt::DevicePixelsPerInch()));
}

int TextHeight(const TFont& font) {
  return QFontMetrics(ui::qt::ToDeviceQFont(font)).height();
}

// A resource under /forms named after the class, stored uncompressed so that it is read in place.
std::string_view FormDescription(std::string_view className) {
  const QResource resource(
      QStringLiteral(":/forms/") +
      QString::fromLatin1(className.data(), static_cast<qsizetype>(className.size())));
  if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression) {
    throw EReadError("resource " + AnsiString(className) + " not found");
  }
  return {reinterpret_cast<const char*>(resource.data()),
          static_cast<std::size_t>(resource.size())};
}

}  // namespace ui::sys
