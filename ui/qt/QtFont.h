#pragma once

#include <QFont>

#include "ui/Graphics.h"

namespace ui::qt {

// The Qt font for a form's font, its height in device pixels; a name the system lacks falls back
// as fontconfig decides. For measuring text as the screen shows it.
QFont ToDeviceQFont(const TFont& font);
// The same font for a widget, which Qt sizes in logical pixels.
QFont ToWidgetQFont(const TFont& font);

}  // namespace ui::qt
