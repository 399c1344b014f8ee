#include "ui/qt/DevicePixels.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace ui::qt {
void ScaleByPixelsPerInch() {
  if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
    qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArrayLiteral("0"));
}

double DevicePixelRatio() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

double LogicalPixelsPerInch() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->logicalDotsPerInchY() : kBasePixelsPerInch;
}

double DevicePixelsPerInch() {
  return LogicalPixelsPerInch() * DevicePixelRatio();
}

int ToLogical(int devicePixels) {
  return static_cast<int>(std::lround(devicePixels / DevicePixelRatio()));
}

QRect ToLogical(const TRect& devicePixels) {
  return {ToLogical(devicePixels.Left), ToLogical(devicePixels.Top), ToLogical(devicePixels.Width),
          ToLogical(devicePixels.Height)};
}

}  // namespace ui::qt
