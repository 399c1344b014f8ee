#include "ui/Application.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "ui/Backend.h"
#include "ui/Forms.h"

TApplication* Application = nullptr;

TApplication::TApplication(int argc, char** argv) : TComponent(nullptr) {
  ui::sys::StartApplication(argc, argv);
  title_ = ApplicationTitle(WithoutFolder(ui::sys::ProgramFileName()));
  Application = this;
}

TApplication::~TApplication() {
  DestroyComponents();
  Application = nullptr;
  ui::sys::EndApplication();
}

void TApplication::Adopt(std::unique_ptr<TForm> form) {
  TForm& adopted = InsertComponent(std::move(form));
  if (mainForm_ == nullptr)
    mainForm_ = &adopted;
}

void TApplication::Run() {
  if (mainForm_ == nullptr)
    return;
  mainForm_->Show();
  ui::sys::RunMessageLoop();
}

namespace {

// The name of an exception's class, for errors that are not the program's own.
AnsiString TypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? AnsiString(name.get()) : AnsiString(type.name());
}

}  // namespace

void TApplication::Dispatch(const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (const Exception& error) {
    ShowException(error);
  } catch (const std::exception& error) {
    ShowException(Exception(error.what()));
  }
}

void TApplication::ShowException(const Exception& error) {
  ui::sys::ShowErrorBox(title_, ErrorBoxText(error.Message()),
                        mainForm_ != nullptr ? &mainForm_->Peer() : nullptr);
}

AnsiString ErrorBoxText(const AnsiString& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
    return message + ".";
  return message;
}

std::string_view WithoutFolder(std::string_view path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

AnsiString ApplicationTitle(std::string_view fileName) {
  return ui::sys::LowerCaseAfterFirst(AnsiString(fileName.substr(0, fileName.find('.'))));
}

AnsiString StartupErrorText(std::string_view className, std::string_view moduleName,
                            std::uintptr_t address, const AnsiString& message) {
  char hex[2 * sizeof address + 1];
  std::snprintf(hex, sizeof hex, "%0*llX", static_cast<int>(2 * sizeof address),
                static_cast<unsigned long long>(address));
  const bool fullStop = message.empty() || message.back() == '.';
  return "Exception " + AnsiString(className) + " in module " + AnsiString(moduleName) + " at " +
         hex + ".\r\n" + message + (fullStop ? "" : ".") + "\r\n";
}

namespace {

void ShowStartupFailure(std::string_view className, const void* address,
                        const AnsiString& message) {
  const AnsiString module(WithoutFolder(ui::sys::ProgramFileName()));
  ui::sys::ShowStartupErrorBox(
      "Application Error",
      StartupErrorText(className, module, ui::sys::ModuleAddress(address), message));
}

}  // namespace

int RunApplication(int argc, char** argv, const std::function<void()>& program) {
  const TApplication application(argc, argv);
  try {
    program();
  } catch (const Exception& error) {
    ShowStartupFailure(error.ClassName(), error.Address(), error.Message());
    return 1;
  } catch (const std::exception& error) {
    ShowStartupFailure(TypeName(typeid(error)), nullptr, error.what());
    return 1;
  }
  return 0;
}
