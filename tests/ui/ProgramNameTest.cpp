#include <gtest/gtest.h>

#include "ui/ProgramName.h"

namespace {

TEST(WithoutFolder, TakesTheLastPartOfEitherKindOfPath) {
  EXPECT_EQ(WithoutFolder("/usr/bin/udpline"), "udpline");
  EXPECT_EQ(WithoutFolder("C:\\Tools\\MYTOOL.EXE"), "MYTOOL.EXE");
  EXPECT_EQ(WithoutFolder("plain"), "plain");
}

}  // namespace
