#include <gtest/gtest.h>

#include <string>

#include "ui/Backend.h"

namespace {

// A start-up failure before the toolkit has started has no box to show: this program starts
// none, as a failure before it would leave the program.
TEST(StartupErrorWithoutToolkit, IsOneLineOnTheStandardError) {
  testing::internal::CaptureStderr();
  ui::sys::ShowStartupErrorBox("Application Error",
                               "Exception EOutOfMemory in module udpline at 0000000000001234.\r\n"
                               "Out of memory.\r\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Application Error: Exception EOutOfMemory in module udpline at "
            "0000000000001234. Out of memory.\n");
}

}  // namespace
