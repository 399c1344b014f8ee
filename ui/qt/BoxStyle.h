#pragma once

#include <QMessageBox>
#include <QProxyStyle>

// The application's style, with what a message box takes from it at the screen's pixels per
// inch.
//
// On X11 the program leaves the toolkit's own scaling off, so that forms keep whole device
// pixels (see ScaleByPixelsPerInch). There the style's margins and spacings follow the screen's
// pixels per inch, but two things would stay at a 96 dpi screen's size that the toolkit's
// scaling made larger: an icon that the style has only at such sizes, and the least width of a
// button. This style makes both that much larger, never smaller, as that scaling did.
namespace ui::qt {

class BoxStyle : public QProxyStyle {
 public:
  BoxStyle();
  QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                     const QWidget* widget) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                         const QWidget* widget) const override;

  // The box and its buttons in this style, its icon drawn anew by it.
  void Apply(QMessageBox& box);

 private:
  double factor_;
};

}  // namespace ui::qt
