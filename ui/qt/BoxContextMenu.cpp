#include "ui/qt/BoxContextMenu.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <utility>

#include "ui/qt/BackendState.h"

namespace ui::qt {
namespace {

// On Wayland the close that the toolkit asks for before it runs the chosen entry waits until the
// entry has run, still inside the event that chose it: KWin takes the clipboard of Copy and Cut
// only while the program has the keyboard (ui/qt/README.md). Elsewhere it closes as the toolkit's.
class MenuClosedAfterItsChoice : public QMenu {
 public:
  using QMenu::QMenu;

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (!choosing_) {
      QMenu::closeEvent(event);
      return;
    }
    event->ignore();
    closeHeld_ = true;
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    Choosing([&] { QMenu::mouseReleaseEvent(event); });
  }
  void keyPressEvent(QKeyEvent* event) override {
    Choosing([&] { QMenu::keyPressEvent(event); });
  }

 private:
  template <typename Handler>
  void Choosing(Handler handle) {
    choosing_ = OnWayland();
    handle();
    choosing_ = false;
    if (std::exchange(closeHeld_, false))
      close();
  }

  bool choosing_ = false;
  bool closeHeld_ = false;
};

// A label with its keys after a tab, as the toolkit's line-edit menu shows them: by the
// application's attribute, which that menu reads, not by the style hint of the same name.
QString WithKeys(const QString& label, QKeySequence::StandardKey keys) {
  if (QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
    return label;
  return label + u'\t' + QKeySequence(keys).toString(QKeySequence::NativeText);
}

QAction* AddEntry(QMenu* menu, const QString& label, const char* icon, bool enabled) {
  QAction* action = menu->addAction(label);
  action->setEnabled(enabled);
  if (const QIcon themed = QIcon::fromTheme(QString::fromLatin1(icon)); !themed.isNull())
    action->setIcon(themed);
  return action;
}

}  // namespace

// The clipboard is read once, and Paste inserts what that read gave: the toolkit's menu reads it
// again to paste, which an owner that answers once (wl-copy --paste-once) answers with nothing.
QMenu* NewBoxContextMenu(QLineEdit& box,
                         const std::function<void(const QString&)>& replaceSelection) {
  auto* menu = new MenuClosedAfterItsChoice(&box);
  menu->setObjectName(QStringLiteral("qt_edit_menu"));
  const QString clipboard = QGuiApplication::clipboard()->text();
  const bool editable = !box.isReadOnly();
  const bool selected = box.hasSelectedText();
  QObject::connect(AddEntry(menu, WithKeys(QLineEdit::tr("&Undo"), QKeySequence::Undo), "edit-undo",
                            editable && box.isUndoAvailable()),
                   &QAction::triggered, &box, &QLineEdit::undo);
  QObject::connect(AddEntry(menu, WithKeys(QLineEdit::tr("&Redo"), QKeySequence::Redo), "edit-redo",
                            editable && box.isRedoAvailable()),
                   &QAction::triggered, &box, &QLineEdit::redo);
  menu->addSeparator();
  QObject::connect(AddEntry(menu, WithKeys(QLineEdit::tr("Cu&t"), QKeySequence::Cut), "edit-cut",
                            editable && selected),
                   &QAction::triggered, &box, &QLineEdit::cut);
  QObject::connect(
      AddEntry(menu, WithKeys(QLineEdit::tr("&Copy"), QKeySequence::Copy), "edit-copy", selected),
      &QAction::triggered, &box, &QLineEdit::copy);
  QObject::connect(AddEntry(menu, WithKeys(QLineEdit::tr("&Paste"), QKeySequence::Paste),
                            "edit-paste", editable && !clipboard.isEmpty()),
                   &QAction::triggered, &box,
                   [replaceSelection, clipboard] { replaceSelection(clipboard); });
  QObject::connect(AddEntry(menu, QLineEdit::tr("Delete"), "edit-delete", editable && selected),
                   &QAction::triggered, &box, [replaceSelection] { replaceSelection(QString()); });
  menu->addSeparator();
  QObject::connect(
      AddEntry(menu, WithKeys(QLineEdit::tr("Select All"), QKeySequence::SelectAll),
               "edit-select-all", !box.text().isEmpty() && box.selectedText() != box.text()),
      &QAction::triggered, &box, &QLineEdit::selectAll);
  return menu;
}

}  // namespace ui::qt
