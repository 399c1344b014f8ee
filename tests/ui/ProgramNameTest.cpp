#include <gtest/gtest.h>

#include "ui/Backend.h"

namespace {

#ifdef _WIN32
TEST(ProgramName, TheModuleFileWithoutItsFolder) {
  EXPECT_EQ(ui::sys::ProgramName(), "ui_tests.exe");
}
#endif

}  // namespace
