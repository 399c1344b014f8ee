#pragma once

#include <QString>

#include "core/AnsiString.h"

// Texts cross between Qt and the program as bytes in the locale's character encoding.
// A character that the encoding cannot hold becomes "?".
AnsiString ToAnsi(const QString& text);
QString FromAnsi(const AnsiString& text);

// The same for a named encoding, as iconv knows it.
AnsiString ToEncoding(const QString& text, const char* encoding);
QString FromEncoding(const AnsiString& text, const char* encoding);
