#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/Unit1.h"
#include "ui/Backend.h"
#include "ui/qt/QtPeers.h"

// The main window at the pixels per inch this run's screen has (ctest runs it at several),
// in device pixels. The rows are what the Windows build shows at the same setting, for the
// font the form gets here (the height of its text at 11 pixels is 13, as designed).
//
// A screen that tells its pixels per inch, as an X11 desktop does, gets every rectangle exactly
// as its row has it. A screen scaled by a factor, as a Wayland output is, can show only whole
// logical pixels, each that factor wide: there a rectangle is the nearest it can show.
namespace {

struct Scaled {
  int pixelsPerInch = 0;
  int fontPixels = 0;
  int textHeight = 0;
  QSize client;
  QRect edit;
  QRect button;
  // The error box's icon and the least width of its button, which the toolkit has for a screen
  // of 96 dpi (32 and 80 pixels) and draws larger on a screen of more, never smaller.
  int boxIcon = 0;
  int boxButtonAtLeast = 0;
};

constexpr Scaled kRows[] = {
    {72, 8, 9, {384, 202}, {28, 17, 84, 15}, {28, 35, 52, 17}, 32, 80},
    {96, 11, 13, {554, 292}, {40, 24, 121, 21}, {40, 51, 75, 25}, 32, 80},
    {108, 12, 14, {597, 314}, {43, 26, 130, 23}, {43, 55, 81, 27}, 36, 90},
    {120, 14, 16, {682, 359}, {49, 30, 149, 26}, {49, 63, 92, 31}, 40, 100},
    {144, 17, 20, {852, 449}, {62, 37, 186, 32}, {62, 78, 115, 38}, 48, 120},
    {150, 17, 20, {852, 449}, {62, 37, 186, 32}, {62, 78, 115, 38}, 50, 125},
    {168, 19, 22, {938, 494}, {68, 41, 205, 36}, {68, 86, 127, 42}, 56, 140},
    {192, 22, 25, {1065, 562}, {77, 46, 233, 40}, {77, 98, 144, 48}, 64, 160},
};

const Scaled& RowForThisScreen() {
  const int pixelsPerInch = ui::sys::ScreenPixelsPerInch();
  const auto* row = std::find_if(std::begin(kRows), std::end(kRows),
                                 [&](const Scaled& r) { return r.pixelsPerInch == pixelsPerInch; });
  if (row == std::end(kRows))
    throw std::runtime_error("no row for " + std::to_string(pixelsPerInch) + " dpi");
  return *row;
}

// What a widget covers on the screen, in device pixels.
QRectF DevicePixels(const QWidget& widget) {
  const double ratio = widget.devicePixelRatioF();
  const QRect logical = widget.geometry();
  return {logical.x() * ratio, logical.y() * ratio, logical.width() * ratio,
          logical.height() * ratio};
}

// The factor the environment scales the screen by, 1 for a screen that tells its pixels per inch.
double ScaleFactorAsked() {
  const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
  return factor.isEmpty() ? 1.0 : factor.toDouble();
}

// The nearest length that a whole number of logical pixels gives: at a factor of 1 the length
// itself; a length halfway between two goes up, as the form's peers round it.
double NearestShown(int length) {
  const double factor = ScaleFactorAsked();
  return static_cast<double>(std::lround(length / factor)) * factor;
}

void ExpectNearestShown(const QRectF& actual, const QRect& expected, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_DOUBLE_EQ(actual.x(), NearestShown(expected.x()));
  EXPECT_DOUBLE_EQ(actual.y(), NearestShown(expected.y()));
  EXPECT_DOUBLE_EQ(actual.width(), NearestShown(expected.width()));
  EXPECT_DOUBLE_EQ(actual.height(), NearestShown(expected.height()));
}

QRect ToQRect(const TRect& r) {
  return {r.Left, r.Top, r.Width, r.Height};
}

// The size the glyphs are drawn at, in device pixels.
double DeviceFontPixels(const QWidget& widget) {
  const QFont& font = widget.font();
  const double logical =
      font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * widget.logicalDpiY() / 72.0;
  return logical * widget.devicePixelRatioF();
}

TEST(DeviceScaling, TheFormFollowsItsRuleInDevicePixels) {
  const Scaled& row = RowForThisScreen();
  const auto form = std::make_unique<TForm1>(nullptr);
  form->Show();
  QWidget* window = ui::sys::WindowOf(&form->Peer());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

  EXPECT_EQ(form->Font().Height, -row.fontPixels);
  EXPECT_EQ(form->TextHeight(), row.textHeight);
  EXPECT_EQ(QSize(form->ClientWidth(), form->ClientHeight()), row.client);
  EXPECT_EQ(ToQRect(form->Edit1->BoundsRect()), row.edit);
  EXPECT_EQ(ToQRect(form->Button1->BoundsRect()), row.button);

  const QRectF client = DevicePixels(*window);
  ExpectNearestShown({0, 0, client.width(), client.height()}, {{0, 0}, row.client}, "window");
  ExpectNearestShown(DevicePixels(*window->findChild<QLineEdit*>("Edit1")), row.edit, "Edit1");
  const auto* button = window->findChild<QPushButton*>("Button1");
  ExpectNearestShown(DevicePixels(*button), row.button, "Button1");
  EXPECT_NEAR(DeviceFontPixels(*button), row.fontPixels, 0.01);
}

// What the error box shows, in device pixels: the side of its icon and the width of its button.
struct BoxPixels {
  double icon = 0;
  double button = 0;
};

BoxPixels ShowAnErrorBox(ui::sys::FormPeer& owner) {
  BoxPixels shown;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible())
      return;
    const double ratio = box->devicePixelRatioF();
    for (const QLabel* label : box->findChildren<QLabel*>()) {
      if (!label->pixmap().isNull())
        shown.icon = label->pixmap().deviceIndependentSize().height() * ratio;
    }
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    shown.button = ok->width() * ratio;
    ok->click();
  });
  watch.start(5);
  ui::sys::ShowErrorBox("Scaled", "An error.", &owner);
  return shown;
}

TEST(DeviceScaling, TheErrorBoxsIconAndButtonFollowTheScreen) {
  const Scaled& row = RowForThisScreen();
  const auto form = std::make_unique<TForm1>(nullptr);
  form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(ui::sys::WindowOf(&form->Peer())));

  const BoxPixels shown = ShowAnErrorBox(form->Peer());
  EXPECT_NEAR(shown.icon, row.boxIcon, 0.5);
  EXPECT_GE(shown.button, row.boxButtonAtLeast - 0.5);
}

// Runs only where the user has turned Qt's own scaling on, at 192 dpi (see CMakeLists). The
// program turns that scaling off only when the user has not chosen: here the user's choice holds,
// and each logical pixel is two device pixels wide.
TEST(UserScaling, TheUsersOwnChoiceOfQtsScalingHolds) {
  EXPECT_EQ(qgetenv("QT_ENABLE_HIGHDPI_SCALING").toStdString(), "1");
  const auto form = std::make_unique<TForm1>(nullptr);
  form->Show();
  QWidget* window = ui::sys::WindowOf(&form->Peer());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  EXPECT_EQ(window->devicePixelRatioF(), 2.0);
}

}  // namespace
