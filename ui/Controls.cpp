/*
 * Ties each control to the form that owns it and to a peer in the toolkit. Construction first
 * finds the form, then creates the peer in that form's window; bounds, texts and captions set
 * later are passed on to the peer. The property tables let a form description set these values by
 * name, each table building on its base class's.
 */
#include "ui/Controls.h"

#include "core/Properties.h"
#include "ui/Application.h"
#include "ui/Forms.h"

namespace {

TForm& FormOf(TComponent* owner) {
  // The cast gives null for a null owner too, so a control without an owner also raises.
  if (auto* form = dynamic_cast<TForm*>(owner))
    return *form;
  throw EReadError("a control must be owned by a form");
}

}  // namespace

TControl::TControl(TComponent* owner) : TComponent(owner), parent_(FormOf(owner)) {}

void TControl::SetBounds(const TRect& bounds) {
  bounds_ = bounds;
  // Peer() is pure virtual in TControl and the derived class makes the peer, so SetBounds must not
  // be called from TControl's constructor.
  Peer().SetBounds(bounds);
}

void TControl::Loaded() {
  TComponent::Loaded();
  Peer().SetName(Name());
}

const PropertyTable& TControl::Properties() const {
  // Publishes one edge of the rectangle: the other three keep their values and the whole goes
  // through SetBounds, so Left = 8 turns {0, 0, 75, 25} into {8, 0, 75, 25}.
  auto bound = [](std::string_view edge, int TRect::*field) {
    return PublishPartProperty(edge, &TControl::BoundsRect, &TControl::SetBounds, field);
  };
  static const PropertyTable table{&TComponent::Properties(),
                                   {
                                       PublishProperty("TabOrder", &TControl::SetTabOrder),
                                       PublishProperty("TabStop", &TControl::SetTabStop),
                                       bound("Left", &TRect::Left),
                                       bound("Top", &TRect::Top),
                                       bound("Width", &TRect::Width),
                                       bound("Height", &TRect::Height),
                                   }};
  return table;
}

TEdit::TEdit(TComponent* owner)
    : TControl(owner), peer_(ui::sys::CreateEditPeer(ParentForm().Peer())) {}

const PropertyTable& TEdit::Properties() const {
  static const PropertyTable table{&TControl::Properties(),
                                   {PublishProperty("Text", &TEdit::SetText)}};
  return table;
}

TButton::TButton(TComponent* owner)
    : TControl(owner), peer_(ui::sys::CreateButtonPeer(ParentForm().Peer(), [this] { Click(); })) {}

void TButton::SetCaption(AnsiString caption) {
  caption_ = std::move(caption);
  peer_->SetCaption(caption_);
}

// Without a handler this does nothing; with one, Application must exist, as Dispatch runs the
// handler and catches its errors.
void TButton::Click() {
  if (OnClick)
    Application->Dispatch([this] { OnClick(this); });
}

const PropertyTable& TButton::Properties() const {
  static const PropertyTable table{&TControl::Properties(),
                                   {PublishProperty("Caption", &TButton::SetCaption),
                                    PublishEvent("OnClick", &TButton::OnClick)}};
  return table;
}
