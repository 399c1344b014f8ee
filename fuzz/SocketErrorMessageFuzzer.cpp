/*
 * Turns the input into one int and checks the message for that code against text put together here
 * with std::to_chars. The head with the number is checked first, because the description is then
 * cut off at the head's length. The later checks look at the description alone, and a broken one
 * throws out of the target.
 */
#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "fuzz/Require.h"
#include "net/SocketErrors.h"

namespace {

// The input's first bytes as an int; a shorter input leaves the high bytes zero.
int CodeOf(const std::uint8_t* data, std::size_t size) {
  int code = 0;
  // Bytes beyond the size of an int are ignored. On a little-endian machine the input bytes 14 27
  // (hex) give 10004.
  std::memcpy(&code, data, std::min(size, sizeof code));
  return code;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int code = CodeOf(data, size);
  const AnsiString message = SocketErrorMessage(code);

  // The longest 32-bit value, -2147483648, takes 11 characters.
  std::array<char, 16> decimal{};
  const auto [end, error] = std::to_chars(decimal.begin(), decimal.end(), code);
  Require(error == std::errc(), "the code fits the buffer");
  const AnsiString head = "Socket Error # " + AnsiString(decimal.begin(), end) + "\r\n";
  Require(message.starts_with(head), "the message starts with the code in decimal and CR LF");

  const std::string_view description = std::string_view(message).substr(head.size());
  Require(description.empty() || description.back() == '.',
          "the description is empty or ends with a full stop");
  Require(description.find_first_of("\r\n") == std::string_view::npos,
          "the description is one line");
  const AnsiString unknown = "Unknown system error " + AnsiString(decimal.begin(), end) + ".";
  // 10004 expects its table text, -5 the unknown-error sentence, and 10005 nothing.
  const std::string_view expected = IsKnownSocketError(code) ? SocketErrorDescription(code)
                                    : code < 0               ? std::string_view(unknown)
                                                             : std::string_view();
  Require(description == expected,
          "the description is the code's, says that a negative code is unknown, or is empty");
  return 0;
}
