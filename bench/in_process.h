// The program's own window, built in this process on Qt's offscreen platform, as the program's
// start-up builds it: the application object, then TForm1 from its stored description.
#pragma once

#include <QPushButton>
#include <memory>

#include "app/Unit1.h"
#include "ui/Application.h"

class InProcessProgram {
 public:
  InProcessProgram();
  ~InProcessProgram();

  TForm1& Form() const noexcept { return *Form1; }
  // The Qt button behind Button1.
  QPushButton& ButtonWidget() const;

 private:
  std::unique_ptr<TApplication> application_;
};
