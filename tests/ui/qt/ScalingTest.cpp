#include <gtest/gtest.h>

#include <QLineEdit>

#include "core/Published.h"
#include "ui/Controls.h"
#include "ui/Forms.h"
#include "ui/qt/QtPeers.h"

namespace {

class TScaledForm : public TForm {
 public:
  DECLARE_CLASS_NAME(TScaledForm)
  explicit TScaledForm(TComponent* owner) : TForm(owner) { ReadDescription(); }
  TEdit* Edit1 = nullptr;
  const PublishedTable* Published() const noexcept override {
    static const PublishedTable table{{PublishField("Edit1", &TScaledForm::Edit1)}, {}};
    return &table;
  }
};

TEST(Scaling, SizesFollowTheHeightTheFontReallyHas) {
  const TScaledForm form(nullptr);
  const int measured = ui::sys::TextHeight(form.Font());
  ASSERT_NE(measured, 26) << "the test needs a font whose lines are not 26 pixels high";
  auto scaled = [&](int value) { return MulDiv(value, measured, 26); };
  EXPECT_EQ(form.TextHeight(), measured);
  EXPECT_EQ(form.ClientWidth(), scaled(400));
  EXPECT_EQ(form.ClientHeight(), scaled(201));
  EXPECT_EQ(form.Edit1->BoundsRect(), (TRect{scaled(40), scaled(25), scaled(121), scaled(21)}));
  const QWidget* edit = ui::sys::WindowOf(&form.Peer())->findChild<QLineEdit*>("Edit1");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->geometry(), QRect(scaled(40), scaled(25), scaled(121), scaled(21)));
}

}  // namespace
