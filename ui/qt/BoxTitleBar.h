#pragma once

#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>

namespace ui::qt {

// The title bar of a box whose title bar the program itself would draw: on a Wayland compositor
// that leaves the decorations to its clients (GNOME Shell), the toolkit draws them, and its
// title bar offers minimize and maximize whatever the window's flags. This one offers the
// caption and close only, drawn by the box's style; a press on the caption moves the box.
class BoxTitleBar : public QWidget {
 public:
  // Whether the toolkit draws the shown box's title bar.
  static bool DrawnByTheToolkit(const QWidget& box);

  // Takes the toolkit's decoration off the shown box and shows it again, with this bar at its
  // top and a line around it.
  explicit BoxTitleBar(QWidget& box);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QStyleOptionTitleBar Option() const;
  QStyle::SubControl At(const QPoint& point) const;
  void PaintBorder();

  QWidget& box_;
  bool closePressed_ = false;
};

}  // namespace ui::qt
