/*
 * Finds codes in a sorted table expanded from SOCKET_ERRORS and builds the message text from it.
 * The public functions share Find, so they agree on which codes are known.
 */
#include "net/SocketErrors.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

using Entry = std::pair<int, std::string_view>;

constexpr Entry kDescriptions[] = {
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage)
#define SOCKET_ERROR_ENTRY(name, code, description) {code, description},
    SOCKET_ERRORS(SOCKET_ERROR_ENTRY)
#undef SOCKET_ERROR_ENTRY
};

// Pairs compare by code first, so an entry added out of order stops the build instead of making
// the binary search miss codes.
static_assert(std::is_sorted(std::begin(kDescriptions), std::end(kDescriptions)),
              "the table is searched by code");

const Entry* Find(int code) {
  const auto* found =
      std::lower_bound(std::begin(kDescriptions), std::end(kDescriptions), code,
                       [](const Entry& entry, int wanted) { return entry.first < wanted; });
  // lower_bound gives the first entry not below the code. For 10005 that is 10009, so equality
  // must be tested too.
  return found != std::end(kDescriptions) && found->first == code ? found : nullptr;
}

}  // namespace

std::string_view SocketErrorDescription(int code) {
  const Entry* found = Find(code);
  return found != nullptr ? found->second : "";
}

bool IsKnownSocketError(int code) {
  return Find(code) != nullptr;
}

AnsiString SocketErrorMessage(int code) {
  const AnsiString number = std::to_string(code);
  const Entry* found = Find(code);
  // Stays empty for an unlisted code that is not negative, so the message then ends with CR LF.
  AnsiString description;
  if (found != nullptr)
    description = found->second;
  else if (code < 0)
    description = "Unknown system error " + number + ".";
  return "Socket Error # " + number + "\r\n" + description;
}
