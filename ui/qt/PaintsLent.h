#pragma once

#include <QObject>

#include "ui/qt/DescriptorReserve.h"

class QEvent;

namespace ui::qt {

// Lends the descriptor reserve to each paint of a window. A paint may need a new buffer, which
// takes descriptors (on Wayland a memfd, and the copy of it that the connection holds until it
// has sent it); a paint that gets none leaves its window without a buffer, and a Wayland
// compositor then takes the window off the screen, or ends the connection. The reserve is
// taken back as soon as the paint is done, and again once the connection has sent what it
// held, before the event loop waits. Made with the application, as its child.
class PaintsLent : public QObject {
 public:
  PaintsLent(DescriptorReserve& reserve, QObject* application);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DescriptorReserve& reserve_;
  bool painting_ = false;
};

}  // namespace ui::qt
