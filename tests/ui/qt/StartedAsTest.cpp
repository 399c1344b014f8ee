#include <gtest/gtest.h>

#include <QGuiApplication>

#include "ui/Application.h"
#include "ui/Backend.h"
#include "ui/ProgramName.h"

namespace {

// The test program's main starts the application as "<folder>/LINK.TO.tests -reverse".
TEST(StartedAs, TheNameItWasStartedByWithNoToolkitOption) {
  EXPECT_EQ(WithoutFolder(ui::sys::ProgramFileName()), "LINK.TO.tests");
  EXPECT_EQ(Application->Title(), "Link");
  EXPECT_EQ(QCoreApplication::arguments().size(), 1);
  EXPECT_TRUE(QGuiApplication::isLeftToRight()) << "-reverse was taken";
}

}  // namespace
