#include <gtest/gtest.h>

#include "core/Exception.h"
#include "core/FormReader.h"
#include "ui/Forms.h"

namespace {

TEST(FormProperties, ColoursAndTheFontAreReadByName) {
  TForm form(nullptr);
  ReadForm(form,
           "Form1: TForm\n"
           "  Color = clWindow\n"
           "  Font.Color = clWhite\n"
           "  Font.Charset = DEFAULT_CHARSET\n"
           "  Font.Height = -13\n"
           "  Font.Name = \"Arial\"\n"
           "  Left = 0\n");
  EXPECT_EQ(form.Color(), clWindow);
  EXPECT_EQ(form.Font(), (TFont{"Arial", -13, DEFAULT_CHARSET, clWhite}));
}

TEST(FormProperties, RefusesNamesAndKindsItDoesNotKnow) {
  const char* const cases[][2] = {
      {"Color = clMauve", "unknown colour clMauve"},
      {"Font.Color = clMauve", "unknown colour clMauve"},
      {"Font.Charset = ANSI_CHARSET", "unknown character set ANSI_CHARSET"},
      {"TextHeight = 0", "a positive integer expected"},
      {"Top = \"0\"", "an integer expected"},
      {"Font.Style = clBlack", "TForm has no property Font.Style"},
  };
  for (const auto& [line, message] : cases) {
    TForm form(nullptr);
    try {
      ReadForm(form, "Form1: TForm\n" + std::string(line) + "\n");
      ADD_FAILURE() << line << " was taken";
    } catch (const EReadError& error) {
      EXPECT_EQ(error.Message(), "Form description, line 2: " + std::string(message));
    }
  }
}

}  // namespace
