#include "ui/Controls.h"

#include "ui/Application.h"
#include "ui/Forms.h"

namespace {

TForm& FormOf(TComponent* owner) {
  if (auto* form = dynamic_cast<TForm*>(owner))
    return *form;
  throw EReadError("a control must be owned by a form");
}

}  // namespace

TControl::TControl(TComponent* owner) : TComponent(owner), parent_(FormOf(owner)) {}

void TControl::SetBounds(const TRect& bounds) {
  bounds_ = bounds;
  Peer().SetBounds(bounds);
}

void TControl::Loaded() {
  TComponent::Loaded();
  Peer().SetName(Name());
}

void TControl::SetProperty(std::string_view name, const PropertyValue& value) {
  if (name == "TabOrder") {
    SetTabOrder(value.AsInteger());
  } else if (name == "TabStop") {
    SetTabStop(value.AsBoolean());
  } else if (!SetBoundsProperty(name, value)) {
    TComponent::SetProperty(name, value);
  }
}

bool TControl::SetBoundsProperty(std::string_view name, const PropertyValue& value) {
  TRect bounds = bounds_;
  if (name == "Left") {
    bounds.Left = value.AsInteger();
  } else if (name == "Top") {
    bounds.Top = value.AsInteger();
  } else if (name == "Width") {
    bounds.Width = value.AsInteger();
  } else if (name == "Height") {
    bounds.Height = value.AsInteger();
  } else {
    return false;
  }
  SetBounds(bounds);
  return true;
}

TEdit::TEdit(TComponent* owner)
    : TControl(owner), peer_(ui::sys::CreateEditPeer(*this, ParentForm().Peer())) {}

void TEdit::SetProperty(std::string_view name, const PropertyValue& value) {
  if (name == "Text") {
    SetText(value.AsString());
  } else {
    TControl::SetProperty(name, value);
  }
}

TButton::TButton(TComponent* owner)
    : TControl(owner), peer_(ui::sys::CreateButtonPeer(*this, ParentForm().Peer())) {}

void TButton::SetCaption(AnsiString caption) {
  caption_ = std::move(caption);
  peer_->SetCaption(caption_);
}

void TButton::Click() {
  if (OnClick)
    Application->Dispatch([this] { OnClick(this); });
}

void TButton::SetProperty(std::string_view name, const PropertyValue& value) {
  if (name == "Caption") {
    SetCaption(value.AsString());
  } else if (name == "OnClick") {
    OnClick = Owner()->FindMethod(value.AsIdentifier());
  } else {
    TControl::SetProperty(name, value);
  }
}
