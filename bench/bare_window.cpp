#include "bare_window.h"

#include <QByteArray>
#include <QFont>

#include "bare_command.h"
#include "support.h"

BareWindow::BareWindow(std::uint16_t port)
    : edit_(QStringLiteral("Edit1"), this),
      button_(QStringLiteral("Button1"), this),
      port_(port),
      socket_(CheckBare(bare_open_socket(), "socket")) {
  // The form's font, which the program measures to scale the form and then draws with.
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  setFont(font);
  resize(554, 292);
  edit_.setGeometry(40, 24, 121, 21);
  button_.setGeometry(40, 51, 75, 25);
  connect(&button_, &QPushButton::clicked, this, [this] { Send(); });
}

BareWindow::~BareWindow() {
  if (socket_ >= 0)
    bare_close_socket(socket_);
}

void BareWindow::Send() {
  if (socket_ < 0)
    socket_ = CheckBare(bare_open_socket(), "socket");
  const QByteArray text = edit_.text().trimmed().toLocal8Bit();
  const int result =
      bare_send_to(socket_, text.constData(), static_cast<size_t>(text.size()), port_);
  bare_close_socket(socket_);
  socket_ = -1;
  CheckBare(result, "sendto");
}
