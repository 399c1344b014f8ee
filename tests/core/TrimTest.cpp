/*
 * Checks Trim with a table of mixed inputs and then with single bytes, which puts the boundary
 * between trimmed and kept exactly between 0x20 and 0x21.
 */
#include <gtest/gtest.h>

#include "core/Trim.h"

namespace {

using namespace std::string_literals;

std::string AllBlanks() {
  std::string blanks;
  // The first byte is NUL, so the 33 bytes are appended one by one; the string's length, not a
  // terminator, marks its end.
  for (int byte = 0x00; byte <= 0x20; ++byte)
    blanks += static_cast<char>(byte);
  return blanks;
}

TEST(Trim, TrimsBytesUpToSpaceFromBothEnds) {
  const struct {
    const char* name;
    std::string input;
    std::string expected;
  } cases[] = {
      {"spaces", "  hello  ", "hello"},
      {"inner blanks kept", "a  b", "a  b"},
      {"inner controls kept", " a\t\0b\n"s, "a\t\0b"s},
      {"empty", "", ""},
      {"only blanks", " \t \t ", ""},
      {"every blank at both ends", AllBlanks() + "x" + AllBlanks(), "x"},
      {"every blank alone", AllBlanks(), ""},
      {"exclamation stops", "! !", "! !"},
      {"non-breaking space stops", " x\xA0 ", "x\xA0"},
      {"high bytes stop", "\x80\xFF", "\x80\xFF"},
      {"delete stops", "\x7F ", "\x7F"},
      {"line breaks", "\r\nline\r\n", "line"},
  };
  for (const auto& [name, input, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Trim(input), expected);
  }
}

TEST(Trim, EveryByteAbove0x20StopsAtEitherEnd) {
  // The counter is an int because an unsigned char would wrap from 0xFF to 0 and the loop would
  // not end.
  for (int byte = 0x21; byte <= 0xFF; ++byte) {
    const std::string kept(1, static_cast<char>(byte));
    EXPECT_EQ(Trim(" " + kept + " "), kept) << "byte " << byte;
  }
}

}  // namespace
