#pragma once

#include <QObject>

class QEvent;
class QMessageBox;

namespace ui::qt {

// Puts a message box's caption, text and buttons on the clipboard on Ctrl+C and Ctrl+Insert, in
// the layout of Windows's message boxes, whose copies users paste into bug reports (the toolkit's
// box copies itself only on Windows). The line ends are LF, not Windows's CR LF: LF is the line
// end of text on Linux, where a terminal, an editor or a browser pastes a CR as a character of
// its own, and the box's text already shows its line breaks as LF.
class BoxCopy : public QObject {
 public:
  explicit BoxCopy(QMessageBox& box);
  ~BoxCopy() override;
  BoxCopy(const BoxCopy&) = delete;
  BoxCopy& operator=(const BoxCopy&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QMessageBox& box_;
};

}  // namespace ui::qt
