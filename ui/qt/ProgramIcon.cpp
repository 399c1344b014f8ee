#include "ui/qt/ProgramIcon.h"

#include <QFile>
#include <QImageReader>
#include <QPixmap>

#include "core/Exception.h"
#include "ui/qt/Encoding.h"

namespace ui::qt {

// Told the format and not to guess, the reader goes straight to Qt's own PNG decoder. An icon
// made from the file's name guesses: it loads every image-format plugin there is to ask each
// whether it reads the file, which start-up then waits for.
QIcon ProgramIcon() {
  const QString name = QStringLiteral(":/icons/MAINICON.png");
  if (!QFile::exists(name))
    return {};
  QImageReader reader(name, "png");
  reader.setAutoDetectImageFormat(false);
  const QImage image = reader.read();
  if (image.isNull())
    throw EReadError("icon MAINICON: " + ToAnsi(reader.errorString()));
  return QIcon(QPixmap::fromImage(image));
}

}  // namespace ui::qt
