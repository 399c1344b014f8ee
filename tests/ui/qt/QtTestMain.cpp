#include <gtest/gtest.h>

#include <QByteArray>
#include <string>

#include "ui/Application.h"

// The window tests run on Qt's offscreen platform unless a platform is chosen.
//
// The application starts as if through a link of another name, with one of the toolkit's own
// options after it: the program names itself by the link and takes no option. A "\\" is a
// character of the name, no folder's end.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  const std::string path = argv[0];
  std::string link = path.substr(0, path.find_last_of('/') + 1) + "LINK\\TO.tests";
  std::string reverse = "-reverse";
  char* arguments[] = {link.data(), reverse.data(), nullptr};
  TApplication application(2, arguments);
  return RUN_ALL_TESTS();
}
