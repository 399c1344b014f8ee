"""The end-to-end cases, one table for every target: each case drives the real program on its
target's desktop and checks what arrives on the program's port, its windows and its exit."""

import collections
import functools
import glob
import os
import re
import shlex
import shutil
import signal
import subprocess

from checks import Failure, expect, expect_equal, poll, run, stop
from display_relay import DisplayRelay
from message_box import SEPARATOR, program_has_focus_in
from program import bound_udp_ports
from session import PORT, skip
import key_table

# What a case may need of its target, besides the capabilities of a desktop
# (desktop.CAPABILITIES): the program it runs.
LINUX = ("linux program",)
WINDOWS = ("windows program",)

# The program's app id: the name of its desktop entry, by which the desktops find the entry.
APP_ID, = (os.path.basename(entry)[:-len(".desktop")] for entry in glob.glob(os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging", "linux", "*.desktop")))
MAX_DATAGRAM = 65507
FORM_SIZE = (554, 292)
# The client area at a screen's pixels per inch, as the form's rule gives it: the font's height
# follows the screen (a 14-pixel Tahoma at 120 dpi), then the sizes the height of its "0" (16
# pixels there, against the designed 13).
FORM_SIZES = {72: (384, 202), 96: FORM_SIZE, 108: (597, 314), 120: (682, 359), 144: (852, 449),
              150: (852, 449), 168: (938, 494), 192: (1065, 562)}
# The controls' rectangles in the client area by the same rule: (left, top, width, height).
CONTROL_RECTANGLES = {
    72: ((28, 17, 84, 15), (28, 35, 52, 17)), 96: ((40, 24, 121, 21), (40, 51, 75, 25)),
    108: ((43, 26, 130, 23), (43, 55, 81, 27)), 120: ((49, 30, 149, 26), (49, 63, 92, 31)),
    144: ((62, 37, 186, 32), (62, 78, 115, 38)), 150: ((62, 37, 186, 32), (62, 78, 115, 38)),
    168: ((68, 41, 205, 36), (68, 86, 127, 42)), 192: ((77, 46, 233, 40), (77, 98, 144, 48))}
# Points of the form at 96 dpi: inside Edit1 to the right of a short text, and on Button1.
IN_THE_BOX_AFTER_THE_TEXT = (150, 34)
ON_THE_BUTTON = (77, 63)
# A point of the error box beside its icon, above its text, away from its button.
ON_THE_BOX_S_TEXT = (10, 6)

# A case runs on every target that offers all it needs.
Case = collections.namedtuple("Case", "run needs layout dpi", defaults=((), "us", 96))


def press_button(desktop):
    """From the box: to the button, and press it."""
    desktop.key("Tab", "space")


def expect_sent(session, expected, what):
    expect_equal(session.listener.receive()[0], expected, what)


def sends_what_the_box_holds(edit, expected, session):
    session.started()
    edit(session.desktop)
    press_button(session.desktop)
    expect_sent(session, expected, "datagram")


def typing(text):
    """Types the text over the selected "Edit1"."""
    return lambda desktop: desktop.type(text)


def empty_the_box(desktop):
    desktop.key("ctrl+a", "Delete")


# The box's text and caret for a row of the key table: "one |two", the caret before "two".
BOX_BEFORE, BOX_AFTER = "one ", "two"
# What the box holds after a row's key and an "X" typed, by the row's action; the focus that
# went to the button types nothing.
BOX_TEXTS = {"CaretLeft": "oneX two", "CaretRight": "one tXwo", "SelectLeft": "oneXtwo",
             "SelectRight": "one Xwo", "WordLeft": "Xone two", "WordRight": "one twoX",
             "TypeSpace": "one  Xtwo", "NextControl": "one two", "PreviousControl": "one two"}
LEFT_AS_IT_WAS = "one Xtwo"
# The same for the rows that move the caret, from the whole text selected, as the keyboard's
# arrival leaves it: the caret moves from the end, where it is, and not to an end of the
# selection.
FROM_ALL_SELECTED = {"CaretLeft": "one twXo", "CaretRight": "one twoX"}
# The keys that leave a window menu: the first closes the menu, the second the menu's mode, in
# which Windows keeps the keyboard after a menu opened by a key.
LEAVE_THE_MENU = ("Escape", "Escape")


def button_rows(rows):
    """The rows on the button, each pressed once, with nothing selected."""
    return [(row, False) for row in rows]


def box_rows(rows):
    """The rows in the box, then those that move the caret once more from all selected."""
    return button_rows(rows) + [(row, True) for row in rows if row.action in FROM_ALL_SELECTED]


def button_row_datagrams(row, mark, selected):
    """What a row on the button sends after its mark: a click by the key, then the probe's "X"
    typed and a click. The focus that went to the box, as a keyboard's arrival, selected all,
    and the "X" replaced it."""
    if row.action in ("Click", "Press"):
        return [mark, mark]
    if row.action in ("NextControl", "PreviousControl"):
        return [b"X"]
    return [mark]


def box_row_datagrams(row, mark, selected):
    if selected:
        return [FROM_ALL_SELECTED[row.action].encode()]
    if row.action in ("Click", "Press"):
        return [(BOX_BEFORE + BOX_AFTER).encode(), LEFT_AS_IT_WAS.encode()]
    return [BOX_TEXTS.get(row.action, LEFT_AS_IT_WAS).encode()]


def focus_the_button(session, program, mark, selected):
    """The mark sent from the box by a click on the button, which takes the focus."""
    desktop = session.desktop
    desktop.click(program.window, *IN_THE_BOX_AFTER_THE_TEXT)
    desktop.key("ctrl+a")
    desktop.type(mark.decode())
    desktop.click(program.window, *ON_THE_BUTTON)


def focus_the_box(session, program, mark, selected):
    """The mark sent as for the button, then the box's text, with the caret in it or all of it
    selected."""
    focus_the_button(session, program, mark, False)
    desktop = session.desktop
    desktop.click(program.window, *IN_THE_BOX_AFTER_THE_TEXT)
    desktop.key("ctrl+a")
    desktop.type(BOX_AFTER)
    desktop.key("Home")
    desktop.type(BOX_BEFORE)
    if selected:
        desktop.key("ctrl+a")


def press_row_key(session, program, row):
    """The row's key; where its action is the window's menu and the target's program opens one
    itself, the menu is seen open and then left."""
    desktop = session.desktop
    if row.action != "WindowMenu":
        desktop.key(row.key)
        return
    if not session.PROGRAM_OPENS_THE_WINDOW_MENU:
        desktop.key(row.key, *LEAVE_THE_MENU)
        return
    before = session.open_own_window_menu(program, row.key)
    desktop.key(LEAVE_THE_MENU[0])
    poll(lambda: session.unnamed_windows(program) == before, "the window menu to close")
    desktop.key(*LEAVE_THE_MENU[1:])


def between_marks(got, marks):
    """The datagrams after each mark, in order, up to the next mark."""
    starts = []
    for mark in marks:
        at = starts[-1] + 1 if starts else 0
        starts.append(got.index(mark, at) if mark in got[at:] else len(got))
    return [got[start + 1:end] for start, end in zip(starts, starts[1:])]


def keys_do_what_the_key_table_says(session, place, rows_of, focus, datagrams):
    """Every row of the key table for the place, in one run of the program: for each row a
    mark of its own sent, the row's key pressed at the place, then an "X" typed and a click on
    the button, which show where the focus went and what the box holds. The datagrams are
    compared once all have come, each row's those after its mark. Keys that the desktop takes
    for itself before any program are not pressed: what the program does with them is checked
    where they reach it."""
    program = session.started()
    desktop = session.desktop
    rows = key_table.rows(place)
    pressed = [(row, selected) for row, selected in rows_of(rows)
               if row.key not in desktop.KEYS_OF_ITS_OWN]
    marks = [f"|{index}".encode() for index in range(len(pressed))] + [b"|end"]
    for (row, selected), mark in zip(pressed, marks):
        focus(session, program, mark, selected)
        press_row_key(session, program, row)
        desktop.type("X")
        desktop.click(program.window, *ON_THE_BUTTON)
    focus_the_button(session, program, marks[-1], False)
    got = []
    while not got or got[-1] != marks[-1]:
        got.append(session.listener.receive()[0])
    wrong = []
    for (row, selected), mark, sent in zip(pressed, marks, between_marks(got, marks)):
        expected = datagrams(row, mark, selected)
        if sent != expected:
            wrong.append(f"{row.key} ({row.action}{', all selected' if selected else ''}): "
                         f"expected {expected!r}, got {sent!r}")
    taken = [row.key for row in rows if row.key in desktop.KEYS_OF_ITS_OWN]
    if taken:
        print(f"taken by the desktop first, not pressed: {', '.join(taken)}")
    expect(not wrong, f"{place} keys unlike the key table: " + "; ".join(wrong))


def left_press_in_the_box_keeps_the_caret(session):
    program = session.started()
    desktop = session.desktop
    desktop.type("abc")
    desktop.key("Tab")
    desktop.click(program.window, *IN_THE_BOX_AFTER_THE_TEXT)
    desktop.type("d")
    press_button(desktop)
    expect_sent(session, b"abcd", "datagram after a left press in the box and typing")


def select_bc_of_abcd(desktop):
    desktop.type("abcd")
    desktop.key("Home", "Right", "shift+Right", "shift+Right")


def context_menu_paste_inserts_at_the_caret(session):
    program = session.started()
    desktop = session.desktop
    # "X" onto the clipboard with the box's own Ctrl+C, which works on every target.
    desktop.type("abcdX")
    desktop.key("shift+Left", "ctrl+c", "Delete")
    desktop.click(program.window, *IN_THE_BOX_AFTER_THE_TEXT)
    session.open_context_menu(program, *IN_THE_BOX_AFTER_THE_TEXT)
    session.choose_menu_item("Paste")
    press_button(desktop)
    expect_sent(session, b"abcdX", "datagram after the menu's Paste")


def context_menu_delete_removes_the_selection(session):
    program = session.started()
    select_bc_of_abcd(session.desktop)
    session.open_context_menu(program, *IN_THE_BOX_AFTER_THE_TEXT)
    session.choose_menu_item("Delete")
    press_button(session.desktop)
    expect_sent(session, b"ad", "datagram after the menu's Delete")


def context_menu_copy_copies_the_selection(session):
    program = session.started()
    desktop = session.desktop
    select_bc_of_abcd(desktop)
    session.open_context_menu(program, *IN_THE_BOX_AFTER_THE_TEXT)
    session.choose_menu_item("Copy")
    desktop.key("End", "ctrl+v")
    press_button(desktop)
    expect_sent(session, b"abcdbc", "datagram after the menu's Copy and Ctrl+V at the end")


def pasted_line_breaks_keep_the_first_line(session):
    session.started()
    desktop = session.desktop
    for text in ("first\nsecond", "first\r\nsecond"):
        desktop.paste(text)
        press_button(desktop)
        expect_sent(session, b"first", f"datagram after pasting {text!r}")
        desktop.key("shift+Tab")


def middle_click_pastes_the_first_line_at_the_pointer(session):
    """The primary selection, as X11 and Wayland desktops paste it with the middle button."""
    program = session.started()
    desktop = session.desktop
    desktop.type("abc")
    desktop.set_primary("first\nsecond")
    desktop.click(program.window, *IN_THE_BOX_AFTER_THE_TEXT, button=2)
    press_button(desktop)
    expect_sent(session, b"abcfirst", "datagram after a middle click")


def menu_paste(session, program):
    session.open_context_menu(program, *IN_THE_BOX_AFTER_THE_TEXT)
    session.choose_menu_item("Paste")


# Each way to paste, with the selection it pastes from and the text its owner holds.
PASTE_WAYS = [
    ("Ctrl+V", "clipboard", "ctrlv", lambda session, program: session.desktop.key("ctrl+v")),
    ("Shift+Insert", "clipboard", "shiftinsert",
     lambda session, program: session.desktop.key("shift+Insert")),
    ("the menu's Paste", "clipboard", "menu", menu_paste),
    ("a middle click", "primary", "middle",
     lambda session, program: session.desktop.click(program.window, *IN_THE_BOX_AFTER_THE_TEXT,
                                                    button=2)),
]


def a_paste_from_an_owner_that_answers_once_inserts_its_text(session):
    """Clipboard owners that hand one text to one program (xclip -loops 1, wl-copy
    --paste-once) answer the first request only: each way to paste reads the clipboard once."""
    program = session.started()
    desktop = session.desktop
    shown = "Edit1"
    for way, selection, text, paste in PASTE_WAYS:
        desktop.hold_once(text, selection)
        paste(session, program)
        # The middle click pastes at the pointer, after the text; the others over all of it,
        # which keyboard focus selects.
        shown = shown + text if selection == "primary" else text
        press_button(desktop)
        expect_sent(session, shown.encode(), f"datagram after a paste by {way}")
        desktop.key("shift+Tab")


def an_oversize_text_from_an_owner_that_answers_once_shows_the_error(session):
    program = session.started()
    desktop = session.desktop
    desktop.hold_once("x" * 70000)
    desktop.key("ctrl+v")
    press_button(desktop)
    box = program.message_box("udpline")
    expect_equal(box.contents(), ("udpline", "Package Size Too Big.", ["OK"]), "error box")
    box.press_ok()
    expect_equal(session.listener.pending(), [], "datagrams of the failed command")


# A one-pixel PNG: a clipboard of an image and no text.
PNG = bytes.fromhex("89504e470d0a1a0a0000000d4948445200000001000000010806000000"
                    "1f15c4890000000d49444154789c6360000002000154a24f5d0000000049454e44ae426082")


def a_paste_that_finds_no_text_changes_nothing(session):
    """As in a Windows edit control, the selected text stays."""
    session.started()
    desktop = session.desktop

    def owner_gone():
        stop(desktop.hold_once("gone"))

    for what, hold in (("a clipboard whose owner is gone", owner_gone),
                       ("a clipboard of an image", lambda: desktop.hold_once(PNG, kind="image/png"))):
        hold()
        desktop.key("ctrl+v")
        press_button(desktop)
        expect_sent(session, b"Edit1", f"datagram after a paste from {what}")
        desktop.key("shift+Tab")


def bare_environment(session):
    """The program's environment without a locale: the C locale."""
    return {name: value for name, value in session.program_env().items()
            if name not in ("LANG", "LANGUAGE") and not name.startswith("LC_")}


def a_bare_environment_sends_utf_8(session):
    program = session.start_program(env=bare_environment(session))
    program.main_window()
    session.desktop.type("é")
    press_button(session.desktop)
    expect_sent(session, "é".encode(), "datagram from the C locale")


def copied_text(desktop, pasted):
    """The text that a copy puts on the clipboard, which until then may still hold the text
    pasted before, or nothing."""
    def copied():
        try:
            text = desktop.clipboard_text()
        except subprocess.TimeoutExpired:
            return None  # an owner that has gone, which KWin may still offer for a moment
        return text if text not in ("", pasted) else None
    return poll(copied, "the box's text on the clipboard")


def an_8_bit_locale_shows_the_question_mark_it_sends(session):
    """In ja_JP.EUC-JP, made for the case, "€" is a character that the encoding lacks."""
    locales = os.path.join(session.shared_folder(), "locales")
    os.makedirs(locales)
    run("localedef", "--no-archive", "-i", "ja_JP", "-f", "EUC-JP",
        os.path.join(locales, "ja_JP.EUC-JP"))
    run("chmod", "-R", "a+rX", locales)
    env = dict(bare_environment(session), LANG="ja_JP.EUC-JP", LOCPATH=locales)
    program = session.start_program(env=env)
    program.main_window()
    desktop = session.desktop
    desktop.paste("x€")
    desktop.key("ctrl+a", "ctrl+c")
    expect_equal(copied_text(desktop, "x€"), "x?", "the box's text, copied")
    desktop.key("End")
    press_button(desktop)
    expect_sent(session, b"x?", "datagram from ja_JP.EUC-JP")


def right_press_into_the_unfocused_box_selects_all(session):
    """Only a left press keeps the caret; the menu that a right press opens leaves it all
    selected, so that typing replaces all."""
    program = session.started()
    desktop = session.desktop
    desktop.type("abc")
    desktop.key("Tab")
    session.open_context_menu(program, *IN_THE_BOX_AFTER_THE_TEXT)
    session.choose_menu_item("nothing")
    desktop.type("d")
    press_button(desktop)
    expect_sent(session, b"d", "datagram after a right press in the box and typing")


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


def each_socket_is_shut_down_for_sending_then_closed(session):
    """The start-up socket at the first command, and a new one at the second."""
    program = session.start_tracing_sockets()
    program.main_window()
    desktop = session.desktop
    press_button(desktop)
    desktop.key("space")
    for command in ("first", "second"):
        expect_sent(session, b"Edit1", f"{command} datagram")
    desktop.key("alt+F4")
    expect_equal(program.exit_code(), 0, "exit code")
    expect_equal(session.socket_calls(program),
                 [["sendto", "shutdown for sending", "close"]] * 2, "calls on each UDP socket")


def with_nothing_listening_commands_show_no_box_and_leave_no_socket(session):
    program = session.started()
    session.listener.close()
    desktop = session.desktop
    press_button(desktop)
    desktop.key("space", "space")
    # A command that failed would keep its socket open.
    poll(lambda: not program.udp_sockets(), "the program's sockets to close")
    expect_equal(program.windows_named("udpline"), [], "error boxes")
    expect_equal(desktop.focused_window(), program.window, "the window with the keyboard")


def main_window_can_be_resized_minimized_maximized_closed_and_is_on_the_taskbar(session):
    program = session.started()
    traits = {"resize", "minimize", "maximize", "close", "taskbar"}
    expect_equal(session.window_traits(program.window) & traits, traits,
                 "what the main window offers")


def oversize_text_fails_and_the_next_command_reuses_the_socket(session):
    program = session.started()
    desktop = session.desktop
    start_up_socket = program.udp_sockets()
    desktop.paste("x" * 70000)
    press_button(desktop)

    box = program.message_box("udpline")
    expect_equal(box.contents(), ("udpline", "Package Size Too Big.", ["OK"]), "error box")
    expect(session.box_icon(box) in (None, "error"), f"the box's icon: {session.box_icon(box)}")
    desktop.screenshot(box.window, session.shot("error.png"))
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


def open_error_box(session):
    """The program with its "Package Size Too Big." box open."""
    program = session.started()
    session.desktop.paste("x" * 70000)
    press_button(session.desktop)
    return program, program.message_box("udpline")


def error_box_takes_the_keys_back_after_a_click_on_the_main_window(session):
    """A click on the blocked main window, which the desktop may activate: Enter then still
    closes the box."""
    program, _ = open_error_box(session)
    session.desktop.click(program.window, *ON_THE_BUTTON)
    program.message_box("udpline").press_ok()  # once the box has the keyboard again
    program.wait_for_focus()


def main_window_takes_no_close_while_the_error_box_is_open(session):
    """A click on the main window, then the desktop's close: the program goes on, and once
    its box is gone the main window sends. The box is given the keys by a click of its own,
    whether or not it has kept them (the case before)."""
    program, _ = open_error_box(session)
    desktop = session.desktop
    desktop.click(program.window, *ON_THE_BUTTON)
    desktop.key("alt+F4")
    try:
        code = program.exit_code(timeout=1)
    except Failure:
        code = None  # still running, as it should
    expect(code is None, f"the program exited with {code} while its error box was open")
    # Where the close went to the box, it is closed now. The box may be another window than
    # before the click, where the program shows it anew to bring it back.
    boxes = program.windows_named("udpline")
    if boxes:
        desktop.click(boxes[-1], *ON_THE_BOX_S_TEXT)
        program.message_box("udpline").press_ok()
    program.wait_for_focus()
    desktop.key("shift+Tab")
    desktop.type("after")
    press_button(desktop)
    expect_sent(session, b"after", "datagram after the box")


# The ways by which a user brings a window back, by the names that the desktops list the ones
# they offer by (Desktop.WAYS_BACK): what each is, and how it is taken to the window.
WAYS_BACK = {
    "click": ("a click on it", lambda desktop, window: desktop.click(window, *ON_THE_BUTTON)),
    "activation": ("the taskbar's or the shell's activation",
                   lambda desktop, window: desktop.activate(window)),
    "icon": ("a click on the program's icon", lambda desktop, window: desktop.click_icon(window)),
    "alt+Tab": ("Alt+Tab", lambda desktop, window: desktop.key("alt+Tab")),
}


def minimized_error_box_comes_back_with_the_main_window(session):
    """Where the desktop lets the box be minimized, every way by which the desktop brings the
    main window back brings the box back over it, with the keys: a main window whose box is gone
    takes no input. Each way starts with another program's window in front and the box
    minimized by the desktop's own means (its title bar offers no minimize), so that only the
    way itself activates the main window."""
    program, box = open_error_box(session)
    desktop = session.desktop
    if "minimize" in desktop.window_actions(box.window):
        # Not a window that takes the focus from the box by itself on every desktop.
        other = session.start_program()
        other.window = poll(lambda: other.windows_named(desktop.second_name("Form1")),
                            "the other program's window")[-1]
        for way in desktop.WAYS_BACK:
            what, bring_back = WAYS_BACK[way]
            desktop.activate(other.window)
            other.wait_for_focus()
            desktop.minimize(program.windows_named("udpline")[-1])
            poll(lambda: not program.windows_named("udpline"), "the box to be minimized")
            bring_back(desktop, program.window)
            try:
                box = program.message_box("udpline")
            except Failure as failure:
                raise Failure(f"after {what}: {failure}") from None
        other.close()  # or the desktop might give it the focus that the box leaves
    box.press_ok()
    program.wait_for_focus()


def error_box_s_title_bar_offers_close_only(session):
    """Where the program draws the box's title bar itself, a click where a title bar of the
    toolkit's own has its minimize and maximize buttons leaves the box as it is, with the keys;
    the close button, at its place there, closes the box. Where the desktop draws it, the
    desktop's buttons follow the actions that the box allows (the case before)."""
    desktop = session.desktop
    if not desktop.PROGRAM_DRAWS_TITLE_BARS:
        skip("the desktop draws the windows' title bars")
    program, box = open_error_box(session)
    frame = desktop.frame_size(box.window)
    for button in ("minimize", "maximize"):
        # The box as it is now: the program may have shown it anew, as another window, when the
        # main window's activation before it came late.
        box = program.message_box("udpline")
        took = desktop.watch_states(box.window)
        desktop.click_title_bar_button(box.window, button)
        # The program's answer over the accessibility bus comes once it has handled the click.
        focused = program_has_focus_in(desktop, program.pid, "udpline")
        # Even for a moment, as the box comes back at once from a minimize that activates its
        # owner.
        expect(not took(), f"after a click where the {button} button is, the box took the "
               f"states {sorted(took())}")
        shown = program.windows_named("udpline")
        expect(shown and desktop.frame_size(shown[-1]) == frame,
               f"after a click where the {button} button is, the box is "
               f"{'sized ' + str(desktop.frame_size(shown[-1])) if shown else 'gone'}")
        expect(focused, f"after a click where the {button} button is, the box has lost the keys")
    desktop.click_title_bar_button(program.message_box("udpline").window, "close")
    poll(lambda: not program.windows_named("udpline"), "the box to close")
    program.wait_for_focus()
    desktop.key("shift+Tab")
    desktop.type("after")
    press_button(desktop)
    expect_sent(session, b"after", "datagram after the box")


def error_box_copies_itself_on_ctrl_c_and_ctrl_insert(session):
    """As a Windows message box copies itself, for a bug report: the caption, the text and the
    button between lines of dashes, with LF line ends, which Linux programs take for a line's
    end where they would paste CR LF's CR as a character of its own."""
    if not session.BOX_COPIES:
        skip("Wine's message box copies nothing on Ctrl+C, where Windows's copies itself: "
             "there is no copy here to check")
    copied = "".join(f"{line}\n" for line in (
        SEPARATOR, "udpline", SEPARATOR, "Package Size Too Big.", SEPARATOR, "OK   ", SEPARATOR))
    # A program of its own for each key: a clipboard that the program held already would not
    # tell whether the second key copied, and a desktop may take a while to tell the program of
    # a new owner of it.
    for key in ("ctrl+c", "ctrl+Insert"):
        program, box = open_error_box(session)
        desktop = session.desktop
        desktop.hold_clipboard("before")
        desktop.key(key)
        expect_equal(copied_text(desktop, "before"), copied,
                     f"the clipboard after {key} in the box")
        box.press_ok()  # the box still has the keys
        program.wait_for_focus()
        desktop.key("alt+F4")
        expect_equal(program.exit_code(), 0, "exit code")


def descriptor_limits(session, program, limits=None):
    """The program's (soft, hard) limits of open descriptors, after setting them to limits if
    given. prlimit runs through the desktop's command, so as the program's own user: root may
    lack the capability to change another user's limits, and on Wayland the program is not
    root's."""
    prlimit = ["prlimit", f"--pid={program.pid}"]
    if limits:
        session.desktop.tool(*session.desktop.command(
            [*prlimit, f"--nofile={limits[0]}:{limits[1]}"]))
    shown = session.desktop.tool(*session.desktop.command(
        [*prlimit, "--nofile", "--output=SOFT,HARD", "--noheadings", "--raw"])).stdout
    soft, hard = (int(word) for word in shown.split())
    expect(not limits or (soft, hard) == tuple(limits), f"descriptor limits left at {shown!r}")
    return soft, hard


def no_descriptor_at_a_later_command_shows_the_error_and_goes_on(session):
    if "UBSAN_OPTIONS" in session.program_env():
        # The type checks of UndefinedBehaviorSanitizer read an object through a pipe of their
        # own, and with no descriptor left they take the error for an object of a wrong type
        # and end the program. The in-process tests run this path under the sanitizer, once
        # with descriptors to spare first.
        skip("the sanitizer's own checks need descriptors")
    program = session.started()
    desktop = session.desktop
    press_button(desktop)
    expect_sent(session, b"Edit1", "first datagram")
    # No descriptor left for the next command's socket.
    limits = descriptor_limits(session, program)
    descriptor_limits(session, program, (program.lowest_free_descriptor(), limits[1]))
    desktop.key("space")

    box = program.message_box("udpline")
    caption, text, buttons = box.contents()
    expect_equal((caption, buttons), ("udpline", ["OK"]), "error box")
    expect(text in session.NO_DESCRIPTOR_MESSAGES, f"error box text: {text!r}")
    # Its paints meanwhile got the buffers they needed: a window left without one is taken off
    # the screen on Wayland.
    expect(desktop.visible(program.window), "the main window is gone while its box is open")
    desktop.screenshot(box.window, session.shot("no-descriptor-error.png"))
    box.press_ok()
    program.wait_for_focus()

    descriptor_limits(session, program, limits)
    desktop.key("shift+Tab")
    desktop.type("after")
    press_button(desktop)
    expect_sent(session, b"after", "datagram once descriptors are free")


def startup_error(session, class_name, message, module=None):
    """The start-up error box's text, with the address of the failure left to match."""
    module = module or session.executable_name("udpline")
    return re.compile(
        rf"Exception {class_name} in module {re.escape(module)} "
        rf"at (?P<address>[0-9A-F]{{{session.ADDRESS_DIGITS}}})\.\r\n"
        rf"{re.escape(message)}\r\n")


def startup_failure_shows_the_error_and_exits_1(session, *, start, class_name, message, raisers):
    """The session's method named start starts the program so that it fails before its message
    loop, with an error of this class and message (the session's attribute of that name, where
    it is the target's own), raised in a function whose name starts with one of raisers."""
    program = getattr(session, start)()
    message = getattr(session, message, message)
    box = program.message_box("Application Error")
    caption, text, buttons = box.contents()
    expect_equal((caption, buttons), ("Application Error", ["OK"]), "start-up error box")
    match = startup_error(session, class_name, message).fullmatch(text)
    expect(match, f"start-up error text: {text!r}")
    # Relative to the program's image, so far below anything a 64-bit process maps.
    address = int(match["address"], 16)
    expect(0 < address < 1 << 32, f"address {match['address']} is not one in the module")
    # A program that carries its symbols tells which function that is: the one that raised.
    holder = session.function_at(program.path, address)
    expect(holder is None or holder.startswith(raisers),
           f"address {match['address']} is in {holder}, not where the error is raised")
    expect_equal(program.windows_named("Form1"), [], "main windows")
    session.desktop.screenshot(box.window, session.shot(f"startup-{class_name}-error.png"))
    box.press_ok()
    expect_equal(program.exit_code(), 1, "exit code")


def planted_library_is_not_loaded(session):
    """Copies of the sockets library beside the program and in its current folder are passed
    over for the system's: the program comes up and sends."""
    program = session.start_with_planted_library()
    try:
        program.main_window()
    except Failure as failure:
        raise Failure(f"{failure}; exit code {program.process.poll()}, "
                      f"output: {program.output()!r}") from None
    session.desktop.type("planted")
    press_button(session.desktop)
    expect_sent(session, b"planted", "datagram")


def error_box_caption(session, path, caption, env=None):
    """Starts the program at path, makes it fail a command, and expects the caption, as the
    desktop names the box and as the box itself reads, to the letter."""
    program = session.start_program(path, env=env)
    program.main_window()
    desktop = session.desktop
    desktop.paste("x" * 70000)
    press_button(desktop)
    box = program.message_box(caption)
    expect_equal(box.contents(), (caption, "Package Size Too Big.", ["OK"]), f"error box of {path}")
    desktop.screenshot(box.window, session.shot(f"title-{caption}-error.png"))
    box.press_ok()
    program.wait_for_focus()
    desktop.key("alt+F4")
    expect_equal(program.exit_code(), 0, f"exit code of {path}")


def title_follows_the_program_file_name(session):
    # A name that starts with "." gives the empty title, which no box fills with another name.
    for stem, title in (("MYTOOL", "Mytool"), ("my.tool", "my"), (".udpline", "")):
        error_box_caption(session, session.renamed(session.executable_name(stem)), title)


def double_byte_names_are_read_by_character(session):
    """In code page 932 the byte of the folder separator, 0x5C, is also the second byte of
    some characters: of 表 (95 5C) and ソ (83 5C). The program's name keeps them, in the title
    and in the start-up report."""
    env = session.in_code_page(932)
    for stem in ("表", "ソフト"):
        error_box_caption(session, session.renamed(f"{stem}.exe"), stem, env=env)
    program = session.start_with_refused_socket(session.renamed("表.exe"), env)
    box = program.message_box("Application Error")
    text = box.contents()[1]
    expected = startup_error(session, "EIdSocketError", session.REFUSED_SOCKET_MESSAGE, "表.exe")
    expect(expected.fullmatch(text), f"start-up error text: {text!r}")
    box.press_ok()
    expect_equal(program.exit_code(), 1, "exit code")


def title_follows_the_name_of_a_link(session):
    error_box_caption(session, session.renamed("MYTOOL", link=True), "Mytool")


def scaled_to_the_screen(session):
    """The client area as the form's rule gives it: exactly on a screen that tells its pixels
    per inch (X11, Windows); on an output scaled by a whole number, which can show only sizes
    that number divides, the nearest such size."""
    program = session.started()
    size = session.device_size(program.window)
    session.desktop.screenshot(program.window, session.shot(f"{session.dpi}-dpi.png"))
    rule = FORM_SIZES[session.dpi]
    scale = session.desktop.scale
    expect(size and all(got % scale == 0 and abs(got - wanted) <= scale / 2
                        for got, wanted in zip(size, rule)),
           f"client size at {session.dpi} dpi, scale {scale}: expected {rule}"
           f"{'' if scale == 1 else ' to the nearest multiple of the scale'}, got {size}")
    controls = session.control_rectangles(program.window)
    if controls is not None:
        edit, button = CONTROL_RECTANGLES[session.dpi]
        expect_equal(controls, {"Edit": edit, "Button": button},
                     f"controls' rectangles at {session.dpi} dpi")


# The desktop's own display, unchanged.
ITS_DISPLAY = None
THREAD_NOT_STARTED = "QThread::start: Thread creation error (Resource temporarily unavailable)"
# What the toolkit cannot start with: what the kernel refuses the program, the display's
# variables, and the one line the program then writes.
START_FAILURES = [
    (None, {}, "cannot open display (neither DISPLAY nor WAYLAND_DISPLAY is set)"),
    (None, {"DISPLAY": ":9999"}, "cannot open display (DISPLAY=:9999)"),
    # A platform the toolkit cannot start: its own reason is told, not a display.
    (None, {"QT_QPA_PLATFORM": "bogus"},
     'cannot start the user interface (Could not find the Qt platform plugin "bogus" in "")'),
    # The same with the toolkit's plugin debugging on: many messages come first, and the line
    # gives the last one said before it gave up.
    (None, {"QT_QPA_PLATFORM": "bogus", "QT_DEBUG_PLUGINS": "1"},
     'cannot start the user interface (Could not find the Qt platform plugin "bogus" in "")'),
    # As when the user's processes are at their limit: the toolkit would wait for ever for a
    # thread it could not start.
    ("threads", ITS_DISPLAY, f"cannot start the user interface ({THREAD_NOT_STARTED})"),
]
# Variables by which the toolkit would find a display of its own choice.
DISPLAY_VARIABLES = ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                     "XDG_SESSION_TYPE")


def toolkit_start_failures_exit_1_with_one_line(session):
    program_name = os.path.basename(session.arguments.program)
    own = session.program_env()
    without_display = {name: value for name, value in own.items()
                       if name not in DISPLAY_VARIABLES}
    for denied, display, line in START_FAILURES:
        env = own if display is ITS_DISPLAY else {**without_display, **display}
        wrapper = [session.helper("deny"), denied] if denied else ()
        program = session.start_program(wrapper=wrapper, env=env)
        code = program.exit_code()
        expect_equal((code, program.output()), (1, f"{program_name}: {line}\n"),
                     f"exit code and output with {denied or display or 'no display'}")


# Limits of open descriptors at start-up, from one that leaves the program a single descriptor
# of its own (past standard input, output and error) to ones it starts and works with.
START_UP_DESCRIPTOR_LIMITS = range(4, 25)


def start_up_outcome(session, program):
    """How far a program started with few descriptors came ("exit", the start-up box or the
    main window), and what went wrong, or None: it is to end with exit code 1 and one line
    naming the shortage, show the start-up box of the socket it could not have, or come up
    and send."""

    def exited_or_shown():
        if program.process.poll() is not None:
            return "exit"
        return next((name for name in ("Application Error", "Form1")
                     if program.windows_named(name)), None)

    try:
        reached = poll(exited_or_shown, "an exit or a window")
    except Failure:
        return None, "neither exited nor showed a window"
    expected_code = 1
    if reached == "Application Error":
        box = program.message_box(reached)
        caption, text, buttons = box.contents()
        if (caption, buttons) != (reached, ["OK"]) or not startup_error(
                session, "EIdSocketError", session.NO_DESCRIPTOR_MESSAGES[0]).fullmatch(text):
            return reached, f"start-up box {(caption, text, buttons)!r}"
        box.press_ok()
    elif reached == "Form1":
        program.main_window()
        press_button(session.desktop)
        expect_sent(session, b"Edit1", "datagram")
        session.desktop.key("alt+F4")
        expected_code = 0
    code, output = program.exit_code(), program.output()
    if code < 0:
        return reached, f"killed by {signal.Signals(-code).name}, output {output!r}"
    name = re.escape(os.path.basename(session.arguments.program))
    one_line = re.fullmatch(
        rf"{name}: cannot start the user interface \(Too many open files[^\n]*\)\n", output)
    if code != expected_code or (reached == "exit" and not one_line):
        return reached, f"{reached}, exit code {code}, output {output!r}"
    return reached, None


def start_up_with_few_descriptors_ends_in_one_line_a_box_or_the_window(session):
    """Never a signal or a hang, whatever few descriptors the program may open; and with the
    most of them here it comes up."""
    limits = START_UP_DESCRIPTOR_LIMITS
    if "UBSAN_OPTIONS" in session.program_env():
        # The type checks of UndefinedBehaviorSanitizer make a pipe of their own before the
        # program's code runs, which the lowest limit leaves no room for.
        limits = limits[1:]
    wrong = {}
    for limit in limits:
        program = session.start_program(wrapper=["prlimit", f"--nofile={limit}:{limit}"])
        try:
            reached, outcome = start_up_outcome(session, program)
        except Failure as failure:
            reached, outcome = None, str(failure)
        finally:
            program.close()  # a window left open would take the keyboard from the next
        if outcome:
            wrong[limit] = outcome
    expect(not wrong, "with the descriptor limit at start-up "
           + "; ".join(f"{limit}: {outcome}" for limit, outcome in wrong.items()))
    expect_equal(reached, "Form1", f"how far the program came with {limit} descriptors")


def display_lost_exits_1(session):
    """The display's server ends under the program: the program ends with the failure's exit
    code, not by a signal (a crash)."""
    program = session.started()
    session.desktop.end_display()
    code = program.exit_code()
    expect_equal(code, 1, f"exit code (output {program.output()!r})")


def display_lost_at_a_write_exits_1(session):
    """The program writes to its display after the server has gone: the write fails, and the
    program ends with the lost connection's exit code, not by SIGPIPE. A server that ends under
    an idle program (display_lost_exits_1) is found gone by reading, and the program writes no
    more: no write meets the lost connection there. Here the program's display is a relay that
    stops reading what the program writes but still hands it the server's events: a key then
    makes the program draw, and its write is the first to find the display gone."""
    with DisplayRelay(session.desktop) as relay:
        program = session.start_program(env=dict(session.program_env(), DISPLAY=relay.display))
        program.main_window()
        relay.stop_reading()
        session.desktop.type("x")
        code = program.exit_code()
    if code < 0:
        raise Failure(f"killed by {signal.Signals(-code).name}, output {program.output()!r}")
    expect_equal(code, 1, f"exit code (output {program.output()!r})")


def installed_entry_icon(app_id):
    """The icon that the installed desktop entry of this id names, "" where none is installed."""
    try:
        with open(f"/usr/share/applications/{app_id}.desktop") as entry:
            return next((line.strip()[len("Icon="):] for line in entry
                         if line.startswith("Icon=")), "")
    except FileNotFoundError:
        return ""


def the_window_list_finds_the_entry_and_its_icon_by_the_app_id(session):
    """The desktop finds the program's entry by its window's app id, and there the icon that
    its window list shows: the installed program's own, none of ours for a program whose entry
    is not installed."""
    program = session.started()
    desktop = session.desktop
    expect_equal(desktop.window_app_id(program.window), APP_ID, "app id")
    icon = desktop.window_icon(program.window)
    if icon is not None:
        expect_equal(icon, installed_entry_icon(APP_ID), "icon in the window list")


MANUAL_PAGE = os.path.join(os.path.dirname(__file__), "..", "..", "packaging", "linux",
                           "udpline.1")


def manual_example():
    """The command of the manual page's example, as a user would type it from the page."""
    with open(MANUAL_PAGE) as page:
        example = re.search(r"^\.EX\n(.*?)\n\.EE$", page.read(), re.M | re.S)[1]
    return shlex.split(example.replace("\\-", "-"))


def the_manual_s_example_shows_every_press(session):
    """The listener that the manual page shows, in place of the case's own, shows each
    press's text, one after another."""
    command = manual_example()
    if not shutil.which(command[0]):
        skip(f"the manual's example needs {command[0]}, which is not installed")
    session.listener.close()
    shown = os.path.join(session.work, "example.out")
    with open(shown, "wb") as output:
        example = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=output)
    try:
        poll(lambda: PORT in bound_udp_ports().values(), "the example to listen")
        session.started()
        desktop = session.desktop
        texts = ("hello", "world", "again")
        for text in texts:
            desktop.type(text)
            press_button(desktop)
            desktop.key("shift+Tab")
        expected = "".join(texts).encode()

        def read():
            with open(shown, "rb") as output:
                return output.read()

        try:
            poll(lambda: read() == expected, "the example to show every press")
        except Failure:
            pass
        expect_equal(read(), expected, "what the manual's example showed")
    finally:
        stop(example)


def the_title_bar_s_close_and_the_window_menu_s_exit_0(session):
    """The close button of the window's title bar, and Close in the window's menu (the window
    manager's, or the system menu of a Windows program)."""
    ways = {"the title bar's close button":
                lambda program: session.desktop.click_title_bar_button(program.window, "close"),
            "the window menu's Close": session.close_from_window_menu}
    for way, close in ways.items():
        program = session.started()
        close(program)
        try:
            code = program.exit_code()
        except Failure as failure:
            raise Failure(f"after {way}: {failure}") from None
        expect_equal(code, 0, f"exit code after {way}")


def window_manager_close_exits_0(session):
    program = session.started()
    desktop = session.desktop
    expect_equal(session.device_size(program.window), FORM_SIZE, "client size")
    desktop.screenshot(program.window, session.shot("window.png"))
    desktop.key("alt+F4")
    expect_equal(program.exit_code(), 0, "exit code")


CASES = {
    "sends_the_trimmed_text": Case(functools.partial(sends_what_the_box_holds,
                                                     typing("  hello  "), b"hello")),
    "empty_box_sends_an_empty_datagram": Case(functools.partial(sends_what_the_box_holds,
                                                                empty_the_box, b"")),
    # A French keyboard has "é" on a key of its own.
    "sends_windows_1252": Case(functools.partial(sends_what_the_box_holds, typing("é"),
                                                 b"\xe9"), WINDOWS, layout="fr"),
    "keys_on_the_button_do_what_the_key_table_says": Case(functools.partial(
        keys_do_what_the_key_table_says, place="Button", rows_of=button_rows,
        focus=focus_the_button, datagrams=button_row_datagrams)),
    "keys_in_the_box_do_what_the_key_table_says": Case(functools.partial(
        keys_do_what_the_key_table_says, place="Box", rows_of=box_rows,
        focus=focus_the_box, datagrams=box_row_datagrams)),
    "left_press_in_the_box_keeps_the_caret": Case(left_press_in_the_box_keeps_the_caret),
    "right_press_into_the_unfocused_box_selects_all":
        Case(right_press_into_the_unfocused_box_selects_all),
    "context_menu_paste_inserts_at_the_caret": Case(context_menu_paste_inserts_at_the_caret),
    "context_menu_delete_removes_the_selection": Case(context_menu_delete_removes_the_selection),
    "context_menu_copy_copies_the_selection":
        Case(context_menu_copy_copies_the_selection),
    "pasted_line_breaks_keep_the_first_line": Case(pasted_line_breaks_keep_the_first_line),
    "middle_click_pastes_the_first_line_at_the_pointer":
        Case(middle_click_pastes_the_first_line_at_the_pointer, (*LINUX, "primary selection")),
    # Among the ways to paste is a middle click.
    "a_paste_from_an_owner_that_answers_once_inserts_its_text":
        Case(a_paste_from_an_owner_that_answers_once_inserts_its_text,
             (*LINUX, "clipboard left to its owner", "primary selection")),
    "an_oversize_text_from_an_owner_that_answers_once_shows_the_error":
        Case(an_oversize_text_from_an_owner_that_answers_once_shows_the_error,
             (*LINUX, "clipboard left to its owner")),
    "a_paste_that_finds_no_text_changes_nothing":
        Case(a_paste_that_finds_no_text_changes_nothing, (*LINUX, "clipboard left to its owner")),
    # In the C locale the toolkit on X11 types no character that xdotool has to map to a key
    # of its own: a French keyboard has "é" on a key.
    "a_bare_environment_sends_utf_8": Case(a_bare_environment_sends_utf_8, LINUX, layout="fr"),
    "an_8_bit_locale_shows_the_question_mark_it_sends":
        Case(an_8_bit_locale_shows_the_question_mark_it_sends, LINUX),
    "one_socket_from_start_up_then_one_per_command":
        Case(one_socket_from_start_up_then_one_per_command),
    "each_socket_is_shut_down_for_sending_then_closed":
        Case(each_socket_is_shut_down_for_sending_then_closed),
    "with_nothing_listening_commands_show_no_box_and_leave_no_socket":
        Case(with_nothing_listening_commands_show_no_box_and_leave_no_socket),
    "main_window_can_be_resized_minimized_maximized_closed_and_is_on_the_taskbar":
        Case(main_window_can_be_resized_minimized_maximized_closed_and_is_on_the_taskbar,
             ("minimize",)),
    "oversize_text_fails_and_the_next_command_reuses_the_socket":
        Case(oversize_text_fails_and_the_next_command_reuses_the_socket),
    "error_box_takes_the_keys_back_after_a_click_on_the_main_window":
        Case(error_box_takes_the_keys_back_after_a_click_on_the_main_window),
    "main_window_takes_no_close_while_the_error_box_is_open":
        Case(main_window_takes_no_close_while_the_error_box_is_open),
    "error_box_s_title_bar_offers_close_only": Case(error_box_s_title_bar_offers_close_only, LINUX),
    "minimized_error_box_comes_back_with_the_main_window":
        Case(minimized_error_box_comes_back_with_the_main_window, ("minimize",)),
    "error_box_copies_itself_on_ctrl_c_and_ctrl_insert":
        Case(error_box_copies_itself_on_ctrl_c_and_ctrl_insert),
    "no_descriptor_at_a_later_command_shows_the_error_and_goes_on":
        Case(no_descriptor_at_a_later_command_shows_the_error_and_goes_on),
    "no_socket_at_start_up_shows_the_error_and_exits_1": Case(functools.partial(
        startup_failure_shows_the_error_and_exits_1, start="start_with_refused_socket",
        class_name="EIdSocketError", message="REFUSED_SOCKET_MESSAGE",
        raisers=("EIdSocketError::EIdSocketError(",))),
    # Two of the application object's own start: the window icon stored with the program
    # damaged, and the library search that Windows refuses to change.
    "broken_icon_at_start_up_shows_the_error_and_exits_1": Case(functools.partial(
        startup_failure_shows_the_error_and_exits_1, start="start_with_broken_icon",
        class_name="EReadError", message="icon MAINICON: not the pixels of an image.",
        raisers=("ui::qt::ProgramIcon(",)), LINUX),
    "library_search_refused_at_start_up_shows_the_error_and_exits_1": Case(functools.partial(
        startup_failure_shows_the_error_and_exits_1, start="start_with_library_search_refused",
        class_name="Exception",
        message="Error removing the current folder from the library search.",
        raisers=("ui::sys::StartApplication(",
                 "ui::sys::(anonymous namespace)::LoadLibrariesFromTheSystemOnly(")), WINDOWS),
    "planted_library_is_not_loaded": Case(planted_library_is_not_loaded, WINDOWS),
    "title_follows_the_program_file_name": Case(title_follows_the_program_file_name),
    "double_byte_names_are_read_by_character":
        Case(double_byte_names_are_read_by_character, WINDOWS),
    "title_follows_the_name_of_a_link": Case(title_follows_the_name_of_a_link, LINUX),
    "the_window_list_finds_the_entry_and_its_icon_by_the_app_id":
        Case(the_window_list_finds_the_entry_and_its_icon_by_the_app_id, LINUX),
    # A screen of a whole multiple of 96 dpi is shown by a whole scale too.
    **{f"scaled_at_{dpi}_dpi": Case(scaled_to_the_screen, () if dpi % 96 == 0 else ("any dpi",),
                                    dpi=dpi)
       for dpi in FORM_SIZES},
    "toolkit_start_failures_exit_1_with_one_line":
        Case(toolkit_start_failures_exit_1_with_one_line, LINUX),
    "start_up_with_few_descriptors_ends_in_one_line_a_box_or_the_window":
        Case(start_up_with_few_descriptors_ends_in_one_line_a_box_or_the_window, LINUX),
    "display_lost_exits_1": Case(display_lost_exits_1),
    "display_lost_at_a_write_exits_1": Case(display_lost_at_a_write_exits_1, (*LINUX, "x display")),
    "window_manager_close_exits_0": Case(window_manager_close_exits_0),
    "the_title_bar_s_close_and_the_window_menu_s_exit_0":
        Case(the_title_bar_s_close_and_the_window_menu_s_exit_0,
             ("title bar buttons", "window menu")),
    # The page and its example are the Linux program's, and depend on no desktop.
    "the_manual_s_example_shows_every_press": Case(the_manual_s_example_shows_every_press,
                                                   (*LINUX, "plain")),
}


