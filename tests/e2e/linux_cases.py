"""End-to-end cases for the Linux program, each on a desktop of its own:

    linux_cases.py --program PATH --deny-udp-socket PATH --output FOLDER CASE
"""

import functools
import re
import sys

from cases import press_button, sends_what_the_box_holds, typing, window_manager_close_exits_0
from checks import expect, expect_equal, poll
from message_box import accessible_contents
from session import Session, main

MAX_DATAGRAM = 65507


class LinuxSession(Session):
    def start_program(self, *wrapper):
        env = dict(self.desktop.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        if "ASAN_OPTIONS" in env:
            # The X keyboard library copies names with strndup from buffers without a final
            # NUL, which is right for strndup and which strict string checks take for a fault.
            env["ASAN_OPTIONS"] += ":strict_string_checks=0"
        return self.start([*wrapper, self.arguments.program], accessible_contents, env)

    def started(self):
        program = self.start_program()
        program.main_window()
        return program


def empty_the_box(desktop):
    desktop.key("ctrl+a", "Delete")


def enter_sends_on_the_button_only(session):
    session.started()
    desktop = session.desktop
    desktop.type("box")
    desktop.key("Return", "KP_Enter", "ctrl+a")
    desktop.type("button")
    desktop.key("Tab")
    # Keys arrive in order: had Enter in the box sent, "box" would come first.
    for key in ("Return", "KP_Enter"):
        desktop.key(key)
        expect_equal(session.listener.receive()[0], b"button", f"datagram after {key}")


def one_socket_from_start_up_then_one_per_command(session):
    program = session.started()
    expect_equal(len(program.udp_sockets()), 1, "UDP sockets at start-up")
    ports = []
    for command in ("first", "second"):
        press_button(session.desktop)
        payload, port = session.listener.receive()
        expect_equal(payload, b"Edit1", f"{command} datagram")
        ports.append(port)
        poll(lambda: not program.udp_sockets(), f"the socket to close after the {command} command")
        session.desktop.key("shift+Tab")
    expect(ports[0] != ports[1], f"both commands sent from port {ports[0]}")


def oversize_text_fails_and_the_next_command_reuses_the_socket(session):
    program = session.started()
    desktop = session.desktop
    start_up_socket = program.udp_sockets()
    desktop.paste("x" * 70000)
    press_button(desktop)

    box = program.message_box("udpline")
    expect_equal(box.contents(), ("udpline", "Package Size Too Big.", ["OK"]), "error box")
    desktop.screenshot(box.window, session.shot("udpline-error.png"))
    box.press_ok()
    expect_equal(session.listener.pending(), [], "datagrams of the failed command")
    # The failed send bound the socket to a port, and the socket stayed open.
    after_failure = program.udp_sockets()
    expect_equal(after_failure.keys(), start_up_socket.keys(), "UDP sockets after the failure")
    (failed_port,) = after_failure.values()
    expect(failed_port != 0, "the failed send left the socket unbound")

    program.wait_for_focus()
    desktop.key("shift+Tab")
    desktop.paste("y" * MAX_DATAGRAM)
    press_button(desktop)
    payload, port = session.listener.receive()
    expect_equal(payload, b"y" * MAX_DATAGRAM, "datagram after the failure")
    expect_equal(port, failed_port, "source port: that of the failed command's socket")
    poll(lambda: not program.udp_sockets(), "the socket to close")


STARTUP_ERROR = re.compile(
    r"Exception EIdSocketError in module udpline at (?P<address>[0-9A-F]{16})\.\r\n"
    r"Socket Error # 10013\r\nAccess denied\.\r\n")


def refused_socket_at_start_up_exits_1(session):
    program = session.start_program(session.arguments.deny_udp_socket)
    box = program.message_box("Application Error")
    caption, text, buttons = box.contents()
    expect_equal((caption, buttons), ("Application Error", ["OK"]), "start-up error box")
    match = STARTUP_ERROR.fullmatch(text)
    expect(match, f"start-up error text: {text!r}")
    # Relative to the program's image, so far below anything a 64-bit process maps.
    address = int(match["address"], 16)
    expect(0 < address < 1 << 32, f"address {match['address']} is not one in the module")
    expect_equal(program.windows_named("Form1"), [], "main windows")
    session.desktop.screenshot(box.window, session.shot("udpline-startup-error.png"))
    box.press_ok()
    expect_equal(program.exit_code(), 1, "exit code")


CASES = {
    "sends_the_trimmed_text": functools.partial(sends_what_the_box_holds, typing("  hello  "),
                                                b"hello"),
    "empty_box_sends_an_empty_datagram": functools.partial(sends_what_the_box_holds,
                                                           empty_the_box, b""),
    "enter_sends_on_the_button_only": enter_sends_on_the_button_only,
    "one_socket_from_start_up_then_one_per_command":
        one_socket_from_start_up_then_one_per_command,
    "oversize_text_fails_and_the_next_command_reuses_the_socket":
        oversize_text_fails_and_the_next_command_reuses_the_socket,
    "window_manager_close_exits_0": functools.partial(window_manager_close_exits_0,
                                                      "udpline.png"),
    "refused_socket_at_start_up_exits_1": refused_socket_at_start_up_exits_1,
}


def add_arguments(parser):
    parser.add_argument("--program", required=True)
    parser.add_argument("--deny-udp-socket", required=True)
    parser.add_argument("--desktop", choices=("x11", "wayland"), default="x11")


if __name__ == "__main__":
    sys.exit(main(CASES, add_arguments, LinuxSession))
