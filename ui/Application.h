#pragma once

#include <functional>
#include <memory>

#include "core/Component.h"
#include "core/Exception.h"

class TForm;

// The program's application object: it owns the forms, runs the message loop and shows the
// errors that leave event handlers. There is one, reachable as Application.
class TApplication : public TComponent {
 public:
  DECLARE_CLASS_NAME(TApplication)

  TApplication(int argc, char** argv);
  ~TApplication() override;

  void Initialize() {}
  bool MainFormOnTaskBar() const noexcept { return mainFormOnTaskBar_; }
  void SetMainFormOnTaskBar(bool onTaskBar) noexcept { mainFormOnTaskBar_ = onTaskBar; }
  // The program file's name without folder, cut at its first ".", with every character but
  // the first in lower case.
  const AnsiString& Title() const noexcept { return title_; }

  // Creates a form owned by the application; the first one created is the main form.
  template <class Form>
  void CreateForm(Form*& reference) {
    auto form = std::make_unique<Form>(this);
    reference = form.get();
    Adopt(std::move(form));
  }
  TForm* MainForm() const noexcept { return mainForm_; }

  // Shows the main form and runs the message loop until it is closed.
  void Run();

  // Runs an event handler; an error that leaves it is shown, and the program goes on.
  void Dispatch(const std::function<void()>& handler) noexcept;
  void ShowException(const Exception& error);

 private:
  void Adopt(std::unique_ptr<TForm> form);

  AnsiString title_;
  bool mainFormOnTaskBar_ = false;
  TForm* mainForm_ = nullptr;
};

extern TApplication* Application;

// Creates the application object, runs the program's start-up and loop, and ends the process
// with its exit code: 0, or 1 after an error during start-up, the application object's own
// start included, which is shown in an "Application Error" box.
[[noreturn]] void RunApplication(int argc, char** argv, const std::function<void()>& program);
