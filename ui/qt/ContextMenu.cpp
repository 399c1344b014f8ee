#include "ui/qt/ContextMenu.h"

#include <QCloseEvent>
#include <utility>

#include "ui/qt/BackendState.h"

namespace ui::qt {

template <typename Handler>
void ContextMenu::Choosing(Handler handle) {
  choosing_ = OnWayland();
  handle();
  choosing_ = false;
  if (std::exchange(closeHeld_, false))
    close();
}

void ContextMenu::closeEvent(QCloseEvent* event) {
  if (!choosing_) {
    QMenu::closeEvent(event);
    return;
  }
  event->ignore();
  closeHeld_ = true;
}

void ContextMenu::mouseReleaseEvent(QMouseEvent* event) {
  Choosing([&] { QMenu::mouseReleaseEvent(event); });
}

void ContextMenu::keyPressEvent(QKeyEvent* event) {
  Choosing([&] { QMenu::keyPressEvent(event); });
}

}  // namespace ui::qt
