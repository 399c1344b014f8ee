#include <gtest/gtest.h>

#include "ui/ErrorText.h"

namespace {

struct Ending {
  const char* name;
  std::string message;
  std::string shown;
};

void PrintTo(const Ending& ending, std::ostream* out) {
  *out << ending.name;
}

class ErrorBoxTextTest : public testing::TestWithParam<Ending> {};

TEST_P(ErrorBoxTextTest, AddsAFullStopOnlyAfterCharactersAboveIt) {
  EXPECT_EQ(ErrorBoxText(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ErrorBoxTextTest,
    testing::Values(Ending{"FullStop", "Package Size Too Big.", "Package Size Too Big."},
                    Ending{"Letter", "Host not found", "Host not found."},
                    Ending{"Digit", "Error 42", "Error 42."}, Ending{"Slash", "a/", "a/."},
                    Ending{"LineBreak", "Socket Error # 10001\r\n", "Socket Error # 10001\r\n"},
                    Ending{"Comma", "so,", "so,"}, Ending{"Hyphen", "a-", "a-"},
                    Ending{"Space", "a ", "a "}, Ending{"Closing", "(a)", "(a)"},
                    Ending{"HighByte", "caf\xE9", "caf\xE9."}, Ending{"Empty", "", ""}),
    [](const auto& info) { return info.param.name; });

TEST(StartupErrorText, NamesClassModuleAndAddressThenTheMessage) {
  const std::string address(2 * sizeof(std::uintptr_t) - 5, '0');
  EXPECT_EQ(StartupErrorText("EIdSocketError", "udpline", 0x1A2B3,
                             "Socket Error # 10013\r\nAccess denied."),
            "Exception EIdSocketError in module udpline at " + address +
                "1A2B3.\r\nSocket Error # 10013\r\nAccess denied.\r\n");
  EXPECT_EQ(StartupErrorText("EReadError", "udpline.exe", 0, "Form description, line 3: oops"),
            "Exception EReadError in module udpline.exe at " +
                std::string(2 * sizeof(std::uintptr_t), '0') +
                ".\r\nForm description, line 3: oops.\r\n");
  EXPECT_EQ(
      StartupErrorText("E", "m", 0, ""),
      "Exception E in module m at " + std::string(2 * sizeof(std::uintptr_t), '0') + ".\r\n\r\n");
}

}  // namespace
