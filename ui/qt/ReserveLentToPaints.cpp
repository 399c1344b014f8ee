#include "ui/qt/ReserveLentToPaints.h"

#include <QAbstractEventDispatcher>
#include <QEvent>
#include <QWidget>

namespace ui::qt {
namespace {

// A window paints on its update request, sent to its widget or to the window, and on being
// exposed.
bool IsPaint(QObject* watched, const QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::UpdateRequest && type != QEvent::Expose)
    return false;
  if (watched->isWindowType())
    return true;
  return watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow();
}

}  // namespace

ReserveLentToPaints::ReserveLentToPaints(DescriptorReserve& reserve, QObject* application)
    : QObject(application), reserve_(reserve) {
  application->installEventFilter(this);
  // Connected after the toolkit's own handler, which sends what the connection holds.
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
          [this] {
            if (!reserve_.Lent())
              reserve_.Refill();
          });
}

// A paint short of descriptors is handled here, by its own receiver, so that the reserve is back
// once it is done.
bool ReserveLentToPaints::eventFilter(QObject* watched, QEvent* event) {
  if (painting_ || !IsPaint(watched, event) || reserve_.SpareBesides())
    return false;
  painting_ = true;
  {
    const ReserveReleased released(reserve_);
    watched->event(event);
  }
  painting_ = false;
  return true;
}

}  // namespace ui::qt
