#include "ui/qt/QtFont.h"

#include <cstdlib>

#include "ui/qt/DevicePixels.h"
#include "ui/qt/Encoding.h"

namespace ui::qt {

QFont ToDeviceQFont(const TFont& font) {
  QFont result(FromAnsi(font.Name));
  // Qt sizes fonts by the height of their characters, which is what a negative height gives;
  // a positive one, the height of the whole cell, comes out a little large, which errs on the
  // side of text that fits.
  if (font.Height != 0)
    result.setPixelSize(std::abs(font.Height));
  return result;
}

// A logical pixel size would lose the fraction (14 device pixels are 11.2 logical ones at a
// ratio of 1.25); a point size keeps it, and Qt draws the glyphs at the device size, sharp.
QFont ToWidgetQFont(const TFont& font) {
  QFont result = ToDeviceQFont(font);
  if (font.Height != 0)
    result.setPointSizeF(std::abs(font.Height) * 72.0 / ui::qt::DevicePixelsPerInch());
  return result;
}

}  // namespace ui::qt
