#include "ui/qt/BoxStyle.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "ui/qt/DevicePixels.h"

namespace ui::qt {
namespace {

// 1 where the toolkit's scaling covers the screen's pixels per inch, as on a scaled Wayland
// output, whose logical pixels per inch stay 96; and below 96, where that scaling stopped at 1.
double Factor() {
  return std::max(1.0, LogicalPixelsPerInch() / kBasePixelsPerInch);
}

bool IsBoxIcon(QStyle::StandardPixmap icon) {
  return icon == QStyle::SP_MessageBoxInformation || icon == QStyle::SP_MessageBoxWarning ||
         icon == QStyle::SP_MessageBoxCritical || icon == QStyle::SP_MessageBoxQuestion;
}

}  // namespace

BoxStyle::BoxStyle() : factor_(Factor()) {}

QIcon BoxStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                             const QWidget* widget) const {
  QIcon icon = QProxyStyle::standardIcon(standardIcon, option, widget);
  if (!IsBoxIcon(standardIcon) || factor_ == 1.0)
    return icon;
  QIcon scaled;
  for (const QSize& size : icon.availableSizes()) {
    const int side = static_cast<int>(std::lround(size.height() * factor_));
    scaled.addPixmap(
        icon.pixmap(size).scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  }
  return scaled;
}

// The least width is what the style gives a button with no contents at all.
QSize BoxStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                 const QSize& contents, const QWidget* widget) const {
  QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
  if (type == CT_PushButton && factor_ != 1.0) {
    const int least = QProxyStyle::sizeFromContents(type, option, QSize(), widget).width();
    size.setWidth(std::max(size.width(), static_cast<int>(std::lround(least * factor_))));
  }
  return size;
}

void BoxStyle::Apply(QMessageBox& box) {
  box.setStyle(this);
  for (QAbstractButton* button : box.buttons())
    button->setStyle(this);
  box.setIcon(box.icon());
}

}  // namespace ui::qt
