#include <dlfcn.h>

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QMessageBox>
#include <QResource>
#include <cmath>

#include "core/Exception.h"
#include "ui/Backend.h"
#include "ui/qt/DescriptorReserve.h"
#include "ui/qt/DevicePixels.h"
#include "ui/qt/Encoding.h"
#include "ui/qt/ModalBox.h"
#include "ui/qt/ProgramIcon.h"
#include "ui/qt/QtFont.h"
#include "ui/qt/QtPeers.h"
#include "ui/qt/ToolkitStart.h"

namespace ui::sys {
namespace {

// Enough for an error box to come up with no other descriptor free (see DescriptorReserve):
// the first box keeps one open (the icon theme's cache) and needs one more at a time for its
// backing store's buffer and the files it reads; twice that leaves a margin.
constexpr std::size_t kBoxDescriptors = 4;

// Made by StartApplication and ended by EndApplication alone, never by the exit handlers:
// when the connection to the display breaks, the display's library ends the process with
// exit() from inside the event loop, and a toolkit torn down there crashes.
ui::qt::DescriptorReserve* reserve = nullptr;
QApplication* application = nullptr;
const char* startedAs = nullptr;

void ShowBox(const AnsiString& caption, const AnsiString& text, QWidget* owner) {
  if (QWidget* grabber = QWidget::mouseGrabber())
    grabber->releaseMouse();
  const ui::qt::ReserveReleased released(*reserve);
  QString message = FromAnsi(text);
  message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox box(QMessageBox::Critical, FromAnsi(caption), message, QMessageBox::Ok, owner);
  box.setTextFormat(Qt::PlainText);
  const ui::qt::ModalBox modal(box, owner);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace

void StartApplication(int argc, char** argv) {
  reserve = new ui::qt::DescriptorReserve(kBoxDescriptors);
  startedAs = argc > 0 ? argv[0] : nullptr;
  application = ui::qt::StartToolkit(argc > 0 ? argv[0] : nullptr).release();
  QApplication::setWindowIcon(ui::qt::ProgramIcon());
  // The installed desktop entry's id, as the windows' app id on Wayland and their class on X11.
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.udpline.udpline"));
  QCoreApplication::setApplicationName(QGuiApplication::desktopFileName());
}

void EndApplication() noexcept {
  delete application;
  application = nullptr;
  delete reserve;
  reserve = nullptr;
}

void RunMessageLoop() {
  QApplication::exec();
}

void ShowErrorBox(const AnsiString& caption, const AnsiString& text, FormPeer* owner) {
  ShowBox(caption, text, WindowOf(owner));
}

void ShowStartupErrorBox(const AnsiString& caption, const AnsiString& text) {
  ShowBox(caption, text, nullptr);
}

// The name the program was started by, as Linux programs name themselves: a link's own name,
// not its target's. Only a start with no argv[0] at all falls back to the file itself.
AnsiString ProgramFileName() {
  if (startedAs != nullptr && *startedAs != '\0')
    return startedAs;
  const QByteArray name = QFile::encodeName(QCoreApplication::applicationFilePath());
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
  const QString characters = FromAnsi(text);
  if (characters.isEmpty())
    return text;
  const qsizetype first = characters.at(0).isHighSurrogate() ? 2 : 1;
  return ToAnsi(characters.left(first) + characters.mid(first).toLower());
}

// Forms scale in device pixels: Qt's logical ones are already scaled by the screen's ratio.
int ScreenPixelsPerInch() {
  return static_cast<int>(std::lround(ui::qt::DevicePixelsPerInch()));
}

int TextHeight(const TFont& font) {
  return QFontMetrics(ToDeviceQFont(font)).height();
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
