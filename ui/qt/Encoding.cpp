#include "ui/qt/Encoding.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <memory>

namespace ui::qt {

namespace {

// The C and POSIX locales name no character set of their own: a program started from a bare
// environment takes UTF-8, so that it sends the bytes a UTF-8 partner expects.
const char* LocaleEncoding() {
  const char* locale = std::setlocale(LC_CTYPE, nullptr);
  if (locale == nullptr || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0)
    return "UTF-8";
  return nl_langinfo(CODESET);
}

bool IsUtf8(const char* encoding) {
  return strcasecmp(encoding, "UTF-8") == 0 || strcasecmp(encoding, "UTF8") == 0;
}

// The length of the UTF-8 character that starts with this byte, 1 for a stray byte.
std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4)
    return 4;
  if (lead >= 0xE0 && lead <= 0xEF)
    return 3;
  if (lead >= 0xC2 && lead <= 0xDF)
    return 2;
  return 1;
}

using Converter = std::unique_ptr<std::remove_pointer_t<iconv_t>, int (*)(iconv_t)>;

Converter Open(const char* to, const char* from) {
  iconv_t handle = iconv_open(to, from);
  if (handle == reinterpret_cast<iconv_t>(-1))
    handle = iconv_open("ISO-8859-1", from);
  return Converter(handle, &iconv_close);
}

// Converts from UTF-8 or into it; a character the target cannot hold becomes "?".
std::string Convert(std::string_view input, const char* to, const char* from) {
  const Converter converter = Open(to, from);
  std::string output(input.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  char* out = output.data();
  std::size_t outLeft = output.size();
  const bool fromUtf8 = IsUtf8(from);
  while (inLeft > 0) {
    if (iconv(converter.get(), &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) {
      break;
    }
    if (errno != EILSEQ && errno != EINVAL)
      break;
    const std::size_t skipped =
        fromUtf8 ? std::min(inLeft, Utf8Length(static_cast<unsigned char>(*in))) : 1;
    in += skipped;
    inLeft -= skipped;
    *out++ = '?';
    --outLeft;
  }
  output.resize(output.size() - outLeft);
  return output;
}

}  // namespace

AnsiString ToEncoding(const QString& text, const char* encoding) {
  const QByteArray utf8 = text.toUtf8();
  const std::string_view bytes(utf8.constData(), static_cast<std::size_t>(utf8.size()));
  if (IsUtf8(encoding))
    return AnsiString(bytes);
  return Convert(bytes, encoding, "UTF-8");
}

QString FromEncoding(const AnsiString& text, const char* encoding) {
  if (IsUtf8(encoding))
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const std::string utf8 = Convert(text, "UTF-8", encoding);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// UTF-8 holds every character; only half of a surrogate pair, which is none, becomes "?".
QString ThroughEncoding(const QString& text, const char* encoding) {
  if (IsUtf8(encoding) && text.isValidUtf16())
    return text;
  return FromEncoding(ToEncoding(text, encoding), encoding);
}

AnsiString ToAnsi(const QString& text) {
  return ToEncoding(text, LocaleEncoding());
}

QString FromAnsi(const AnsiString& text) {
  return FromEncoding(text, LocaleEncoding());
}

QString ThroughAnsi(const QString& text) {
  return ThroughEncoding(text, LocaleEncoding());
}

}  // namespace ui::qt
