#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/Component.h"
#include "core/Exception.h"
#include "ui/Backend.h"

class TControl;

// A window built from the form description stored with the program under its class's name.
// It is sizable, with a system menu and minimise and maximise buttons; the system chooses where
// it first appears. When it is read, it scales itself to the screen (see Loaded).
class TForm : public TComponent {
 public:
  DECLARE_CLASS_NAME(TForm)

  explicit TForm(TComponent* owner);
  ~TForm() override;

  const AnsiString& Caption() const noexcept { return caption_; }
  void SetCaption(AnsiString caption);
  int ClientWidth() const noexcept { return clientWidth_; }
  int ClientHeight() const noexcept { return clientHeight_; }
  void SetClientSize(int width, int height);
  void SetClientWidth(int width) { SetClientSize(width, clientHeight_); }
  void SetClientHeight(int height) { SetClientSize(clientWidth_, height); }
  TColor Color() const noexcept { return color_; }
  void SetColor(TColor color);
  const TFont& Font() const noexcept { return font_; }
  void SetFont(const TFont& font);
  int PixelsPerInch() const noexcept { return pixelsPerInch_; }
  int TextHeight() const noexcept { return textHeight_; }

  void Show() { peer_->Show(); }

  // Ends loading, scales the form to the screen and gives Tab its order.
  void Loaded() override;
  const PropertyTable& Properties() const override;

  // The controls on the form, in the order Tab visits them.
  std::vector<TControl*> TabOrderList() const;

  ui::sys::FormPeer& Peer() const noexcept { return *peer_; }

 protected:
  // Reads the description stored under the class's name; for a derived form's constructor.
  void ReadDescription();

 private:
  void ScaleToScreen();
  // The application's main form, or any form while it has none.
  bool IsMainForm() const noexcept;

  std::unique_ptr<ui::sys::FormPeer> peer_;
  AnsiString caption_;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  TColor color_ = clBtnFace;
  TFont font_;
  int pixelsPerInch_ = 96;
  int textHeight_ = 13;
};
