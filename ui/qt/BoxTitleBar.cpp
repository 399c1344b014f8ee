#include "ui/qt/BoxTitleBar.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "ui/qt/BackendState.h"

namespace ui::qt {
namespace {

constexpr int kBorder = 1;

}  // namespace

// On X11 the window manager draws every title bar; the frame a Wayland window has is the
// toolkit's own.
bool BoxTitleBar::DrawnByTheToolkit(const QWidget& box) {
  const QWindow* window = box.windowHandle();
  return OnWayland() && window != nullptr && !window->frameMargins().isNull();
}

// Done before the box's first frame, which the compositor shows only once it has answered the
// window's first configure.
BoxTitleBar::BoxTitleBar(QWidget& box) : QWidget(&box), box_(box) {
  box_.setWindowFlags(box_.windowFlags() | Qt::FramelessWindowHint);
  const int height = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
  box_.setContentsMargins(kBorder, kBorder + height, kBorder, kBorder);
  setGeometry(kBorder, kBorder, box_.width() - 2 * kBorder, height);
  box_.installEventFilter(this);
  show();  // a child made after its window was shown is not shown with it
  box_.show();
}

QStyleOptionTitleBar BoxTitleBar::Option() const {
  QStyleOptionTitleBar option;
  option.initFrom(this);
  option.text = box_.windowTitle();
  // The close button goes with the system menu's flag.
  option.titleBarFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
  option.subControls = QStyle::SC_TitleBarLabel | QStyle::SC_TitleBarCloseButton;
  option.activeSubControls = closePressed_ ? QStyle::SC_TitleBarCloseButton : QStyle::SC_None;
  if (box_.isActiveWindow()) {
    option.state |= QStyle::State_Active;
    option.titleBarState = Qt::WindowActive;
  }
  if (closePressed_)
    option.state |= QStyle::State_Sunken;
  return option;
}

QStyle::SubControl BoxTitleBar::At(const QPoint& point) const {
  const QStyleOptionTitleBar option = Option();
  return style()->hitTestComplexControl(QStyle::CC_TitleBar, &option, point, this);
}

bool BoxTitleBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &box_)
    return false;
  switch (event->type()) {
    case QEvent::Resize:
      setGeometry(kBorder, kBorder, box_.width() - 2 * kBorder, height());
      break;
    case QEvent::Paint:  // before the box's children, which its margins keep off the line
      PaintBorder();
      break;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
      update();
      break;
    default:
      break;
  }
  return false;
}

void BoxTitleBar::PaintBorder() {
  QPainter painter(&box_);
  painter.setPen(box_.palette().color(QPalette::Shadow));
  painter.drawRect(box_.rect().adjusted(0, 0, -1, -1));
}

void BoxTitleBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QStyleOptionTitleBar option = Option();
  style()->drawComplexControl(QStyle::CC_TitleBar, &option, &painter, this);
}

void BoxTitleBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton)
    return;
  if (At(event->position().toPoint()) == QStyle::SC_TitleBarCloseButton) {
    closePressed_ = true;
    update();
  } else if (QWindow* window = box_.windowHandle()) {
    window->startSystemMove();
  }
}

void BoxTitleBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !closePressed_)
    return;
  closePressed_ = false;
  update();
  if (At(event->position().toPoint()) == QStyle::SC_TitleBarCloseButton)
    box_.close();
}

}  // namespace ui::qt
