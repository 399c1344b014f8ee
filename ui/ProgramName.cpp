#include "ui/ProgramName.h"

#include "ui/Backend.h"

std::string_view WithoutFolder(std::string_view path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

AnsiString ApplicationTitle(std::string_view fileName) {
  return ui::sys::LowerCaseAfterFirst(AnsiString(fileName.substr(0, fileName.find('.'))));
}
