#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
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

}  // namespace
