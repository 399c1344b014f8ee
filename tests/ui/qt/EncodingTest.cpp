#include <gtest/gtest.h>

#include "ui/qt/Encoding.h"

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

}  // namespace
