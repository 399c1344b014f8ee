/*
 * Puts Qt widgets behind the backend's form, edit and button peers. The factory functions near the
 * end make the peers; each control becomes a child of its form's window, and the setters convert
 * ANSI text, colours, fonts and device pixels before calling Qt. SetTabOrder has to run before
 * Show, because Show focuses the widget that SetTabOrder remembered.
 */
#include "ui/qt/QtPeers.h"

#include <QPalette>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>

#include "ui/Backend.h"
#include "ui/qt/DevicePixels.h"
#include "ui/qt/Encoding.h"
#include "ui/qt/QtFont.h"
#include "ui/qt/QtWidgets.h"

namespace ui::sys {
namespace {

QColor ToQColor(TColor color, const QPalette& palette) {
  switch (color) {
    case clBtnFace:
      return palette.color(QPalette::Button);
    case clWindowText:
      return palette.color(QPalette::WindowText);
    case clWindow:
      return palette.color(QPalette::Base);
    default:
      // Red is the low byte, then green, then blue: 0x0080FF gives red 255, green 128, blue 0.
      return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  }
}

// The widget of a control of any kind, for the form's tab order.
class QtControl {
 public:
  virtual ~QtControl() = default;
  virtual QWidget& widget() const = 0;
};

template <class Widget, class Peer>
class QtControlPeer : public Peer, public QtControl {
 public:
  explicit QtControlPeer(FormPeer& parent);

  void SetName(const AnsiString& name) override {
    widget_->setObjectName(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  }
  void SetBounds(const TRect& r) override { widget_->setGeometry(ui::qt::ToLogical(r)); }
  Widget& widget() const override { return *widget_; }

 private:
  // Owned here although the widget is also the window's child, so this peer must be destroyed
  // before its form's; the window would otherwise delete the widget first and this pointer a
  // second time.
  std::unique_ptr<Widget> widget_;
};

class QtFormPeer : public FormPeer {
 public:
  QtFormPeer() {
    // The window is a member, not a heap object, so Qt must not delete it on closing.
    window_.setAttribute(Qt::WA_DeleteOnClose, false);
    window_.setAutoFillBackground(true);
  }
  void SetCaption(const AnsiString& caption) override {
    window_.setWindowTitle(ui::qt::FromAnsi(caption));
  }
  void SetClientSize(int width, int height) override {
    window_.resize(ui::qt::ToLogical(width), ui::qt::ToLogical(height));
  }
  void SetColor(TColor color) override {
    // Starting from the window's current palette keeps the text colour that SetFont stored there.
    QPalette palette = window_.palette();
    palette.setColor(QPalette::Window, ToQColor(color, palette));
    window_.setPalette(palette);
  }
  void SetFont(const TFont& font) override {
    window_.setFont(ui::qt::ToWidgetQFont(font));
    QPalette palette = window_.palette();
    palette.setColor(QPalette::WindowText, ToQColor(font.Color, palette));
    window_.setPalette(palette);
  }
  void SetTabOrder(const std::vector<ControlPeer*>& controls) override;
  void Show() override;

  QWidget& window() { return window_; }

 private:
  QWidget window_;
  QWidget* first_ = nullptr;
};

class QtEditPeer : public QtControlPeer<ui::qt::EditWidget, EditPeer> {
 public:
  using QtControlPeer::QtControlPeer;
  AnsiString Text() const override { return ui::qt::ToAnsi(widget().text()); }
  void SetText(const AnsiString& text) override { widget().setText(ui::qt::FromAnsi(text)); }
  void SetName(const AnsiString& name) override {
    QtControlPeer::SetName(name);
    // An edit box has no caption, so assistive tools are given its object name.
    widget().setAccessibleName(widget().objectName());
  }
};

class QtButtonPeer : public QtControlPeer<ui::qt::ButtonWidget, ButtonPeer> {
 public:
  QtButtonPeer(FormPeer& parent, std::function<void()> onClick) : QtControlPeer(parent) {
    // With no receiver object given, the connection lasts as long as the button, so whatever
    // onClick captures must stay valid until then.
    QObject::connect(&widget(), &QPushButton::clicked, std::move(onClick));
  }
  void SetCaption(const AnsiString& caption) override {
    widget().setText(ui::qt::FromAnsi(caption));
  }
};

QWidget* WidgetOf(ControlPeer* peer) {
  // ControlPeer and QtControl are separate bases of the peer, hence the dynamic cross-cast; a peer
  // without QtControl throws std::bad_cast.
  return &dynamic_cast<QtControl&>(*peer).widget();
}

// Defined after QtFormPeer because the cast needs the complete type. It is unchecked: parent must
// be a QtFormPeer.
template <class Widget, class Peer>
QtControlPeer<Widget, Peer>::QtControlPeer(FormPeer& parent)
    : widget_(std::make_unique<Widget>(&static_cast<QtFormPeer&>(parent).window())) {}

void QtFormPeer::SetTabOrder(const std::vector<ControlPeer*>& controls) {
  QWidget* previous = nullptr;
  for (ControlPeer* control : controls) {
    QWidget* widget = WidgetOf(control);
    widget->setFocusPolicy(Qt::StrongFocus);
    // Links neighbours in list order: A, B, C gives the pairs A-B, then B-C.
    if (previous != nullptr)
      QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
  first_ = controls.empty() ? nullptr : WidgetOf(controls.front());
}

// The first control in tab order takes the focus when the window first becomes active.
void QtFormPeer::Show() {
  // A focus widget already chosen is kept, so showing the form again does not move the focus back
  // to the first control.
  if (first_ != nullptr && window_.focusWidget() == nullptr) {
    first_->setFocus(Qt::ActiveWindowFocusReason);
  }
  window_.show();
  window_.activateWindow();
}

}  // namespace

// Qt names no window classes, puts every window on the taskbar and ends the loop when the last
// window closes: the traits are the Win32 backend's concern.
std::unique_ptr<FormPeer> CreateFormPeer(const FormTraits& /*traits*/) {
  return std::make_unique<QtFormPeer>();
}

std::unique_ptr<EditPeer> CreateEditPeer(FormPeer& parent) {
  return std::make_unique<QtEditPeer>(parent);
}

std::unique_ptr<ButtonPeer> CreateButtonPeer(FormPeer& parent, std::function<void()> onClick) {
  return std::make_unique<QtButtonPeer>(parent, std::move(onClick));
}

QWidget* WindowOf(FormPeer* peer) {
  return peer != nullptr ? &static_cast<QtFormPeer*>(peer)->window() : nullptr;
}

}  // namespace ui::sys
