#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <algorithm>
#include <string>
#include <tuple>

#include "tests/app/qt/Form1Fixture.h"
#include "tests/ui/qt/ScopedLocale.h"

namespace {

enum class PastePath { CtrlV, ShiftInsert, Menu, Drop, Typed, InputMethod, OtherInsert };

std::string NameOf(PastePath path) {
  constexpr const char* names[] = {"CtrlV", "ShiftInsert", "Menu",       "Drop",
                                   "Typed", "InputMethod", "OtherInsert"};
  return names[static_cast<int>(path)];
}

using PathAndText = std::tuple<PastePath, const char*>;

// A test's name from its path and a text of letters and line breaks.
std::string NameOf(const PathAndText& row) {
  std::string text = std::get<1>(row);
  std::replace(text.begin(), text.end(), '\n', '_');
  return NameOf(std::get<0>(row)) + "_" + text;
}

class EditBox : public Form1Test {
 protected:
  // Opens the box's own context menu with a right click and chooses one of its entries by its
  // label ("Paste", "Delete", "Copy").
  void ChooseFromContextMenu(const QString& label) {
    // The toolkit's test clicks reach the widget but make no context menu event of their own.
    const QPoint at = PointAtCaretPosition(0);
    QTest::mouseClick(edit_, Qt::RightButton, Qt::NoModifier, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, edit_->mapToGlobal(at));
    QApplication::sendEvent(edit_, &request);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no context menu opened";
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->text().remove(u'&').section(u'\t', 0, 0) == label)
        chosen = action;
    }
    ASSERT_NE(chosen, nullptr) << label.toStdString();
    ASSERT_TRUE(chosen->isEnabled()) << label.toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
  }
  // Pastes what the clipboard holds.
  void Paste(PastePath path) {
    switch (path) {
      case PastePath::CtrlV:
        Key(Qt::Key_V, Qt::ControlModifier);
        return;
      case PastePath::ShiftInsert:
        Key(Qt::Key_Insert, Qt::ShiftModifier);
        return;
      case PastePath::Menu:
        ChooseFromContextMenu("Paste");
        return;
      default:
        FAIL() << "no paste command";
    }
  }
  // Puts the text in at the caret or over the selection: typed, committed by an input method,
  // pasted from the clipboard, dropped there, or inserted by the program's own call.
  void PutIn(PastePath path, const QString& text) {
    switch (path) {
      case PastePath::Typed:
        for (const QChar character : text)
          QTest::sendKeyEvent(QTest::Click, edit_, Qt::Key_unknown, character, Qt::NoModifier);
        return;
      case PastePath::InputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(edit_, &commit);
        return;
      }
      case PastePath::Drop:
        DropAt(edit_->cursorPosition(), text);
        return;
      case PastePath::OtherInsert:
        edit_->insert(text);
        return;
      default:
        QGuiApplication::clipboard()->setText(text);
        Paste(path);
    }
  }
  // A drag that enters the box, moves to the position and drops there.
  void DropAt(int position, const QString& text) {
    QMimeData data;
    data.setText(text);
    const QPoint at = PointAtCaretPosition(position);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit_, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit_, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit_, &drop);
    EXPECT_TRUE(enter.isAccepted() && drop.isAccepted());
  }
  std::string Shown() const { return edit_->text().toStdString(); }
  void SetTextAndSelection(const QString& text, int start, int length) {
    edit_->setText(text);
    if (length == 0)
      edit_->setCursorPosition(start);
    else
      edit_->setSelection(start, length);
  }
};

struct MenuChoice {
  const char* name;
  const char* action;
  int selectionStart, selectionLength;
  const char* clipboardBefore;
  const char* textAfter;
  const char* clipboardAfter;
};

void PrintTo(const MenuChoice& choice, std::ostream* out) {
  *out << choice.name;
}

class ContextMenu : public EditBox, public testing::WithParamInterface<MenuChoice> {};

// The focus that comes back to the box when its menu closes is no arrival: the menu acts on the
// caret and selection the user had, as on Windows, where the menu never takes the focus.
TEST_P(ContextMenu, ActsOnTheCaretAndSelection) {
  const MenuChoice& choice = GetParam();
  QGuiApplication::clipboard()->setText(choice.clipboardBefore);
  SetTextAndSelection("abcd", choice.selectionStart, choice.selectionLength);
  ChooseFromContextMenu(choice.action);
  EXPECT_TRUE(edit_->hasFocus());
  EXPECT_EQ(edit_->text(), choice.textAfter);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), choice.clipboardAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ContextMenu,
    testing::Values(MenuChoice{"PasteAtTheCaret", "Paste", 4, 0, "X", "abcdX", "X"},
                    MenuChoice{"DeleteTheSelection", "Delete", 1, 2, "", "ad", ""},
                    MenuChoice{"CopyTheSelection", "Copy", 1, 2, "", "abcd", "bc"}),
    [](const auto& info) { return info.param.name; });

// On Wayland the window's activation can come after the menu has closed, as a second focus-in
// to the box, as the first one after the menu took the focus, or after keys that reached the
// box, and the box then keeps its selection; only a focus that left for another window and came
// back is an arrival.
TEST_F(EditBox, TheWindowsActivationAfterTheMenuIsNoArrival) {
  SetTextAndSelection("abcd", 1, 2);
  ChooseFromContextMenu("Copy");
  QFocusEvent activated(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(edit_, &activated);
  EXPECT_EQ(edit_->selectedText(), "bc") << "a second focus-in";
  QFocusEvent lent(QEvent::FocusOut, Qt::PopupFocusReason);
  QApplication::sendEvent(edit_, &lent);
  QApplication::sendEvent(edit_, &activated);
  EXPECT_EQ(edit_->selectedText(), "bc") << "the activation after the menu";
  QFocusEvent deactivated(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(edit_, &deactivated);
  QTest::keyClick(edit_, Qt::Key_Shift);
  QApplication::sendEvent(edit_, &activated);
  EXPECT_EQ(edit_->selectedText(), "bc") << "the activation after a key to the box";
  QApplication::sendEvent(edit_, &deactivated);
  QApplication::sendEvent(edit_, &activated);
  EXPECT_EQ(edit_->selectedText(), "abcd") << "a return to the window";
}

struct Pasted {
  const char* name;
  PastePath path;
  QString pasted;
  QString shown;
  int caret;
};

void PrintTo(const Pasted& pasted, std::ostream* out) {
  *out << pasted.name;
}

class MultiLinePaste : public EditBox, public testing::WithParamInterface<Pasted> {};

// A one-line box keeps the first line of a multi-line text, however it comes in, so that what
// it shows is what a press sends.
TEST_P(MultiLinePaste, KeepsTheFirstLineAndSendsWhatItShows) {
  SetTextAndSelection("abcd", 2, 0);
  PutIn(GetParam().path, GetParam().pasted);
  EXPECT_EQ(edit_->text(), GetParam().shown);
  EXPECT_EQ(edit_->cursorPosition(), GetParam().caret);
  QTest::mouseClick(button_, Qt::LeftButton);
  const auto datagram = Received();
  ASSERT_TRUE(datagram);
  EXPECT_EQ(QString::fromStdString(datagram->payload), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, MultiLinePaste,
    testing::Values(Pasted{"CtrlVLineFeed", PastePath::CtrlV, "first\nsecond", "abfirstcd", 7},
                    Pasted{"CtrlVCrLf", PastePath::CtrlV, "first\r\nsecond\r\n", "abfirstcd", 7},
                    Pasted{"CtrlVCarriageReturn", PastePath::CtrlV, "first\rsecond", "abfirstcd",
                           7},
                    Pasted{"CtrlVEmptyFirstLine", PastePath::CtrlV, "\nsecond", "abcd", 2},
                    Pasted{"CtrlVOneLine", PastePath::CtrlV, "one", "abonecd", 5},
                    Pasted{"ShiftInsert", PastePath::ShiftInsert, "x\ny", "abxcd", 3},
                    Pasted{"MenuPaste", PastePath::Menu, "x\ny", "abxcd", 3},
                    Pasted{"Drop", PastePath::Drop, "x\ny", "abxcd", 3},
                    Pasted{"OtherInsert", PastePath::OtherInsert, "x\r\ny", "abxcd", 3}),
    [](const auto& info) { return info.param.name; });

TEST_F(EditBox, APasteOverASelectionReplacesItWithTheFirstLine) {
  SetTextAndSelection("abcd", 1, 2);
  QGuiApplication::clipboard()->setText("x\ny");
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit_->text(), "axd");
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(edit_->text(), "abcd") << "the paste can be undone";
}

// A clipboard owner that answers the first request for its text only, as one that hands a
// single text to a program does (xclip -loops 1, wl-copy --paste-once).
class ServedOnce : public QMimeData {
 public:
  explicit ServedOnce(QString text) : text_(std::move(text)) {}
  bool hasFormat(const QString& format) const override { return format == Plain(); }
  QStringList formats() const override { return {Plain()}; }

 protected:
  QVariant retrieveData(const QString& format, QMetaType /*type*/) const override {
    if (format != Plain() || served_)
      return {};
    served_ = true;
    return text_;
  }

 private:
  static QString Plain() { return QStringLiteral("text/plain"); }
  QString text_;
  mutable bool served_ = false;
};

class OneAnswer : public EditBox, public testing::WithParamInterface<PathAndText> {};

TEST_P(OneAnswer, IsWhatThePasteInserts) {
  const auto [path, served] = GetParam();
  SetTextAndSelection("abcd", 1, 2);
  QGuiApplication::clipboard()->setMimeData(new ServedOnce(served));
  Paste(path);
  EXPECT_EQ(Shown(), "aXd");
}

INSTANTIATE_TEST_SUITE_P(Paths, OneAnswer,
                         testing::Combine(testing::Values(PastePath::CtrlV, PastePath::ShiftInsert,
                                                          PastePath::Menu),
                                          testing::Values("X", "X\nY")),
                         [](const auto& info) { return NameOf(info.param); });

// As a Windows edit control, a paste that finds no text keeps the selection.
class NoText : public EditBox, public testing::WithParamInterface<PathAndText> {};

TEST_P(NoText, ChangesNothing) {
  const auto [path, clipboard] = GetParam();
  SetTextAndSelection("abcd", 1, 2);
  if (clipboard == std::string("empty"))
    QGuiApplication::clipboard()->clear();
  else if (clipboard == std::string("image"))
    QGuiApplication::clipboard()->setImage(QImage(2, 2, QImage::Format_RGB32));
  else
    QGuiApplication::clipboard()->setText("");
  Paste(path);
  EXPECT_EQ(Shown(), "abcd");
  EXPECT_EQ(edit_->selectedText().toStdString(), "bc");
}

INSTANTIATE_TEST_SUITE_P(Clipboards, NoText,
                         testing::Combine(testing::Values(PastePath::CtrlV, PastePath::ShiftInsert),
                                          testing::Values("empty", "image", "emptyText")),
                         [](const auto& info) { return NameOf(info.param); });

class PasteUndo : public EditBox, public testing::WithParamInterface<PastePath> {};

// Each paste and each drop is one step of the undo history, as the line control's own paste is:
// Ctrl+Z takes back the last one alone, never the typing or the paste before it.
TEST_P(PasteUndo, TakesBackOnePasteAtATime) {
  QTest::keyClicks(edit_, "ab");
  for (const char* text : {"first\nsecond", "x\ny", "one"})
    PutIn(GetParam(), text);
  EXPECT_EQ(Shown(), "abfirstxone");
  for (const char* before : {"abfirstx", "abfirst", "ab"}) {
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Shown(), before);
  }
}

// Typing after a paste or a drop starts a step of its own: Ctrl+Z takes back the typing and
// leaves what was put in.
TEST_P(PasteUndo, TypingAfterwardsIsAStepOfItsOwn) {
  QTest::keyClicks(edit_, "ab");
  PutIn(GetParam(), "x\ny");
  QTest::keyClicks(edit_, "cd");
  EXPECT_EQ(Shown(), "abxcd");
  for (const char* before : {"abx", "ab"}) {
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Shown(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, PasteUndo,
                         testing::Values(PastePath::CtrlV, PastePath::ShiftInsert, PastePath::Menu,
                                         PastePath::Drop),
                         [](const auto& info) { return NameOf(info.param); });

struct InLocale {
  const char* name;
  const char* locale;
  PastePath path;
  const char* text;
  const char* shown;
  std::string sent;
};

void PrintTo(const InLocale& row, std::ostream* out) {
  *out << row.name;
}

class LocaleText : public EditBox, public testing::WithParamInterface<InLocale> {};

// The box holds what the locale's encoding carries: a character it cannot hold shows as the "?"
// that a press sends, and the change stays one undo step.
TEST_P(LocaleText, ShowsWhatIsSent) {
  const InLocale& row = GetParam();
  const ScopedLocale locale(row.locale);
  SetTextAndSelection("ab", 2, 0);
  PutIn(row.path, QString::fromUtf8(row.text));
  EXPECT_EQ(Shown(), row.shown);
  QTest::mouseClick(button_, Qt::LeftButton);
  const auto datagram = Received();
  ASSERT_TRUE(datagram);
  EXPECT_EQ(datagram->payload, row.sent);
  edit_->setFocus();
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Shown(), "ab");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LocaleText,
    testing::Values(
        InLocale{"TypedInC", "C", PastePath::Typed, "\xC3\xA9", "ab\xC3\xA9", "ab\xC3\xA9"},
        InLocale{"PastedInPosix", "POSIX", PastePath::CtrlV, "\xE2\x82\xAC", "ab\xE2\x82\xAC",
                 "ab\xE2\x82\xAC"},
        InLocale{"TypedInEucJp", "ja_JP.EUC-JP", PastePath::Typed, "x\xE2\x82\xAC\xE6\x97\xA5",
                 "abx?\xE6\x97\xA5", "abx?\xC6\xFC"},
        InLocale{"PastedInEucJp", "ja_JP.EUC-JP", PastePath::CtrlV, "\xE2\x82\xAC\nz", "ab?",
                 "ab?"},
        InLocale{"MenuPastedInEucJp", "ja_JP.EUC-JP", PastePath::Menu, "\xE2\x82\xAC", "ab?",
                 "ab?"},
        InLocale{"InputMethodInEucJp", "ja_JP.EUC-JP", PastePath::InputMethod,
                 "\xE2\x82\xAC\xE6\x97\xA5", "ab?\xE6\x97\xA5", "ab?\xC6\xFC"},
        InLocale{"DroppedInEucJp", "ja_JP.EUC-JP", PastePath::Drop, "\xE2\x82\xAC", "ab?", "ab?"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
