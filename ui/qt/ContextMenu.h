#pragma once

#include <QMenu>

namespace ui::qt {

// A context menu that, on Wayland, closes only once the entry chosen in it has run. The toolkit
// closes its menu before it runs the entry; the keyboard is then nowhere until the compositor
// gives it back to the window, and KWin takes a clipboard only from the program that has the
// keyboard, so that the menu's Copy and Cut offered their text to no one there. Elsewhere the
// menu closes as the toolkit's does.
class ContextMenu : public QMenu {
 public:
  using QMenu::QMenu;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Handles what may choose an entry, the menu's close held back until it is done: before the
  // handler returns, so that no key after the choice comes to the menu.
  template <typename Handler>
  void Choosing(Handler handle);

  bool choosing_ = false;
  bool closeHeld_ = false;
};

}  // namespace ui::qt
