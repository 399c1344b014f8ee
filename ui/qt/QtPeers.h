#pragma once

#include <QWidget>

#include "ui/Backend.h"

namespace ui::sys {

// The Qt window behind a form, or null.
QWidget* WindowOf(FormPeer* peer);

}  // namespace ui::sys
