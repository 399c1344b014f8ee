#include "ui/Application.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "ui/Backend.h"
#include "ui/ErrorText.h"
#include "ui/Forms.h"
#include "ui/ProgramName.h"

TApplication* Application = nullptr;

TApplication::TApplication(int argc, char** argv) : TComponent(nullptr) {
  ui::sys::StartApplication(argc, argv);
  title_ = ApplicationTitle(ui::sys::ProgramName());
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

namespace {

void ShowStartupFailure(std::string_view className, const void* address,
                        const AnsiString& message) {
  const AnsiString module = ui::sys::ProgramName();
  ui::sys::ShowStartupErrorBox(
      "Application Error",
      StartupErrorText(className, module, ui::sys::ModuleAddress(address), message));
}

// Shows the error that ended the start-up, being handled, and gives the exit code for it.
int ReportStartupFailure() {
  try {
    throw;
  } catch (const Exception& error) {
    ShowStartupFailure(error.ClassName(), error.Address(), error.Message());
  } catch (const std::exception& error) {
    ShowStartupFailure(TypeName(typeid(error)), nullptr, error.what());
  }
  return 1;
}

// A failure of the start-up proper is shown while the application and its forms still exist.
// One of the application's own start is shown by as much of the toolkit as has started, which
// is ended only afterwards.
int RunToTheEnd(int argc, char** argv, const std::function<void()>& program) {
  try {
    const TApplication application(argc, argv);
    try {
      program();
    } catch (const std::exception&) {
      return ReportStartupFailure();
    }
  } catch (const std::exception&) {
    const int code = ReportStartupFailure();
    ui::sys::EndApplication();
    return code;
  }
  return 0;
}

}  // namespace

void RunApplication(int argc, char** argv, const std::function<void()>& program) {
  ui::sys::EndProcess(RunToTheEnd(argc, argv, program));
}
