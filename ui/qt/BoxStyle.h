#pragma once

#include <QMessageBox>
#include <QProxyStyle>

// The application's style, with a message box's icon and least button width at the screen's
// pixels per inch: with the toolkit's own scaling left off (ScaleByPixelsPerInch) they would stay
// at 96 dpi's size. Larger by as much as that scaling made them, never smaller.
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
