#pragma once

#include <QObject>

#include "ui/qt/DescriptorReserve.h"

class QEvent;

namespace ui::qt {

// Lends the descriptor reserve to a paint of a window that finds too few descriptors free. A
// paint may need a new buffer, which takes descriptors (on Wayland a memfd, and the copy of it
// that the connection holds until it has sent it); a paint that gets none leaves its window
// without a buffer, and a Wayland compositor then takes the window off the screen, or ends the
// connection. A paint that finds enough free without the reserve, as nearly every one does,
// paints as it is: lending closes the reserve's files and opens them again, a cost that each
// press of a button would pay twice over. A lent reserve is taken back as soon as the paint is
// done, and again once the connection has sent what it held, before the event loop waits. Made
// with the application, as its child.
class ReserveLentToPaints : public QObject {
 public:
  ReserveLentToPaints(DescriptorReserve& reserve, QObject* application);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DescriptorReserve& reserve_;
  bool painting_ = false;
};

}  // namespace ui::qt
