// Build tool: turns the program's PNG icon into its pixels as the program holds them in
// memory (the width and the height as two 32-bit numbers, then premultiplied ARGB32 rows), so
// that start-up shows the icon without decoding an image.
#include <QFile>
#include <QImage>
#include <cstdint>
#include <cstdio>

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ICON.png PIXELS\n", argv[0]);
    return 2;
  }
  const QImage image =
      QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 1;
  }
  QFile out(QString::fromLocal8Bit(argv[2]));
  const std::uint32_t size[2] = {static_cast<std::uint32_t>(image.width()),
                                 static_cast<std::uint32_t>(image.height())};
  bool written = out.open(QIODevice::WriteOnly) &&
                 out.write(reinterpret_cast<const char*>(size), sizeof size) == sizeof size;
  for (int row = 0; written && row < image.height(); ++row) {
    const auto length = static_cast<qint64>(image.width()) * 4;
    written = out.write(reinterpret_cast<const char*>(image.constScanLine(row)), length) == length;
  }
  if (!written || !out.flush()) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    return 1;
  }
  return 0;
}
