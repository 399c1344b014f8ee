#pragma once

#include <QRect>

#include "ui/Graphics.h"

// Forms are scaled in device pixels, the pixels the screen really has, so that they come out
// the size their rule gives at any pixels per inch. Qt places widgets in logical pixels, each
// DevicePixelRatio() device pixels wide; these convert between the two on the primary screen,
// where every window of the program opens.
namespace ui::qt {

void ScaleByPixelsPerInch();
double DevicePixelRatio();
// The screen's logical pixels per inch, which Qt sizes fonts by, in device pixels.
double DevicePixelsPerInch();
// The nearest logical length or rectangle: within a device pixel for ratios up to 2.
int ToLogical(int devicePixels);
QRect ToLogical(const TRect& devicePixels);

}  // namespace ui::qt
