#include <gtest/gtest.h>

#include "ui/ProgramName.h"

namespace {

TEST(ApplicationTitle, KeepsTheFirstCharacterAndLowersTheRestBeforeTheFirstDot) {
  EXPECT_EQ(ApplicationTitle("MYTOOL.EXE"), "Mytool");
  EXPECT_EQ(ApplicationTitle("my.tool.exe"), "my");
  EXPECT_EQ(ApplicationTitle("udpline"), "udpline");
  EXPECT_EQ(ApplicationTitle("\xC3\x89"
                             "COLE.EXE"),
            "\xC3\x89"
            "cole");
  EXPECT_EQ(ApplicationTitle(".hidden"), "");
}

}  // namespace
