/*
 * Builds a form from its text, one line at a time. ReadForm cuts the text at newlines and passes
 * each line to Reader, where a header makes a component current_ and the properties after it go to
 * that component until the next header. loaded_ lists the root and its components in order of
 * appearance, for the duplicate check and for the Loaded calls that Finish makes once all lines
 * are read.
 */
#include "core/FormReader.h"

#include <charconv>
#include <vector>

#include "core/Exception.h"
#include "core/Trim.h"

namespace {

// The ranges are spelled out, so the locale has no say and bytes from 0x80 upward are refused.
bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNameChar(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9');
}

// A dotted name such as Font.Height counts as one property name.
bool IsName(std::string_view text, bool dotted) {
  if (text.empty() || !IsNameStart(text.front()))
    return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A dot counts only between name parts: Font.Height passes, while "Font." and "Font.1" do not.
    const bool dot = dotted && text[i] == '.' && i + 1 < text.size() && IsNameStart(text[i + 1]);
    if (!IsNameChar(text[i]) && !dot)
      return false;
  }
  return true;
}

AnsiString ParseString(std::string_view text) {
  if (text.size() < 2 || text.back() != '"')
    throw EReadError("unterminated string");
  AnsiString result;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    char c = text[i];
    if (c == '"')
      throw EReadError("unescaped quote in string");
    if (c == '\\') {
      // The character after the backslash must come before the closing quote: in "a\" the
      // backslash is at 2 and the size is 4, so the text is refused.
      if (i + 2 >= text.size() || (text[i + 1] != '"' && text[i + 1] != '\\')) {
        throw EReadError("unknown escape in string");
      }
      // Steps past the escaped character, so that an escaped quote is not taken for a stray one on
      // the next round.
      c = text[++i];
    }
    result += c;
  }
  return result;
}

PropertyValue ParseValue(std::string_view text) {
  if (text.empty())
    throw EReadError("value missing");
  if (text.front() == '"')
    return ParseString(text);
  // true and false are also valid names, so they must be tested before IsName or they would become
  // identifiers.
  if (text == "true")
    return true;
  if (text == "false")
    return false;
  if (IsName(text, false))
    return Identifier{AnsiString(text)};
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error == std::errc::result_out_of_range)
    throw EReadError("integer out of range");
  // from_chars stops at the first character it cannot use, so 12px parses as 12 but is refused
  // because end falls short of the text's end.
  if (error != std::errc() || end != text.data() + text.size()) {
    throw EReadError("invalid value " + AnsiString(text));
  }
  return number;
}

class Reader {
 public:
  explicit Reader(TComponent& root) : root_(root) {}

  void Line(std::string_view line) {
    const AnsiString text = Trim(line);
    if (text.empty() || text.front() == '#')
      return;
    // A colon after the equals sign belongs to a value: Caption = "a: b" is a property, Edit1:
    // TEdit a header. A line with neither sign goes to Property, which reports it.
    if (const auto colon = text.find(':'); colon != AnsiString::npos && !IsProperty(text)) {
      Header(Trim(std::string_view(text).substr(0, colon)),
             Trim(std::string_view(text).substr(colon + 1)));
    } else {
      Property(text);
    }
  }

  void Finish() {
    if (current_ == nullptr)
      throw EReadError("Form description is empty");
    for (TComponent* component : loaded_)
      component->Loaded();
  }

 private:
  static bool IsProperty(std::string_view text) {
    const auto equals = text.find('=');
    return equals != std::string_view::npos && equals < text.find(':');
  }

  void Header(const AnsiString& name, const AnsiString& className) {
    if (!IsName(name, false) || !IsName(className, false))
      throw EReadError("invalid block header");
    // The root already exists, so the first header only checks its class and names it; nothing is
    // created or inserted.
    if (current_ == nullptr) {
      if (className != root_.ClassName()) {
        throw EReadError("the first block must be a " + AnsiString(root_.ClassName()));
      }
      Begin(root_, name);
      return;
    }
    // The root is in loaded_ too, so no component can take its name.
    for (const TComponent* existing : loaded_) {
      if (existing->Name() == name)
        throw EReadError("duplicate name " + name);
    }
    TComponent& component = root_.InsertComponent(root_.CreatePublishedClass(className));
    Begin(component, name);
    // Must follow Begin, which sets the name that BindPublishedField compares with the fields.
    root_.BindPublishedField(component);
  }

  void Begin(TComponent& component, const AnsiString& name) {
    component.BeginLoading();
    component.SetName(name);
    // Plain pointers suffice, as the root owns the components on the heap and growth of its list
    // does not move them.
    loaded_.push_back(&component);
    current_ = &component;
  }

  void Property(std::string_view text) {
    // Splits at the first equals sign, so later ones stay in the value.
    const auto equals = text.find('=');
    if (equals == std::string_view::npos)
      throw EReadError("expected Name: Class or Property = value");
    if (current_ == nullptr)
      throw EReadError("property before the first block");
    const AnsiString name = Trim(text.substr(0, equals));
    if (!IsName(name, true))
      throw EReadError("invalid property name");
    current_->SetProperty(name, ParseValue(Trim(text.substr(equals + 1))));
  }

  TComponent& root_;
  TComponent* current_ = nullptr;
  std::vector<TComponent*> loaded_;
};

}  // namespace

void ReadForm(TComponent& root, std::string_view description) {
  Reader reader(root);
  std::size_t lineNumber = 0;
  try {
    while (!description.empty()) {
      ++lineNumber;
      const std::size_t end = description.find('\n');
      reader.Line(description.substr(0, end));
      // Without a final newline the rest is taken whole and the view becomes empty, which ends the
      // loop; a final newline adds no extra line.
      description.remove_prefix(end == std::string_view::npos ? description.size() : end + 1);
    }
  } catch (const EReadError& error) {
    throw EReadError("Form description, line " + std::to_string(lineNumber) + ": " +
                     error.Message());
  }
  // Reached only when every line was read, so a description that fails part-way gets no Loaded
  // calls.
  reader.Finish();
}
