#include "ui/Controls.h"

#include "core/Properties.h"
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
  auto bound = [](std::string_view edge, int TRect::*field) {
    return PublishPartProperty(edge, &TControl::BoundsRect, &TControl::SetBounds, field);
  };
  static const PropertyTable properties{
      PublishProperty("TabOrder", &TControl::SetTabOrder),
      PublishProperty("TabStop", &TControl::SetTabStop),
      bound("Left", &TRect::Left),
      bound("Top", &TRect::Top),
      bound("Width", &TRect::Width),
      bound("Height", &TRect::Height),
  };
  if (!SetPublishedProperty(properties, *this, name, value))
    TComponent::SetProperty(name, value);
}

TEdit::TEdit(TComponent* owner)
    : TControl(owner), peer_(ui::sys::CreateEditPeer(ParentForm().Peer())) {}

void TEdit::SetProperty(std::string_view name, const PropertyValue& value) {
  static const PropertyTable properties{PublishProperty("Text", &TEdit::SetText)};
  if (!SetPublishedProperty(properties, *this, name, value))
    TControl::SetProperty(name, value);
}

TButton::TButton(TComponent* owner)
    : TControl(owner), peer_(ui::sys::CreateButtonPeer(ParentForm().Peer(), [this] { Click(); })) {}

void TButton::SetCaption(AnsiString caption) {
  caption_ = std::move(caption);
  peer_->SetCaption(caption_);
}

void TButton::Click() {
  if (OnClick)
    Application->Dispatch([this] { OnClick(this); });
}

void TButton::SetProperty(std::string_view name, const PropertyValue& value) {
  static const PropertyTable properties{PublishProperty("Caption", &TButton::SetCaption),
                                        PublishEvent("OnClick", &TButton::OnClick)};
  if (!SetPublishedProperty(properties, *this, name, value))
    TControl::SetProperty(name, value);
}
