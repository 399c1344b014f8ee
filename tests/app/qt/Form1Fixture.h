/*
 * Gives the window tests a shown form whose datagrams land in a loopback receiver, plus a helper
 * that closes message boxes from a timer. SetUp sets the client's port before it shows the form; a
 * test then acts on the widgets and reads the outcome through Received or NothingReceived. A
 * BoxAnswerer must be alive before a command that may open a modal box, since that command does
 * not return until the box is closed.
 */
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "app/Unit1.h"
#include "tests/net/Loopback.h"
#include "ui/Application.h"
#include "ui/qt/QtPeers.h"

using namespace std::chrono_literals;

struct ShownBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  Qt::WindowModality modality = Qt::NonModal;
  int descriptorsFree = 0;  // of the few that showing a box may need
};

// How many descriptors the process could open now, counting no further than a few.
inline int DescriptorsFree() {
  std::vector<int> opened;
  // The size is tested before open runs, so no ninth descriptor is taken and lost; a result of 8
  // means eight or more.
  for (int fd; opened.size() < 8 && (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
    opened.push_back(fd);
  for (const int fd : opened)
    close(fd);
  return static_cast<int>(opened.size());
}

// Answers every message box that opens, after noting what it showed.
class BoxAnswerer {
 public:
  BoxAnswerer() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
    // The timer goes on firing inside the modal box's own event loop, so a box is answered while
    // the call that opened it still waits.
    timer_.start(5);
  }
  std::vector<ShownBox> boxes;

 private:
  void Answer() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible())
      return;
    // Everything is copied before the click, which ends the box.
    boxes.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                     box->windowModality(), DescriptorsFree()});
    box->button(QMessageBox::Ok)->click();
  }
  QTimer timer_;
};

class Form1Test : public testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TForm1>(nullptr);
    window_ = ui::sys::WindowOf(&form_->Peer());
    edit_ = window_->findChild<QLineEdit*>("Edit1");
    button_ = window_->findChild<QPushButton*>("Button1");
    ASSERT_TRUE(edit_ && button_);
    form_->IdUDPClient1->SetPort(receiver_.Port());
    form_->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
  }

  static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  }
  // A point in the box where a press puts the caret before the character at this position.
  QPoint PointAtCaretPosition(int position) const {
    for (int x = 0; x < edit_->width(); ++x) {
      if (edit_->cursorPositionAt(QPoint(x, 0)) == position)
        return {x, edit_->height() / 2};
    }
    ADD_FAILURE() << "no point of the box puts the caret at " << position;
    return {};
  }
  void FocusButton() {
    button_->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button_->hasFocus());
  }
  std::optional<LoopbackReceiver::Datagram> Received(std::chrono::milliseconds wait = 2s) {
    return receiver_.Receive(wait);
  }
  // A pass costs the full 100 ms, as silence can be told only by waiting.
  bool NothingReceived() { return !receiver_.Receive(100ms).has_value(); }

  LoopbackReceiver receiver_;
  // Declared after the receiver, so the form is destroyed first.
  std::unique_ptr<TForm1> form_;
  QWidget* window_ = nullptr;
  QLineEdit* edit_ = nullptr;
  QPushButton* button_ = nullptr;
};
