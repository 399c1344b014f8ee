#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>

#include "tests/app/qt/Form1Fixture.h"

namespace {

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

// Any other way in (a drop, an input method) inserts as QLineEdit::insert does.
enum class PastePath { CtrlV, ShiftInsert, Menu, OtherInsert };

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

class MultiLinePaste : public EditBox, public testing::WithParamInterface<Pasted> {
 protected:
  void Paste(PastePath path, const QString& text) {
    switch (path) {
      case PastePath::CtrlV:
      case PastePath::ShiftInsert:
      case PastePath::Menu:
        QGuiApplication::clipboard()->setText(text);
        if (path == PastePath::CtrlV)
          Key(Qt::Key_V, Qt::ControlModifier);
        else if (path == PastePath::ShiftInsert)
          Key(Qt::Key_Insert, Qt::ShiftModifier);
        else
          ChooseFromContextMenu("Paste");
        return;
      case PastePath::OtherInsert:
        edit_->insert(text);
        return;
    }
  }
};

// A one-line box keeps the first line of a multi-line text, however it comes in, so that what
// it shows is what a press sends.
TEST_P(MultiLinePaste, KeepsTheFirstLineAndSendsWhatItShows) {
  SetTextAndSelection("abcd", 2, 0);
  Paste(GetParam().path, GetParam().pasted);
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

}  // namespace
