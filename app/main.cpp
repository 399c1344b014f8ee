#include "app/Unit1.h"
#include "ui/Application.h"

int main(int argc, char* argv[]) {
  RunApplication(argc, argv, [] {
    Application->Initialize();
    Application->SetMainFormOnTaskBar(true);
    Application->CreateForm(Form1);
    Application->Run();
  });
}
