#include <QClipboard>

#include "tests/app/qt/Form1Fixture.h"

namespace {

TEST_F(Form1Test, OpensWithItsDesignAndTheBoxFocusedAndAllSelected) {
  EXPECT_EQ(window_->windowTitle(), "Form1");
  const int textHeight = ui::sys::TextHeight(form_->Font());
  // The designed client size, 554 by 292, belongs to a text height of 13 and grows with the font
  // in use: at a height of 16 it is 682 by 359, as MulDiv rounds to the nearest whole number.
  EXPECT_EQ(window_->size(), QSize(MulDiv(554, textHeight, 13), MulDiv(292, textHeight, 13)));
  EXPECT_EQ(button_->text(), "Button1");
  EXPECT_EQ(edit_->accessibleName(), "Edit1");
  EXPECT_FALSE(button_->isDefault() || button_->autoDefault());
  EXPECT_TRUE(edit_->hasFocus());
  EXPECT_EQ(edit_->selectedText(), "Edit1");
  // The typed letter replaces the selection; had the text not been selected, the box would hold
  // both.
  QTest::keyClicks(edit_, "x");
  EXPECT_EQ(edit_->text(), "x");
}

TEST_F(Form1Test, StartUpOpensTheSocketAndTheFirstCommandSendsThroughItThenClosesIt) {
  TIdUDPClient& client = *form_->IdUDPClient1;
  ASSERT_NE(client.Binding(), nullptr);
  EXPECT_EQ(client.Host(), "");
  client.SetHost("localhost");
  client.Send("probe");  // gives the start-up socket its port
  const auto probe = Received();
  ASSERT_TRUE(probe);
  QTest::mouseClick(button_, Qt::LeftButton);
  const auto first = Received();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->payload, "Edit1");
  // The same source port shows that the command went out through the socket opened at start-up and
  // not through a new one.
  EXPECT_EQ(first->sourcePort, probe->sourcePort);
  EXPECT_EQ(client.Binding(), nullptr);

  QTest::mouseClick(button_, Qt::LeftButton);
  ASSERT_TRUE(Received());
  // With no socket left from the first command, the second had to open its own, and that one is
  // closed again too.
  EXPECT_EQ(client.Binding(), nullptr);
}

TEST_F(Form1Test, SendsTheTrimmedText) {
  edit_->setText(QString::fromUtf8(" \t hello  \t"));
  QTest::mouseClick(button_, Qt::LeftButton);
  const auto datagram = Received();
  ASSERT_TRUE(datagram);
  EXPECT_EQ(datagram->payload, "hello");
  EXPECT_TRUE(NothingReceived()) << "one command, one datagram";
}

TEST_F(Form1Test, BlankBoxSendsAnEmptyDatagram) {
  edit_->setText("   ");
  BoxAnswerer answerer;
  QTest::mouseClick(button_, Qt::LeftButton);
  const auto datagram = Received();
  ASSERT_TRUE(datagram);
  // An empty payload differs from no datagram: Received returned a value, and its length is zero.
  EXPECT_EQ(datagram->payload, "");
  EXPECT_TRUE(answerer.boxes.empty());
}

TEST_F(Form1Test, ALeftPressOnTheBoxFocusesItWithoutSelecting) {
  FocusButton();
  QTest::mouseClick(edit_, Qt::LeftButton, Qt::NoModifier, QPoint(4, edit_->height() / 2));
  EXPECT_TRUE(edit_->hasFocus());
  EXPECT_EQ(edit_->selectedText(), "");
  // The first Tab goes to the button and the second wraps back to the box.
  Key(Qt::Key_Tab);
  Key(Qt::Key_Tab);
  EXPECT_EQ(edit_->selectedText(), "Edit1") << "focus by keyboard selects all again";
}

// With select-all on the press's focus, the press's own handling would clear it at once, and
// only a Shift+press shows it: the selection would then run from the start of the text.
TEST_F(Form1Test, AShiftLeftPressIntoTheUnfocusedBoxSelectsFromItsCaret) {
  // The caret is left at 1 and the press lands at 4, so the selection covers characters 1 to 3 of
  // "Edit1", which is "dit".
  edit_->setCursorPosition(1);
  FocusButton();
  QTest::mouseClick(edit_, Qt::LeftButton, Qt::ShiftModifier, PointAtCaretPosition(4));
  EXPECT_TRUE(edit_->hasFocus());
  EXPECT_EQ(edit_->selectedText(), "dit");
}

TEST_F(Form1Test, OversizeTextShowsTheErrorAndTheNextCommandStillSends) {
  // One byte more than a UDP datagram over IPv4 can carry: 65535 less 20 for the IP header and 8
  // for the UDP header is 65507, the size sent further down.
  const QString oversize(65508, QLatin1Char('x'));
  edit_->setText(oversize);
  BoxAnswerer answerer;
  QTest::mouseClick(button_, Qt::LeftButton);
  ASSERT_EQ(answerer.boxes.size(), 1u);
  const ShownBox& box = answerer.boxes.front();
  EXPECT_EQ(box.title, QString::fromStdString(Application->Title()));
  EXPECT_EQ(box.text, "Package Size Too Big.");
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(box.buttons, QMessageBox::Ok);
  EXPECT_EQ(box.modality, Qt::ApplicationModal);
  EXPECT_TRUE(NothingReceived());
  EXPECT_EQ(edit_->text(), oversize);
  EXPECT_NE(form_->IdUDPClient1->Binding(), nullptr) << "the socket stays open after a failure";

  edit_->setText(QString(65507, QLatin1Char('y')));
  QTest::mouseClick(button_, Qt::LeftButton);
  const auto datagram = Received();
  ASSERT_TRUE(datagram);
  EXPECT_EQ(datagram->payload.size(), 65507u);
  EXPECT_EQ(form_->IdUDPClient1->Binding(), nullptr);
  // Still the one box from the oversize text, so the largest size that fits raised no error.
  EXPECT_EQ(answerer.boxes.size(), 1u);
}

TEST_F(Form1Test, EveryCommandSetsTheHostAndKeepsThePort) {
  // Were this host still in use at the press, no datagram would reach the loopback receiver.
  form_->IdUDPClient1->SetHost("elsewhere.invalid");
  QTest::mouseClick(button_, Qt::LeftButton);
  ASSERT_TRUE(Received());
  EXPECT_EQ(form_->IdUDPClient1->Host(), "localhost");
  EXPECT_EQ(form_->IdUDPClient1->Port(), receiver_.Port());
}

// A full stop is added to "Host not found" but not to a message that already ends in one or in a
// line break, and each "\r\n" becomes "\n". Tags come back unchanged in the box's text.
TEST(ErrorBox, ShowsTheMessageWithItsFullStopAndLineBreaks) {
  const std::pair<const char*, const char*> cases[] = {
      {"Host not found", "Host not found."},
      {"Socket Error # 10001\r\n", "Socket Error # 10001\n"},
      {"Socket Error # 10055\r\nNo buffer space available.",
       "Socket Error # 10055\nNo buffer space available."},
      {"<b>not markup</b>", "<b>not markup</b>."}};
  for (const auto& [message, shown] : cases) {
    // A new answerer for each case starts with an empty list, so index 0 is this case's box.
    BoxAnswerer answerer;
    Application->Dispatch([message = message] { throw Exception(message); });
    ASSERT_EQ(answerer.boxes.size(), 1u) << message;
    EXPECT_EQ(answerer.boxes[0].text, QString::fromUtf8(shown));
  }
}

// Presses the key in the box that the message's error opens, then closes the box: the
// clipboard's text after the key, which held "before".
QString ClipboardAfterKeyInTheBox(const char* message, Qt::Key key,
                                  Qt::KeyboardModifiers modifiers) {
  QGuiApplication::clipboard()->setText("before");
  QString after;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible())
      return;
    poll.stop();
    QTest::keyClick(box->button(QMessageBox::Ok), key, modifiers);  // the focused button
    after = QGuiApplication::clipboard()->text();
    box->button(QMessageBox::Ok)->click();
  });
  poll.start(5);
  Application->Dispatch([message] { throw Exception(message); });
  return after;
}

TEST(ErrorBox, CopiesItsCaptionTextAndButtonOnCtrlCAndCtrlInsertOnly) {
  const QString dashes = "---------------------------\n";
  const QString caption = QString::fromStdString(Application->Title()) + "\n";
  const QString button = "OK   \n";
  struct Press {
    const char* message;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString copied;
  };
  const Press presses[] = {
      {"Package Size Too Big.", Qt::Key_C, Qt::ControlModifier,
       dashes + caption + dashes + "Package Size Too Big.\n" + dashes + button + dashes},
      {"Socket Error # 10055\r\nNo buffer space available.", Qt::Key_Insert, Qt::ControlModifier,
       dashes + caption + dashes + "Socket Error # 10055\nNo buffer space available.\n" + dashes +
           button + dashes},
      // A text that ends in a line break keeps it, before the line of dashes.
      {"Socket Error # 10001\r\n", Qt::Key_C, Qt::ControlModifier,
       dashes + caption + dashes + "Socket Error # 10001\n\n" + dashes + button + dashes},
      // The paste keys, and a copy key with another modifier, copy nothing.
      {"Host not found", Qt::Key_Insert, Qt::ShiftModifier, "before"},
      {"Host not found", Qt::Key_V, Qt::ControlModifier, "before"},
      {"Host not found", Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier, "before"}};
  for (const Press& press : presses) {
    EXPECT_EQ(ClipboardAfterKeyInTheBox(press.message, press.key, press.modifiers).toStdString(),
              press.copied.toStdString())
        << press.message << " with key " << press.key;
  }
}

}  // namespace
