#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QStyleHints>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "tests/app/qt/Form1Fixture.h"

// The box's context menu is its own, made so that its Paste reads the clipboard once; to the
// user it is the toolkit's: the same entries in the same order, with the same labels, mnemonics,
// keys and icons, the same separators, each enabled when the toolkit's is. Each state of the
// box and the clipboard is set up in the box and in a plain line edit, and their menus compared.
namespace {

struct BoxState {
  const char* name;
  void (*setUp)(QLineEdit& box);
};

const BoxState kBoxStates[] = {
    {"AllSelectedNothingToUndo",
     [](QLineEdit& box) {
       box.setText("Edit1");
       box.selectAll();
     }},
    {"CaretInTheText",
     [](QLineEdit& box) {
       box.setText("abcd");
       box.setCursorPosition(2);
     }},
    {"PartSelected",
     [](QLineEdit& box) {
       box.setText("abcd");
       box.setSelection(1, 2);
     }},
    {"EmptyBox", [](QLineEdit& box) { box.setText(""); }},
    {"SomethingToUndo",
     [](QLineEdit& box) {
       box.setText("ab");
       box.end(false);
       box.insert("c");
     }},
    {"SomethingToUndoAllSelected",
     [](QLineEdit& box) {
       box.setText("ab");
       box.end(false);
       box.insert("c");
       box.selectAll();
     }},
    {"SomethingToRedo",
     [](QLineEdit& box) {
       box.setText("ab");
       box.end(false);
       box.insert("c");
       box.undo();
     }},
};

void PrintTo(const BoxState& state, std::ostream* out) {
  *out << state.name;
}

enum class Clipboard { Text, Empty, ImageOnly };

void SetUpClipboard(Clipboard clipboard) {
  switch (clipboard) {
    case Clipboard::Text:
      QGuiApplication::clipboard()->setText("x");
      return;
    case Clipboard::Empty:
      QGuiApplication::clipboard()->clear();
      return;
    case Clipboard::ImageOnly:
      QGuiApplication::clipboard()->setImage(QImage(2, 2, QImage::Format_RGB32));
      return;
  }
}

const char* NameOf(Clipboard clipboard) {
  constexpr const char* names[] = {"TextOnTheClipboard", "EmptyClipboard",
                                   "ImageOnlyOnTheClipboard"};
  return names[static_cast<int>(clipboard)];
}

void PrintTo(Clipboard clipboard, std::ostream* out) {
  *out << NameOf(clipboard);
}

// An entry as the user sees it, one line each; a separator as a line of dashes.
std::string Described(const QAction& entry) {
  if (entry.isSeparator())
    return "----";
  std::string line = entry.text().toStdString();
  if (!entry.isEnabled())
    line += "  (disabled)";
  if (!entry.isVisible())
    line += "  (hidden)";
  if (!entry.icon().isNull())
    line += "  icon " + entry.icon().name().toStdString();
  if (entry.menu() != nullptr)
    line += "  >";
  return line;
}

std::vector<std::string> Entries(const QMenu& menu) {
  std::vector<std::string> entries{"menu " + menu.objectName().toStdString()};
  for (const QAction* entry : menu.actions())
    entries.push_back(Described(*entry));
  return entries;
}

using MenuState = std::tuple<BoxState, Clipboard, bool>;

class ContextMenuEntries : public Form1Test, public testing::WithParamInterface<MenuState> {
 protected:
  void TearDown() override {
    QGuiApplication::styleHints()->setShowShortcutsInContextMenus(hintBefore_);
    QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, attributeBefore_);
    Form1Test::TearDown();
  }
  // The toolkit's line-edit menu shows its keys by the application's attribute alone, whatever
  // the style hint says: the hint is set the other way here, so that a menu that read it would
  // differ.
  static void ShowKeys(bool shown) {
    QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, !shown);
    QGuiApplication::styleHints()->setShowShortcutsInContextMenus(!shown);
  }
  // The menu that a right click in the box opens, as it shows.
  std::vector<std::string> BoxMenu() {
    const QPoint at(edit_->width() / 2, edit_->height() / 2);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, edit_->mapToGlobal(at));
    QApplication::sendEvent(edit_, &request);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) {
      ADD_FAILURE() << "no context menu opened";
      return {};
    }
    std::vector<std::string> entries = Entries(*menu);
    menu->close();
    return entries;
  }

 private:
  const bool hintBefore_ = QGuiApplication::styleHints()->showShortcutsInContextMenus();
  const bool attributeBefore_ =
      QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus);
};

TEST_P(ContextMenuEntries, AreTheToolkitsOwnInTheSameState) {
  const auto& [state, clipboard, keysShown] = GetParam();
  ShowKeys(keysShown);
  SetUpClipboard(clipboard);
  QLineEdit plain;
  state.setUp(plain);
  state.setUp(*edit_);
  const std::unique_ptr<QMenu> toolkits(plain.createStandardContextMenu());
  EXPECT_EQ(BoxMenu(), Entries(*toolkits));
}

std::string NameOf(const MenuState& state) {
  return std::string(std::get<0>(state).name) + "_" + NameOf(std::get<1>(state)) +
         (std::get<2>(state) ? "_KeysShown" : "_KeysHidden");
}

INSTANTIATE_TEST_SUITE_P(States, ContextMenuEntries,
                         testing::Combine(testing::ValuesIn(kBoxStates),
                                          testing::Values(Clipboard::Text, Clipboard::Empty,
                                                          Clipboard::ImageOnly),
                                          testing::Bool()),
                         [](const auto& info) { return NameOf(info.param); });

}  // namespace
