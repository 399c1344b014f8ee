// The bare toolkit program that the start-up and memory figures compare with.
#include <QApplication>

#include "bare_window.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  BareWindow window(6001);
  window.show();
  return QApplication::exec();
}
