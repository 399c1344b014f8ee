#include "ui/ProgramName.h"

#include "ui/Backend.h"

AnsiString ApplicationTitle(std::string_view fileName) {
  return ui::sys::LowerCaseAfterFirst(AnsiString(fileName.substr(0, fileName.find('.'))));
}
