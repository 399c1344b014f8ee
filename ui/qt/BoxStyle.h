#pragma once

#include <QProxyStyle>

// The application's style, with the message boxes' icons at the screen's pixels per inch.
//
// On X11 the program leaves the toolkit's own scaling off, so that forms keep whole device
// pixels (see ScaleByPixelsPerInch): there the style's lengths follow the screen's pixels per
// inch, but an icon the style has only at the sizes of a 96 dpi screen is never drawn larger.
// This style draws such icons that much larger, as the toolkit's scaling would have.
namespace ui::qt {

class BoxStyle : public QProxyStyle {
 public:
  BoxStyle();
  QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                     const QWidget* widget) const override;

 private:
  double factor_;
};

}  // namespace ui::qt
