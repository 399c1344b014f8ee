#include <gtest/gtest.h>

#include "ui/ErrorText.h"

namespace {

TEST(ErrorBoxText, AddsAFullStopOnlyAfterCharactersAboveIt) {
  const struct {
    const char* name;
    std::string message;
    std::string shown;
  } endings[] = {
      {"full stop", "Package Size Too Big.", "Package Size Too Big."},
      {"letter", "Host not found", "Host not found."},
      {"digit", "Error 42", "Error 42."},
      {"slash", "a/", "a/."},
      {"line break", "Socket Error # 10001\r\n", "Socket Error # 10001\r\n"},
      {"comma", "so,", "so,"},
      {"hyphen", "a-", "a-"},
      {"space", "a ", "a "},
      {"closing", "(a)", "(a)"},
      {"high byte", "caf\xE9", "caf\xE9."},
      {"empty", "", ""},
  };
  for (const auto& [name, message, shown] : endings) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ErrorBoxText(message), shown);
  }
}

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
