#include "ui/Forms.h"

#include <algorithm>

#include "core/FormReader.h"
#include "ui/Controls.h"

namespace {

TColor ParseColor(const PropertyValue& value) {
  const AnsiString& name = value.AsIdentifier();
  if (name == "clBtnFace")
    return clBtnFace;
  if (name == "clWindowText")
    return clWindowText;
  if (name == "clWindow")
    return clWindow;
  if (name == "clBlack")
    return clBlack;
  if (name == "clWhite")
    return clWhite;
  throw EReadError("unknown colour " + name);
}

int ParseCharset(const PropertyValue& value) {
  if (value.AsIdentifier() == "DEFAULT_CHARSET")
    return DEFAULT_CHARSET;
  throw EReadError("unknown character set " + value.AsIdentifier());
}

// The scale's denominators.
int Positive(const PropertyValue& value) {
  const int number = value.AsInteger();
  if (number <= 0)
    throw EReadError("a positive integer expected");
  return number;
}

}  // namespace

TForm::TForm(TComponent* owner) : TComponent(owner), peer_(ui::sys::CreateFormPeer(*this)) {
  peer_->SetColor(color_);
  peer_->SetFont(font_);
}

// The controls go first: their windows stand on the form's.
TForm::~TForm() {
  DestroyComponents();
}

void TForm::SetCaption(AnsiString caption) {
  caption_ = std::move(caption);
  peer_->SetCaption(caption_);
}

void TForm::SetClientSize(int width, int height) {
  clientWidth_ = width;
  clientHeight_ = height;
  peer_->SetClientSize(width, height);
}

void TForm::ReadDescription() {
  ReadForm(*this, ui::sys::FindResource(ClassName()));
}

void TForm::Loaded() {
  TComponent::Loaded();
  ScaleToScreen();
  std::vector<ui::sys::ControlPeer*> peers;
  for (TControl* control : TabOrderList())
    peers.push_back(&control->Peer());
  peer_->SetTabOrder(peers);
}

// Designed at PixelsPerInch with a font whose lines were TextHeight high: the font follows the
// screen's pixels per inch, then positions and sizes follow the height the font really has.
void TForm::ScaleToScreen() {
  const int screenPixelsPerInch = ui::sys::ScreenPixelsPerInch();
  if (screenPixelsPerInch != pixelsPerInch_) {
    font_.Height = MulDiv(font_.Height, screenPixelsPerInch, pixelsPerInch_);
    peer_->SetFont(font_);
  }
  const int measured = ui::sys::TextHeight(font_);
  if (measured == textHeight_)
    return;
  auto scale = [&](int value) { return MulDiv(value, measured, textHeight_); };
  for (const auto& component : Components()) {
    if (auto* control = dynamic_cast<TControl*>(component.get())) {
      const TRect& r = control->BoundsRect();
      control->SetBounds({scale(r.Left), scale(r.Top), scale(r.Width), scale(r.Height)});
    }
  }
  SetClientSize(scale(clientWidth_), scale(clientHeight_));
  textHeight_ = measured;
}

std::vector<TControl*> TForm::TabOrderList() const {
  std::vector<TControl*> controls;
  for (const auto& component : Components()) {
    auto* control = dynamic_cast<TControl*>(component.get());
    if (control != nullptr && control->TabStop())
      controls.push_back(control);
  }
  std::stable_sort(controls.begin(), controls.end(), [](const TControl* a, const TControl* b) {
    return a->TabOrder() < b->TabOrder();
  });
  return controls;
}

void TForm::SetProperty(std::string_view name, const PropertyValue& value) {
  if (name == "Caption") {
    SetCaption(value.AsString());
  } else if (name == "ClientWidth") {
    SetClientSize(value.AsInteger(), clientHeight_);
  } else if (name == "ClientHeight") {
    SetClientSize(clientWidth_, value.AsInteger());
  } else if (name == "Color") {
    color_ = ParseColor(value);
    peer_->SetColor(color_);
  } else if (name.starts_with("Font.")) {
    SetFontProperty(name.substr(5), value);
  } else if (name == "PixelsPerInch") {
    pixelsPerInch_ = Positive(value);
  } else if (name == "TextHeight") {
    textHeight_ = Positive(value);
  } else if (name == "Left" || name == "Top") {
    value.AsInteger();  // kept for the designer: the system places the window
  } else if (name == "OldCreateOrder") {
    value.AsBoolean();  // forms are always created in the same order
  } else {
    TComponent::SetProperty(name, value);
  }
}

void TForm::SetFontProperty(std::string_view name, const PropertyValue& value) {
  if (name == "Name") {
    font_.Name = value.AsString();
  } else if (name == "Height") {
    font_.Height = value.AsInteger();
  } else if (name == "Charset") {
    font_.Charset = ParseCharset(value);
  } else if (name == "Color") {
    font_.Color = ParseColor(value);
  } else {
    return TComponent::SetProperty("Font." + AnsiString(name), value);
  }
  peer_->SetFont(font_);
}
