// The bare toolkit program's window: a line edit and a push button on a window of the form's
// design size. A UDP socket is opened at start; each click sends the text through the open
// socket, or a new one, to 127.0.0.1 at the port and closes it.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <cstdint>

class BareWindow : public QWidget {
 public:
  explicit BareWindow(std::uint16_t port);
  ~BareWindow() override;

  QPushButton& Button() noexcept { return button_; }
  QLineEdit& Edit() noexcept { return edit_; }

 private:
  void Send();

  QLineEdit edit_;
  QPushButton button_;
  std::uint16_t port_;
  int socket_;
};
