#include "in_process.h"

#include <QWidget>
#include <cstdlib>
#include <stdexcept>

#include "ui/qt/QtPeers.h"

namespace {

int argumentCount = 1;
char programName[] = "udpline";
char* arguments[] = {programName, nullptr};

}  // namespace

InProcessProgram::InProcessProgram() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  application_ = std::make_unique<TApplication>(argumentCount, arguments);
  Application->Initialize();
  Application->CreateForm(Form1);
  Form1->Show();
}

InProcessProgram::~InProcessProgram() = default;

QPushButton& InProcessProgram::ButtonWidget() const {
  QWidget* window = ui::sys::WindowOf(&Form1->Peer());
  auto* button = window->findChild<QPushButton*>(QStringLiteral("Button1"));
  if (button == nullptr)
    throw std::runtime_error("the form has no Button1 widget");
  return *button;
}
