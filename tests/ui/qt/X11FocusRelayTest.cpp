// The error box's focus relay on an X server of its own, with no window manager: the test moves
// the keyboard itself, or sends the owner the focus-in that a window manager would.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "ui/qt/X11FocusRelay.h"

namespace {

constexpr int kSkipped = 77;  // the test's SKIP_RETURN_CODE
constexpr std::chrono::milliseconds kStep(10);
constexpr std::chrono::milliseconds kServerStart(10000);  // at most, for Xvfb to take clients
constexpr std::chrono::milliseconds kAwait(5000);  // at most, for what the toolkit does at once

// Xvfb on a display that no other server holds, stopped with the test.
class PrivateXServer {
 public:
  // Empty once started; else why it could not be.
  std::string Start() {
    for (int number = 700 + getpid() % 200, tries = 0; tries < 20; ++number, ++tries) {
      if (access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0)
        continue;
      display_ = ":" + std::to_string(number);
      if ((pid_ = fork()) == 0) {
        // Ended with the test, however it ends, and off the test's output, which its runner
        // would otherwise wait for as long as the server holds it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int null = open("/dev/null", O_RDWR);
        for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
          dup2(null, stream);
        // No reset when its last client goes: the probe below is that client at first, and a
        // server that resets then may refuse the toolkit's connection a moment later.
        execlp("Xvfb", "Xvfb", display_.c_str(), "-noreset", "-nolisten", "tcp", "-screen", "0",
               "640x480x24", static_cast<char*>(nullptr));
        _exit(127);
      }
      if (std::string why = AwaitConnection(); why != "taken")
        return why;
    }
    return "no free X display";
  }
  const std::string& Display() const { return display_; }
  ~PrivateXServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  std::string AwaitConnection() {
    for (std::chrono::milliseconds waited{}; waited < kServerStart; waited += kStep) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "Xvfb is not installed" : "taken";
      }
      xcb_connection_t* probe = xcb_connect(display_.c_str(), nullptr);
      const bool connected = xcb_connection_has_error(probe) == 0;
      xcb_disconnect(probe);
      if (connected)
        return "";
      std::this_thread::sleep_for(kStep);
    }
    return "Xvfb did not start";
  }

  std::string display_;
  pid_t pid_ = -1;
};

xcb_connection_t* ToolkitConnection() {
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_window_t Window(const QWidget& widget) {
  return static_cast<xcb_window_t>(widget.winId());
}

// Notes the client message that marks where the events sent before it have been handled.
class MarkerSeen : public QAbstractNativeEventFilter {
 public:
  MarkerSeen() { QCoreApplication::instance()->installNativeEventFilter(this); }
  ~MarkerSeen() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
  bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override {
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    seen = seen || (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE;
    return false;
  }
  bool seen = false;
};

struct FocusIn {
  const char* name;
  bool sent;  // by another client, or the server's own for the test's focus change
  uint8_t detail;
  bool relayed;
};

class X11FocusRelayTest : public testing::TestWithParam<FocusIn> {
 protected:
  void SetUp() override {
    for (QWidget* window : {&owner_, &box_}) {
      window->resize(120, 80);
      window->show();
    }
    ASSERT_TRUE(Await([&] { return Viewable(owner_) && Viewable(box_); }));
    connection_ = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection_), 0);
    relay_.emplace(box_, owner_);
    // The keyboard nowhere, which tells no window of ours of a focus-in.
    xcb_set_input_focus(ToolkitConnection(), XCB_INPUT_FOCUS_NONE, XCB_NONE, XCB_CURRENT_TIME);
    ASSERT_EQ(Focus(), XCB_NONE);
  }
  void TearDown() override {
    relay_.reset();
    if (connection_ != nullptr)
      xcb_disconnect(connection_);
  }

  // The window with the keyboard, once the toolkit's requests so far are done.
  static xcb_window_t Focus() {
    xcb_connection_t* connection = ToolkitConnection();
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    const xcb_window_t focus = reply != nullptr ? reply->focus : XCB_NONE;
    std::free(reply);
    return focus;
  }
  static bool Viewable(const QWidget& window) {
    xcb_connection_t* connection = ToolkitConnection();
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, Window(window)), nullptr);
    const bool viewable = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
  }
  template <typename Condition>
  static bool Await(Condition condition) {
    for (std::chrono::milliseconds waited{}; waited < kAwait; waited += kStep) {
      QCoreApplication::processEvents();
      if (condition())
        return true;
      std::this_thread::sleep_for(kStep);
    }
    return false;
  }

  void Send(const FocusIn& focusIn) {
    if (!focusIn.sent) {  // the server's own, as for a window manager's change
      xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, Window(owner_), XCB_CURRENT_TIME);
    } else {
      std::array<char, 32> buffer{};
      auto& event = *reinterpret_cast<xcb_focus_in_event_t*>(buffer.data());
      event.response_type = XCB_FOCUS_IN;
      event.detail = focusIn.detail;
      event.event = Window(owner_);
      event.mode = XCB_NOTIFY_MODE_NORMAL;
      xcb_send_event(connection_, 0, Window(owner_), XCB_EVENT_MASK_FOCUS_CHANGE, buffer.data());
    }
    xcb_flush(connection_);
  }
  // Sends the owner a client message, which reaches the toolkit after all sent before it.
  void SendMarker() {
    std::array<char, 32> buffer{};
    auto& event = *reinterpret_cast<xcb_client_message_event_t*>(buffer.data());
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = Window(owner_);
    event.type = XCB_ATOM_WM_NAME;  // any atom: the toolkit passes over an unknown message
    xcb_send_event(connection_, 0, Window(owner_), XCB_EVENT_MASK_NO_EVENT, buffer.data());
    xcb_flush(connection_);
  }

  QWidget owner_;
  QWidget box_;
  xcb_connection_t* connection_ = nullptr;
  std::optional<ui::qt::X11FocusRelay> relay_;
};

TEST_P(X11FocusRelayTest, MovesTheKeyboardToTheBoxOnlyForTheWindowManagersFocusIn) {
  const FocusIn& focusIn = GetParam();
  const MarkerSeen marker;
  Send(focusIn);
  SendMarker();
  ASSERT_TRUE(Await([&] { return marker.seen; }));
  if (focusIn.relayed)
    EXPECT_TRUE(Await([&] { return Focus() == Window(box_); }));
  else
    EXPECT_NE(Focus(), Window(box_));
}

INSTANTIATE_TEST_SUITE_P(
    FocusIns, X11FocusRelayTest,
    testing::Values(
        FocusIn{"ByTheServer", false, XCB_NOTIFY_DETAIL_NONLINEAR, true},
        // A client's, by SendEvent: the server sets its sent flag.
        FocusIn{"SentByAClient", true, XCB_NOTIFY_DETAIL_NONLINEAR, true},
        // The focus moved back from a window inside the owner, or the pointer's passing.
        FocusIn{"SentInferior", true, XCB_NOTIFY_DETAIL_INFERIOR, false},
        FocusIn{"SentPointer", true, XCB_NOTIFY_DETAIL_POINTER, false}),
    [](const testing::TestParamInfo<FocusIn>& info) { return std::string(info.param.name); });

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  PrivateXServer server;
  if (const std::string why = server.Start(); !why.empty()) {
    std::printf("SKIP: %s\n", why.c_str());
    return kSkipped;
  }
  setenv("DISPLAY", server.Display().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  // No session bus: the desktop's services have no part here.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
