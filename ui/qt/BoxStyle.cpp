#include "ui/qt/BoxStyle.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <cmath>

namespace ui::qt {
namespace {

constexpr double kBasePixelsPerInch = 96.0;

// 1 where the toolkit's scaling covers the screen's pixels per inch, as on a scaled Wayland
// output, whose logical pixels per inch stay 96.
double IconFactor() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->logicalDotsPerInchY() / kBasePixelsPerInch : 1.0;
}

bool IsBoxIcon(QStyle::StandardPixmap icon) {
  return icon == QStyle::SP_MessageBoxInformation || icon == QStyle::SP_MessageBoxWarning ||
         icon == QStyle::SP_MessageBoxCritical || icon == QStyle::SP_MessageBoxQuestion;
}

}  // namespace

BoxStyle::BoxStyle() : factor_(IconFactor()) {}

QIcon BoxStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                             const QWidget* widget) const {
  QIcon icon = QProxyStyle::standardIcon(standardIcon, option, widget);
  if (!IsBoxIcon(standardIcon) || factor_ == 1.0)
    return icon;
  QIcon scaled;
  for (const QSize& size : icon.availableSizes()) {
    const int side = static_cast<int>(std::lround(size.height() * factor_));
    scaled.addPixmap(icon.pixmap(size).scaled(side, side, Qt::KeepAspectRatio,
                                              Qt::SmoothTransformation));
  }
  return scaled;
}

}  // namespace ui::qt
