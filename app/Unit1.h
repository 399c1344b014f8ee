#pragma once

#include "net/IdUDPClient.h"
#include "ui/Controls.h"
#include "ui/Forms.h"

// The main window: a text box whose text the button sends.
class TForm1 : public TForm {
 public:
  DECLARE_CLASS_NAME(TForm1)

  explicit TForm1(TComponent* Owner);

  TEdit* Edit1 = nullptr;
  TButton* Button1 = nullptr;
  TIdUDPClient* IdUDPClient1 = nullptr;

  // Sends the box's text, trimmed, as one datagram to port 6001 of this machine.
  void Button1Click(TObject* Sender);

  const PublishedTable* Published() const noexcept override;
};

extern TForm1* Form1;
