#include <dlfcn.h>

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QMessageBox>
#include <QResource>
#include <cmath>
#include <memory>

#include "core/Exception.h"
#include "ui/Backend.h"
#include "ui/qt/DevicePixels.h"
#include "ui/qt/Encoding.h"
#include "ui/qt/ProgramIcon.h"
#include "ui/qt/QtFont.h"
#include "ui/qt/QtPeers.h"

namespace ui::sys {
namespace {

std::unique_ptr<QApplication> application;
int argumentCount = 0;

void ShowBox(const AnsiString& caption, const AnsiString& text, QWidget* owner) {
  if (QWidget* grabber = QWidget::mouseGrabber())
    grabber->releaseMouse();
  QString message = FromAnsi(text);
  message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox box(QMessageBox::Critical, FromAnsi(caption), message, QMessageBox::Ok, owner);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace

void StartApplication(int argc, char** argv) {
  argumentCount = argc;
  application = std::make_unique<QApplication>(argumentCount, argv);
  QApplication::setWindowIcon(ui::qt::ProgramIcon());
  // The installed desktop entry's id, as the windows' app id on Wayland and their class on X11.
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.udpline.udpline"));
  QCoreApplication::setApplicationName(QGuiApplication::desktopFileName());
}

void EndApplication() noexcept {
  application.reset();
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

AnsiString ProgramFileName() {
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

std::string_view FindResource(std::string_view name) {
  const QResource resource(QStringLiteral(":/forms/") +
                           QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression) {
    throw EReadError("resource " + AnsiString(name) + " not found");
  }
  return {reinterpret_cast<const char*>(resource.data()),
          static_cast<std::size_t>(resource.size())};
}

}  // namespace ui::sys
