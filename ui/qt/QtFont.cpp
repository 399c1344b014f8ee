#include "ui/qt/QtFont.h"

#include "ui/qt/Encoding.h"

QFont ToQFont(const TFont& font) {
  QFont result(FromAnsi(font.Name));
  // Qt sizes fonts by the height of their characters, which is what a negative height gives;
  // a positive one, the height of the whole cell, comes out a little large, which errs on the
  // side of text that fits.
  if (font.Height != 0)
    result.setPixelSize(font.Height < 0 ? -font.Height : font.Height);
  return result;
}
