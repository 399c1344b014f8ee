/*
 * Builds the two error texts by plain concatenation, each with its own rule for the closing full
 * stop.
 */
#include "ui/ErrorText.h"

#include <cstdio>

AnsiString ErrorBoxText(const AnsiString& message) {
  // Compared as unsigned, bytes from 0x80 up count as above "." and get a full stop.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
    return message + ".";
  return message;
}

AnsiString StartupErrorText(std::string_view className, std::string_view moduleName,
                            std::uintptr_t address, const AnsiString& message) {
  // Two digits for each byte and the terminator: with 32-bit addresses 0x401000 prints as
  // 00401000.
  char hex[2 * sizeof address + 1];
  std::snprintf(hex, sizeof hex, "%0*llX", static_cast<int>(2 * sizeof address),
                static_cast<unsigned long long>(address));
  const bool fullStop = message.empty() || message.back() == '.';
  return "Exception " + AnsiString(className) + " in module " + AnsiString(moduleName) + " at " +
         hex + ".\r\n" + message + (fullStop ? "" : ".") + "\r\n";
}
