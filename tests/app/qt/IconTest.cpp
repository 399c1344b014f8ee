#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <fstream>
#include <string>

// Each test runs in a process of its own, so what is mapped here is what start-up mapped.
namespace {

bool ImageFormatPluginMapped() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find("/imageformats/") != std::string::npos)
      return true;
  }
  return false;
}

TEST(ProgramIcon, IsTheStoredImageReadWithoutImagePlugins) {
  const QIcon icon = QApplication::windowIcon();
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(128, 128)});
  EXPECT_FALSE(ImageFormatPluginMapped());
}

// The stored pixels are the drawn PNG's, row by row and in the byte order the toolkit reads.
TEST(ProgramIcon, ShowsTheDrawnIconPixelForPixel) {
  const QImage drawn =
      QImage(QStringLiteral(UDPLINE_ICON_PNG)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  ASSERT_FALSE(drawn.isNull());
  const QImage shown = QApplication::windowIcon().pixmap(QSize(128, 128)).toImage();
  EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied), drawn);
}

}  // namespace
