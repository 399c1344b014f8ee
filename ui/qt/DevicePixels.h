#pragma once

#include <QRect>

#include "ui/Graphics.h"

// Forms are scaled in device pixels, the pixels the screen really has, so that they come out
// the size their rule gives at any pixels per inch. Qt places widgets in logical pixels, each
// DevicePixelRatio() device pixels wide; these convert between the two on the primary screen,
// where every window of the program opens.
namespace ui::qt {

// Called before the application object is made. An X11 screen tells its pixels per inch, which
// Qt's own scaling would turn into a ratio such as 1.25, at which most device sizes are no whole
// number of logical pixels: the form would miss its rule by a pixel. With that scaling off the
// ratio is 1 there, and Qt sizes fonts and the style's lengths by the pixels per inch instead.
// A Wayland output's whole-number scale is the compositor's and stays: there a form is the
// nearest size the scale can show. A user's own QT_ENABLE_HIGHDPI_SCALING is kept.
void ScaleByPixelsPerInch();
double DevicePixelRatio();
// The pixels per inch that forms are designed for, and that Qt's logical pixels keep when its
// scaling covers the screen's.
inline constexpr double kBasePixelsPerInch = 96.0;
// The screen's logical pixels per inch, which Qt sizes fonts by.
double LogicalPixelsPerInch();
// The same in device pixels.
double DevicePixelsPerInch();
// The nearest logical length or rectangle: within a device pixel for ratios up to 2.
int ToLogical(int devicePixels);
QRect ToLogical(const TRect& devicePixels);

}  // namespace ui::qt
