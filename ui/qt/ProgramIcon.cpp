#include "ui/qt/ProgramIcon.h"

#include <QImage>
#include <QPixmap>
#include <QResource>
#include <cstdint>
#include <cstring>

#include "core/Exception.h"

namespace ui::qt {
namespace {

// The pixels as the build stored them: the width and the height as two 32-bit numbers, then
// premultiplied ARGB32 rows. Decoding a PNG here instead cost start-up more than a millisecond,
// and any image reader first loads the list of image-format plugins.
QImage StoredPixels(const QResource& stored) {
  std::uint32_t size[2] = {0, 0};
  const auto bytes = static_cast<std::size_t>(stored.size());
  if (bytes >= sizeof size)
    std::memcpy(size, stored.data(), sizeof size);
  if (size[0] == 0 || size[0] > 1024 || size[1] == 0 || size[1] > 1024 ||
      bytes != sizeof size + std::size_t{4} * size[0] * size[1])
    throw EReadError("icon MAINICON: not the pixels of an image");
  QImage image(static_cast<int>(size[0]), static_cast<int>(size[1]),
               QImage::Format_ARGB32_Premultiplied);
  std::memcpy(image.bits(), stored.data() + sizeof size, bytes - sizeof size);
  return image;
}

}  // namespace

QIcon ProgramIcon() {
  const QResource stored(QStringLiteral(":/icons/MAINICON.argb32"));
  if (!stored.isValid())
    return {};
  return QIcon(QPixmap::fromImage(StoredPixels(stored)));
}

}  // namespace ui::qt
