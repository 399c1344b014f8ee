"""KDE Plasma's compositor, KWin, on Wayland, headless and private to one case: keys and the
pointer through its fake input, the windows as its taskbar sees them (kwin_seat.py), the
screen through its screenshot service on the session bus.

KWin draws the windows' decorations itself, as on a Plasma desktop."""

import json
import os
import re
import shutil

from checks import expect, poll, WAIT
from message_box import program_has_focus_in
from wayland_desktop import WindowListDesktop

HERE = os.path.dirname(os.path.abspath(__file__))
# State flags of a window of the plasma window management protocol.
ACTIVE, MINIMIZED, CLOSEABLE, MINIMIZABLE, MAXIMIZABLE = 1, 2, 256, 512, 1024
SKIP_TASKBAR, RESIZABLE = 4096, 65536
# Evdev key codes of a US keyboard, which is KWin's default layout: the keys, then the
# characters typed with Shift.
KEYS = {
    "Escape": 1, "BackSpace": 14, "Tab": 15, "Return": 28, "space": 57, "KP_Enter": 96,
    "Home": 102, "Up": 103, "Prior": 104, "Left": 105, "Right": 106, "End": 107,
    "Down": 108, "Next": 109, "Insert": 110, "Delete": 111, "Menu": 127,
    **{f"F{number}": 58 + number for number in range(1, 11)}, "F11": 87, "F12": 88,
    **dict(zip("1234567890-=", range(2, 14))), **dict(zip("qwertyuiop[]", range(16, 28))),
    **dict(zip("asdfghjkl;'`", range(30, 42))), "\\": 43,
    **dict(zip("zxcvbnm,./", range(44, 54))), " ": 57, "\n": 28, "\t": 15,
}
SHIFTED = dict(zip('!@#$%^&*()_+{}:"~|<>?', "1234567890-=[];'`\\,./"))
MODIFIERS = {"shift": 42, "ctrl": 29, "control": 29, "alt": 56, "super": 125}
# The characters that the cases type on another layout, by the evdev codes of their keys there;
# that layout's other characters sit elsewhere than on a US keyboard, and are not typed.
LAYOUT_CHARACTERS = {"fr": {"é": 3}}
# Prints the borders of the window UUID: its frame against its surface.
BORDERS_SCRIPT = """\
for (const window of workspace.clientList()) {
    if (window.internalId.toString() === "UUID") {
        const frame = window.frameGeometry, surface = window.bufferGeometry;
        print("MARKER", surface.x - frame.x, surface.y - frame.y,
              frame.x + frame.width - surface.x - surface.width,
              frame.y + frame.height - surface.y - surface.height);
    }
}
"""
BUTTONS = {1: 0x110, 2: 0x112, 3: 0x111}  # BTN_LEFT, BTN_MIDDLE, BTN_RIGHT


def key_codes(name, layout="us"):
    """(modifier codes, key code) of a key named as xdotool or a typed character names it, on
    the keyboard layout."""
    *modifiers, key = name.split("+") if len(name) > 1 else [name]
    codes = [MODIFIERS[modifier.lower()] for modifier in modifiers]
    if len(key) == 1 and layout != "us":
        characters = LAYOUT_CHARACTERS.get(layout, {})
        expect(key in characters, f"no key for {key!r} known on the {layout} layout")
        return codes, characters[key]
    if key == "ISO_Left_Tab":
        return [*codes, MODIFIERS["shift"]], KEYS["Tab"]
    if len(key) == 1 and (key.isupper() or key in SHIFTED):
        return [*codes, MODIFIERS["shift"]], KEYS[SHIFTED.get(key, key.lower())]
    expect(key in KEYS or key.lower() in KEYS, f"no key for {key!r} on this keyboard")
    return codes, KEYS.get(key, KEYS.get(key.lower()))


class KWinDesktop(WindowListDesktop):
    TARGET = "kwin"
    LACKS = {**WindowListDesktop.LACKS,
             "primary selection": "KWin 5.27's data control offers no primary selection (it "
                                  "sends no primary_selection event)"}
    WAYS_BACK = ("click", "activation", "alt+Tab")
    SEAT = os.path.join(HERE, "kwin_seat.py")
    SEAT_MODULES = (os.path.join(HERE, "wayland_seat.py"),)
    PROGRAMS = (*WindowListDesktop.PROGRAMS, "kwin_wayland")

    def __init__(self, folder, layout="us", dpi=96):
        self.borders = {}
        self.scripts = 0
        super().__init__(folder, layout, dpi)

    def _start_compositor(self):
        # The installed compositor carries a file capability that the kernel refuses to a
        # process of a plain user here; a copy of it without one is the same program.
        compositor = os.path.join(self.folder, "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland"), compositor)
        os.chmod(compositor, 0o755)
        name = "wayland-udpline"
        # The session lets the tests' clients use the fake input, the window list and the
        # screenshots, as Plasma lets its own tools.
        env = dict(self.env, KWIN_WAYLAND_NO_PERMISSION_CHECKS="1",
                   KWIN_SCREENSHOT_NO_PERMISSION_CHECKS="1", XKB_DEFAULT_LAYOUT=self.layout)
        env.pop("QT_QPA_PLATFORM")  # KWin is a Qt program that is its own platform
        self.display_server = self.start(
            [compositor, "--virtual", "--width", "1280", "--height", "1024", "--scale",
             f"{self.scale:g}", "--no-lockscreen", "--socket", name], "kwin.log", env=env)

        def started():
            expect(self.display_server.poll() is None, "kwin_wayland ended at start")
            return os.path.exists(os.path.join(self.runtime, name))

        poll(started, "the compositor", timeout=30)
        return name

    def find_window(self, pid, name, timeout=WAIT):
        """The window, once KWin has made it the active one and the program has taken the
        keyboard focus in it: KWin tells a window that it is active in a configure that the
        program applies with its next frame, and a key that comes before then reaches the
        window before its focus does (a first key typed into a selected box is added to the
        text, which is then selected anew)."""
        window = super().find_window(pid, name, timeout)
        poll(lambda: program_has_focus_in(self, pid, name), f"the program's focus in {name!r}")
        return window

    def _windows(self):
        return json.loads(self._seat_command("windows", answer=None))

    def _window(self, window):
        return next((facts for facts in self._windows() if facts["uuid"] == window), None)

    def windows(self, pid, name):
        return [facts["uuid"] for facts in self._windows()
                if facts["pid"] == pid and facts["title"] == name
                and not facts["state"] & MINIMIZED]

    def second_name(self, name):
        """KWin tells a second window of a name apart by a number."""
        return f"{name} <2>"

    def visible(self, window):
        facts = self._window(window)
        return bool(facts and not facts["state"] & MINIMIZED)

    def focused_window(self):
        return next((facts["uuid"] for facts in self._windows() if facts["state"] & ACTIVE),
                    None)

    def window_facts(self, window):
        """What the taskbar knows of the window: title, app_id, pid, state, geometry, icon."""
        return self._window(window)

    def window_actions(self, window):
        """What KWin offers to do with the window, of "minimize", "maximize" and "close", as its
        taskbar learns it."""
        state = self._window(window)["state"]
        flags = {"minimize": MINIMIZABLE, "maximize": MAXIMIZABLE, "close": CLOSEABLE}
        return {action for action, flag in flags.items() if state & flag}

    def window_traits(self, window):
        state = self._window(window)["state"]
        traits = self.window_actions(window)
        traits |= {"resize"} if state & RESIZABLE else set()
        traits |= set() if state & SKIP_TASKBAR else {"taskbar"}
        return traits

    def minimize(self, window):
        self._seat_command(f"state {window} {MINIMIZED} {MINIMIZED}")

    def activate(self, window):
        """Activates the window as the taskbar does."""
        self._seat_command(f"state {window} {ACTIVE} {ACTIVE}")

    def _client_area(self, window):
        """(x, y, width, height) of the client area in the layout: the frame that the taskbar
        sees, less the decoration's borders, which KWin's scripts tell."""
        facts = self._window(window)
        expect(facts and facts["geometry"], f"no window {window}")
        left, top, width, height = facts["geometry"]
        if window not in self.borders:
            self.borders[window] = self._borders(window)
        inset_left, inset_top, inset_right, inset_bottom = self.borders[window]
        return (left + inset_left, top + inset_top, width - inset_left - inset_right,
                height - inset_top - inset_bottom)

    def _borders(self, window):
        """(left, top, right, bottom) widths of the decoration around the window's surface, as a
        KWin script prints them to the compositor's log."""
        self.scripts += 1
        marker = f"udpline-borders-{self.scripts}"
        script = os.path.join(self.folder, f"{marker}.js")
        with open(script, "w") as out:
            out.write(BORDERS_SCRIPT.replace("MARKER", marker).replace("UUID", window))
        os.chmod(script, 0o644)
        scripting = ("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting")
        self.client_call(*scripting, "loadScript", "ss", script, marker)
        self.client_call(*scripting, "start")

        def printed():
            with open(os.path.join(self.folder, "kwin.log"), errors="replace") as log:
                found = re.search(rf"{marker} (-?[\d.]+) (-?[\d.]+) (-?[\d.]+) (-?[\d.]+)",
                                  log.read())
            return found and tuple(float(value) for value in found.groups())

        borders = poll(printed, "KWin's script to tell the window's borders")
        self.client_call(*scripting, "unloadScript", "s", marker)
        return borders

    def client_size(self, window):
        _, _, width, height = self._client_area(window)
        return (round(width * self.scale), round(height * self.scale))

    def _keys(self, sequences):
        self._seat_command("keys " + " ".join(sequences))

    def key(self, *keys):
        words = []
        for key in keys:
            modifiers, code = key_codes(key, self.layout)
            words += [f"+{modifier}" for modifier in modifiers]
            words += [f"+{code}", f"-{code}"]
            words += [f"-{modifier}" for modifier in reversed(modifiers)]
        self._keys(words)

    def type(self, text):
        self.key(*text)

    def click(self, window, x, y, button=1):
        left, top, _, _ = self._client_area(window)
        self._seat_command(f"move {left + x / self.scale:g} {top + y / self.scale:g}")
        code = BUTTONS[button]
        self._seat_command(f"button {code} 1")
        self._seat_command(f"button {code} 0")

    def _title_bar(self, window):
        """(left, top, width, height) of the title bar that KWin's decoration draws above the
        window, in the layout."""
        left, top, width, _ = self._client_area(window)
        inset_left, inset_top, inset_right, _ = self.borders[window]
        return left - inset_left, top - inset_top, width + inset_left + inset_right, inset_top

    def _click_at(self, x, y, button=1):
        self._seat_command(f"move {x:g} {y:g}")
        code = BUTTONS[button]
        self._seat_command(f"button {code} 1")
        self._seat_command(f"button {code} 0")

    def click_title_bar_button(self, window, button):
        """A click on the decoration's close button, at the right end of its title bar and as
        wide as the bar is high."""
        expect(button == "close", f"no {button} button known on this title bar")
        left, top, width, height = self._title_bar(window)
        self._click_at(left + width - height / 2, top + height / 2)

    def choose_from_window_menu(self, window, item):
        """Close, the last item of the menu that a right click on the title bar opens."""
        expect(item == "close", f"no {item} known in the window menu")
        left, top, width, height = self._title_bar(window)
        # The menu is no window of the list; it is seen on the screen, below the click.
        patch = (self._client_area(window)[2] * self.scale / 2 + 10, 20, 60, 40)
        before = self.pixels(window, *patch)
        self._click_at(left + width / 2, top + height / 2, button=3)
        poll(lambda: self.pixels(window, *patch) != before, "the window menu")
        self.key("Up", "Return")

    def screenshot(self, window, path):
        self._shot(*self._client_area(window), path)

    def _shot(self, left, top, width, height, path):
        written = self.client_call("org.kde.KWin", "/Screenshot", "org.kde.kwin.Screenshot",
                                   "screenshotArea", "iiii", *(str(round(value)) for value in (
                                       left, top, width, height)))[0]
        shutil.move(written, path)

    def pixels(self, window, x, y, width, height):
        left, top, _, _ = self._client_area(window)
        path = os.path.join(self.folder, "pixels.png")
        self._shot(left + x / self.scale, top + y / self.scale, width / self.scale,
                   height / self.scale, path)
        with open(path, "rb") as shot:
            return shot.read()

    def client_call(self, *call):
        """A method call on the session bus, as the desktop's user; its answer's values."""
        result = self.client("busctl", f"--address={self.env['DBUS_SESSION_BUS_ADDRESS']}",
                             "--json=short", "call", *call)
        return json.loads(result.stdout)["data"] if result.stdout else []
