#include "ui/qt/DevicePixels.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace ui::qt {
namespace {

constexpr double kBasePixelsPerInch = 96.0;

}  // namespace

void ScaleByPixelsPerInch() {
  if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
    qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArrayLiteral("0"));
}

double DevicePixelRatio() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

double DevicePixelsPerInch() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double logical = screen != nullptr ? screen->logicalDotsPerInchY() : kBasePixelsPerInch;
  return logical * DevicePixelRatio();
}

int ToLogical(int devicePixels) {
  return static_cast<int>(std::lround(devicePixels / DevicePixelRatio()));
}

QRect ToLogical(const TRect& devicePixels) {
  return {ToLogical(devicePixels.Left), ToLogical(devicePixels.Top), ToLogical(devicePixels.Width),
          ToLogical(devicePixels.Height)};
}

}  // namespace ui::qt
