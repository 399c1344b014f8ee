/*
 * Builds a window from its stored description and fits it to the screen. The setters store a value
 * and pass it to the toolkit's peer, which keeps the two in step. A derived form's constructor
 * calls ReadDescription, which sets properties through the table; Loaded then scales the form and
 * hands the peer its tab order. Scaling has to wait for the end of reading, since it needs the
 * design's resolution, text height, font and every control's bounds.
 */
#include "ui/Forms.h"

#include <algorithm>

#include "core/FormReader.h"
#include "core/Properties.h"
#include "ui/Application.h"
#include "ui/Controls.h"

namespace {

// One table for every colour property.
const Enumeration<TColor> kColors{{{clBtnFace, "clBtnFace"},
                                   {clWindowText, "clWindowText"},
                                   {clWindow, "clWindow"},
                                   {clBlack, "clBlack"},
                                   {clWhite, "clWhite"}},
                                  [](const AnsiString& name) { return "unknown colour " + name; }};

const Enumeration<int> kCharsets{
    {{DEFAULT_CHARSET, "DEFAULT_CHARSET"}},
    [](const AnsiString& name) { return "unknown character set " + name; }};

// The scale's denominators.
int Positive(const PropertyValue& value) {
  const int number = value.AsInteger();
  // These values are divisors in MulDiv: zero would make every scaled size -1, and a negative one
  // would flip the signs.
  if (number <= 0)
    throw EReadError("a positive integer expected");
  return number;
}

// Publishes one field of the font; the whole font goes back through SetFont, so the peer is told
// of each change.
template <class T, class Reader = PropertyReader<T>>
PublishedProperty FontProperty(std::string_view name, T TFont::*field,
                               Reader read = &ReadProperty<T>) {
  return PublishPartProperty(name, &TForm::Font, &TForm::SetFont, field, read);
}

}  // namespace

// The taskbar setting is read once, here, so it has to be set before the form is created. The two
// callbacks ask the form anew at each call.
TForm::TForm(TComponent* owner)
    : TComponent(owner),
      peer_(ui::sys::CreateFormPeer({[this] { return ClassName(); },
                                     Application != nullptr && Application->MainFormOnTaskBar(),
                                     [this] { return IsMainForm(); }})) {
  peer_->SetColor(color_);
  peer_->SetFont(font_);
}

// The controls go first: their windows stand on the form's.
TForm::~TForm() {
  // Left to the base class's destructor, this would come too late: peer_, a member, is destroyed
  // before the base.
  DestroyComponents();
}

bool TForm::IsMainForm() const noexcept {
  return Application == nullptr || Application->MainForm() == nullptr ||
         Application->MainForm() == this;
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
  // ClassName gives the class whose constructor is running, so a call from TForm's own constructor
  // would look for a description of TForm itself.
  ReadForm(*this, ui::sys::FormDescription(ClassName()));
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
    // A height of -11 designed at 96 pixels per inch becomes -14 at 120: -1320 / 96 is -13.75,
    // rounded. The sign, which tells character height from cell height, is kept.
    font_.Height = MulDiv(font_.Height, screenPixelsPerInch, pixelsPerInch_);
    peer_->SetFont(font_);
  }
  // Measured after the font has changed, so this one ratio covers both the screen's resolution and
  // the font really used.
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
  // The sizes now belong to the measured height, so scaling again at that height leaves them
  // alone.
  textHeight_ = measured;
}

std::vector<TControl*> TForm::TabOrderList() const {
  std::vector<TControl*> controls;
  for (const auto& component : Components()) {
    auto* control = dynamic_cast<TControl*>(component.get());
    if (control != nullptr && control->TabStop())
      controls.push_back(control);
  }
  // Stable, so controls with equal TabOrder, such as those left at the default -1, keep their
  // order in Components().
  std::stable_sort(controls.begin(), controls.end(), [](const TControl* a, const TControl* b) {
    return a->TabOrder() < b->TabOrder();
  });
  return controls;
}

void TForm::SetColor(TColor color) {
  color_ = color;
  peer_->SetColor(color_);
}

void TForm::SetFont(const TFont& font) {
  font_ = font;
  peer_->SetFont(font_);
}

const PropertyTable& TForm::Properties() const {
  // PixelsPerInch and TextHeight are written straight to their fields and take effect only in
  // ScaleToScreen; the other form properties reach the peer as they are read.
  static const PropertyTable table{
      &TComponent::Properties(),
      {
          PublishProperty("Caption", &TForm::SetCaption),
          PublishProperty("ClientWidth", &TForm::SetClientWidth),
          PublishProperty("ClientHeight", &TForm::SetClientHeight),
          PublishProperty("Color", &TForm::SetColor, kColors),
          FontProperty("Font.Name", &TFont::Name), FontProperty("Font.Height", &TFont::Height),
          FontProperty("Font.Charset", &TFont::Charset, kCharsets),
          FontProperty("Font.Color", &TFont::Color, kColors),
          PublishProperty("PixelsPerInch", &TForm::pixelsPerInch_, Positive),
          PublishProperty("TextHeight", &TForm::textHeight_, Positive),
          Ignored<int>("Left"),  // kept for the designer: the system places the window
          Ignored<int>("Top"),
          Ignored<bool>("OldCreateOrder"),  // forms are always created in the same order
      }};
  return table;
}
