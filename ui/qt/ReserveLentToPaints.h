#pragma once

#include <QObject>

#include "ui/qt/DescriptorReserve.h"

class QEvent;

namespace ui::qt {

// Lends the descriptor reserve to a paint of a window that finds too few descriptors free: a
// paint left without a buffer loses its window on Wayland (ui/qt/README.md). Nearly every paint
// finds enough and is left alone, since lending reopens the reserve's files. Made with the
// application, as its child; the reserve is taken back after the paint and before the loop waits.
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
