#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "tests/ui/qt/ScopedLocale.h"
#include "ui/qt/Encoding.h"

namespace ui::qt {
namespace {

TEST(Encoding, SingleByteEncodingsGiveOneBytePerCharacter) {
  EXPECT_EQ(ToEncoding(QString::fromUtf8("\xC3\xA9"), "WINDOWS-1252"), "\xE9");
  EXPECT_EQ(ToEncoding(QString::fromUtf8("\xE2\x82\xAC"), "WINDOWS-1252"), "\x80");
  EXPECT_EQ(ToEncoding(QString::fromUtf8("a\xC2\xA0"), "ISO-8859-1"), "a\xA0");
}

TEST(Encoding, CharactersTheEncodingLacksBecomeQuestionMarks) {
  EXPECT_EQ(ToEncoding(QString::fromUtf8("x\xE2\x82\xAC y"), "ISO-8859-1"), "x? y");
  EXPECT_EQ(ToEncoding(QString::fromUtf8("\xF0\x9F\x98\x80!"), "WINDOWS-1252"), "?!");
  EXPECT_EQ(ToEncoding(QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87"), "ISO-8859-1"), "??");
}

TEST(Encoding, Utf8PassesUnchangedWithNulAndControls) {
  const QString text = QString::fromUtf8("\xC3\xA9\t") + QChar(0) + QStringLiteral("z");
  EXPECT_EQ(ToEncoding(text, "UTF-8"), std::string("\xC3\xA9\t\0z", 5));
}

TEST(Encoding, BytesComeBackAsTheSameCharacters) {
  EXPECT_EQ(FromEncoding("caf\xE9", "ISO-8859-1"), QString::fromUtf8("caf\xC3\xA9"));
  EXPECT_EQ(FromEncoding("\x80", "WINDOWS-1252"), QString::fromUtf8("\xE2\x82\xAC"));
}

TEST(Encoding, TextsComeBackAsTheEncodingCarriesThem) {
  EXPECT_EQ(ThroughEncoding(QString::fromUtf8("x\xE2\x82\xAC\xE6\x97\xA5"), "EUC-JP"),
            QString::fromUtf8("x?\xE6\x97\xA5"));
  EXPECT_EQ(ThroughEncoding(QString::fromUtf8("\xF0\x9F\x98\x80\xC3\xA9"), "ISO-8859-1"),
            QString::fromUtf8("?\xC3\xA9"));
  EXPECT_EQ(ThroughEncoding(QString("a") + QChar(0xD800), "UTF-8"), "a?");
  const QString whole = QString::fromUtf8("\xF0\x9F\x98\x80\t") + QChar(0);
  EXPECT_EQ(ThroughEncoding(whole, "UTF-8"), whole);
}

struct LocaleBytes {
  const char* locale;
  const char* text;
  std::string bytes;
};

class LocaleEncoding : public testing::TestWithParam<LocaleBytes> {};

// The C and POSIX locales name no character set: they count as UTF-8.
TEST_P(LocaleEncoding, GivesTheBytesOfTheLocalesCharacterSet) {
  const ScopedLocale locale(GetParam().locale);
  const QString text = QString::fromUtf8(GetParam().text);
  EXPECT_EQ(ToAnsi(text), GetParam().bytes);
  EXPECT_EQ(FromAnsi(GetParam().bytes), ThroughAnsi(text));
}

INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleEncoding,
    testing::Values(LocaleBytes{"C", "\xC3\xA9", "\xC3\xA9"},
                    LocaleBytes{"POSIX", "\xE2\x82\xAC", "\xE2\x82\xAC"},
                    LocaleBytes{"ja_JP.EUC-JP", "\xE6\x97\xA5\xE2\x82\xAC", "\xC6\xFC?"},
                    LocaleBytes{"fr_FR.ISO-8859-1", "\xC3\xA9\xE2\x82\xAC", "\xE9?"}),
    [](const auto& info) {
      std::string name = info.param.locale;
      std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
      return name;
    });

}  // namespace
}  // namespace ui::qt
