#pragma once

#include <memory>

#include "core/Component.h"
#include "ui/Backend.h"

class TForm;

// A control on a form: its owner is the form it stands on.
class TControl : public TComponent {
 public:
  DECLARE_CLASS_NAME(TControl)

  explicit TControl(TComponent* owner);

  const TRect& BoundsRect() const noexcept { return bounds_; }
  void SetBounds(const TRect& bounds);
  int TabOrder() const noexcept { return tabOrder_; }
  void SetTabOrder(int order) noexcept { tabOrder_ = order; }
  bool TabStop() const noexcept { return tabStop_; }
  void SetTabStop(bool stop) noexcept { tabStop_ = stop; }

  void Loaded() override;
  const PropertyTable& Properties() const override;

  virtual ui::sys::ControlPeer& Peer() const = 0;

 protected:
  TForm& ParentForm() const noexcept { return parent_; }

 private:
  TForm& parent_;
  TRect bounds_;
  int tabOrder_ = -1;
  bool tabStop_ = true;
};

// A single-line text box with a sunken border. It selects its whole text whenever it gets
// the focus, except when a press of the left mouse button on it gives the focus.
class TEdit : public TControl {
 public:
  DECLARE_CLASS_NAME(TEdit)

  explicit TEdit(TComponent* owner);

  AnsiString Text() const { return peer_->Text(); }
  void SetText(const AnsiString& text) { peer_->SetText(text); }

  const PropertyTable& Properties() const override;
  ui::sys::EditPeer& Peer() const override { return *peer_; }

 private:
  std::unique_ptr<ui::sys::EditPeer> peer_;
};

// A push button: a click, or Space or Enter while it has the focus, runs OnClick.
class TButton : public TControl {
 public:
  DECLARE_CLASS_NAME(TButton)

  explicit TButton(TComponent* owner);

  const AnsiString& Caption() const noexcept { return caption_; }
  void SetCaption(AnsiString caption);
  TNotifyEvent OnClick;

  // Runs OnClick; errors it raises go to the application's error display.
  void Click();

  const PropertyTable& Properties() const override;
  ui::sys::ButtonPeer& Peer() const override { return *peer_; }

 private:
  AnsiString caption_;
  std::unique_ptr<ui::sys::ButtonPeer> peer_;
};
