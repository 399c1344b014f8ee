#include "app/Unit1.h"

#include "core/Published.h"
#include "core/Trim.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {
  ReadDescription();
}

// An error leaves at once, to the application's error display: the socket then stays open, and
// the next press sends through it.
void TForm1::Button1Click(TObject* /*Sender*/) {
  IdUDPClient1->SetHost("localhost");
  IdUDPClient1->SetActive(true);
  const AnsiString text = Edit1->Text();
  const AnsiString trimmed = Trim(text);
  IdUDPClient1->Send(trimmed);
  IdUDPClient1->SetActive(false);
}

const PublishedTable* TForm1::Published() const noexcept {
  static const PublishedTable table{
      {PublishField("Edit1", &TForm1::Edit1), PublishField("Button1", &TForm1::Button1),
       PublishField("IdUDPClient1", &TForm1::IdUDPClient1)},
      {PublishMethod("Button1Click", &TForm1::Button1Click)}};
  return &table;
}
