/*
 * Moves two indexes inward past trimmable bytes and copies what lies between, which is nothing
 * when they meet.
 */
#include "core/Trim.h"

namespace {

bool IsTrimmable(char c) {
  // Without the cast, bytes from 0x80 up would compare as negative where char is signed and be
  // trimmed.
  return static_cast<unsigned char>(c) <= 0x20;
}

}  // namespace

AnsiString Trim(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsTrimmable(text[first]))
    ++first;
  while (last > first && IsTrimmable(text[last - 1]))
    --last;
  return AnsiString(text.substr(first, last - first));
}
