#include <gtest/gtest.h>

#include <QGuiApplication>

#include "ui/Application.h"
#include "ui/Backend.h"

namespace {

// The test program's main starts the application as "<folder>/LINK\TO.tests -reverse".
TEST(StartedAs, TheNameItWasStartedByWithNoToolkitOption) {
  EXPECT_EQ(ui::sys::ProgramName(), "LINK\\TO.tests");
  EXPECT_EQ(Application->Title(), "Link\\to");
  EXPECT_EQ(QCoreApplication::arguments().size(), 1);
  EXPECT_TRUE(QGuiApplication::isLeftToRight()) << "-reverse was taken";
}

}  // namespace
