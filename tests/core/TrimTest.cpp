#include <gtest/gtest.h>

#include "core/Trim.h"

namespace {

using namespace std::string_literals;

struct TrimCase {
  const char* name;
  std::string input;
  std::string expected;
};

void PrintTo(const TrimCase& param, std::ostream* out) {
  *out << param.name;
}

class TrimTest : public testing::TestWithParam<TrimCase> {};

TEST_P(TrimTest, TrimsBytesUpToSpaceFromBothEnds) {
  EXPECT_EQ(Trim(GetParam().input), GetParam().expected);
}

std::string AllBlanks() {
  std::string blanks;
  for (int byte = 0x00; byte <= 0x20; ++byte)
    blanks += static_cast<char>(byte);
  return blanks;
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, TrimTest,
    testing::Values(TrimCase{"Spaces", "  hello  ", "hello"},
                    TrimCase{"InnerBlanksKept", "a  b", "a  b"},
                    TrimCase{"InnerControlsKept", " a\t\0b\n"s, "a\t\0b"s},
                    TrimCase{"Empty", "", ""}, TrimCase{"OnlyBlanks", " \t \t ", ""},
                    TrimCase{"EveryBlankAtBothEnds", AllBlanks() + "x" + AllBlanks(), "x"},
                    TrimCase{"EveryBlankAlone", AllBlanks(), ""},
                    TrimCase{"ExclamationStops", "\x21 \x21", "\x21 \x21"},
                    TrimCase{"NonBreakingSpaceStops", " x\xA0 ", "x\xA0"},
                    TrimCase{"HighBytesStop", "\x80\xFF", "\x80\xFF"},
                    TrimCase{"DeleteStops", "\x7F ", "\x7F"},
                    TrimCase{"LineBreaks", "\r\nline\r\n", "line"}),
    [](const auto& info) { return info.param.name; });

TEST(Trim, EveryByteAbove0x20StopsAtEitherEnd) {
  for (int byte = 0x21; byte <= 0xFF; ++byte) {
    const std::string kept(1, static_cast<char>(byte));
    EXPECT_EQ(Trim(" " + kept + " "), kept) << "byte " << byte;
  }
}

}  // namespace
