#pragma once

#include <QString>

#include "core/AnsiString.h"

namespace ui::qt {

// Texts cross between Qt and the program as bytes in the locale's character encoding, UTF-8 in
// the C and POSIX locales. A character that the encoding cannot hold becomes "?".
AnsiString ToAnsi(const QString& text);
QString FromAnsi(const AnsiString& text);
// The text as those bytes carry it, each character they cannot hold a "?".
QString ThroughAnsi(const QString& text);

// The same for a named encoding, as iconv knows it.
AnsiString ToEncoding(const QString& text, const char* encoding);
QString FromEncoding(const AnsiString& text, const char* encoding);
QString ThroughEncoding(const QString& text, const char* encoding);

}  // namespace ui::qt
