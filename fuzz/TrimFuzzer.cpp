/*
 * Checks Trim on arbitrary bytes. The first three checks are general properties that a Trim
 * returning nothing at all would also pass; the last one settles the exact result by comparing it
 * with a range found by other means.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/Trim.h"
#include "fuzz/Require.h"

namespace {

bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= 0x20;
}

// The input from its first to its last byte above 0x20, found without Trim's own loops.
std::string_view FromFirstToLastKept(std::string_view input) {
  const auto first = std::find_if_not(input.begin(), input.end(), IsBlank);
  // base() of a reverse iterator points one past the byte it found, so it serves directly as the
  // end of the range.
  const auto last = std::find_if_not(input.rbegin(), input.rend(), IsBlank).base();
  // For input of blanks only, first is the end and last the beginning, which would make a backward
  // range.
  return first < last ? std::string_view(first, last) : std::string_view();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const AnsiString trimmed = Trim(input);
  Require(input.find(trimmed) != std::string_view::npos, "the result is part of the input");
  Require(trimmed.empty() || (!IsBlank(trimmed.front()) && !IsBlank(trimmed.back())),
          "no byte up to 0x20 is left at either end");
  Require(Trim(trimmed) == trimmed, "trimming again changes nothing");
  Require(trimmed == FromFirstToLastKept(input),
          "every byte from the first to the last one above 0x20 is kept");
  return 0;
}
