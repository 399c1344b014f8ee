"""A Wayland desktop private to one case: a headless sway with a seat of the tests' own
(wayland_seat.py): a virtual pointer and a virtual keyboard."""

import json
import os
import re
import subprocess

from checks import expect, poll, WAIT
from wayland_desktop import WaylandDesktop

SEAT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "wayland_seat.py")

# The modifiers as xdotool names them, as masks of the seat's keymap.
MODIFIERS = {"shift": 1, "ctrl": 4, "control": 4, "alt": 8, "super": 64}
TYPED_KEYS = {"\n": "Return", "\t": "Tab"}


def modifier_mask(names):
    return sum(MODIFIERS[name.lower()] for name in names)


class SwayDesktop(WaylandDesktop):
    """layout: sway's keyboard layout; the seat's keyboard has a key for each character it
    types, so any text can be typed whatever the layout."""

    TARGET = "wayland"
    LACKS = {**WaylandDesktop.LACKS,
             "minimize": "sway has no minimized state for a window, and no taskbar",
             "title bar buttons": "sway's title bars have no buttons",
             "window menu": "sway has no window menu"}
    SEAT = SEAT
    PROGRAMS = (*WaylandDesktop.PROGRAMS, "sway", "swaymsg", "grim")

    def __init__(self, folder, layout="us", dpi=96):
        self.ipc_socket = None
        super().__init__(folder, layout, dpi)

    def _wait_until_ready(self):
        # Until the compositor runs its key bindings, as openbox needs a moment on X.
        self.wait_for_key_bindings("super+F12", os.path.join(self.runtime, "keys-live"),
                                   "the compositor's key bindings")

    def _start_compositor(self):
        """Starts sway on a headless output and returns its display's name."""
        ready = os.path.join(self.runtime, "ready")
        config = os.path.join(self.folder, "sway.config")
        with open(config, "w") as out:
            out.write(f"""\
xwayland disable
output * resolution 1280x1024 scale {self.scale:g}
input type:keyboard xkb_layout {self.layout}
# Windows keep the size their program gives them, and clients draw all of their window, as on
# a desktop that stacks windows; the focus goes to new windows and stays where the keys put it.
for_window [title=".*"] floating enable
default_border none
default_floating_border none
focus_follows_mouse no
mouse_warping none
bindsym Mod1+F4 kill
bindsym Mod4+F12 exec touch {self.runtime}/keys-live
exec sh -c 'echo "$WAYLAND_DISPLAY" > {ready}.new && mv {ready}.new {ready}'
""")
        os.chmod(config, 0o644)
        # The IPC socket's place is chosen here, as sway's own name for it carries its pid.
        self.ipc_socket = os.path.join(self.runtime, "sway-ipc.sock")
        env = dict(self.env, WLR_BACKENDS="headless", WLR_RENDERER="pixman",
                   WLR_LIBINPUT_NO_DEVICES="1", SWAYSOCK=self.ipc_socket)
        compositor = self.start(["sway", "--config", config], "sway.log", env=env)

        def started():
            expect(compositor.poll() is None, "sway ended at start")
            return os.path.exists(ready)

        poll(started, "the compositor")
        self.display_server = compositor
        with open(ready) as name:
            return name.read().strip()

    def swaymsg(self, *arguments):
        return self.tool("swaymsg", "--socket", self.ipc_socket, *arguments).stdout

    def _views(self):
        """The compositor's windows of programs, as nodes of its tree."""
        nodes = [json.loads(self.swaymsg("--raw", "--type", "get_tree"))]
        while nodes:
            node = nodes.pop()
            if node.get("pid") is not None:
                yield node
            nodes.extend(node.get("nodes", []) + node.get("floating_nodes", []))

    def _view(self, window):
        return next((node for node in self._views() if node["id"] == window), None)

    def windows(self, pid, name):
        """Ids of the visible windows of a process with this exact name."""
        return sorted(node["id"] for node in self._views()
                      if node["pid"] == pid and node["name"] == name and node.get("visible"))

    def find_window(self, pid, name, timeout=WAIT):
        """The window, once it has the keyboard and is on the screen.

        The compositor lists a new window, and gives it the keyboard, as soon as the program
        maps it, but draws it and sends it the pointer's events only once the program has
        answered its first configure; a click before that falls on the empty desktop. What the
        window's rectangle shows tells which: the desktop there is one flat colour, a window
        is not."""
        window = super().find_window(pid, name, timeout)
        poll(lambda: len(set(self._rgb(*self._client_area(window)))) > 1,
             f"window {name!r} to be drawn", timeout)
        return window

    def visible(self, window):
        node = self._view(window)
        return bool(node and node.get("visible"))

    def focused_window(self):
        return next((node["id"] for node in self._views() if node.get("focused")), None)

    def window_app_id(self, window):
        node = self._view(window)
        return node.get("app_id") if node else None

    def window_name(self, window):
        node = self._view(window)
        return node["name"] if node else None

    def _client_area(self, window):
        """(x, y, width, height) of the window's client area in the compositor's layout."""
        node = self._view(window)
        expect(node, f"no window {window}")
        outer, inner = node["rect"], node["window_rect"]
        return (outer["x"] + inner["x"], outer["y"] + inner["y"], inner["width"],
                inner["height"])

    def client_size(self, window):
        """The size the program gave its window (the compositor's geometry of its surface),
        in the output's pixels: its layout size times the output's scale."""
        node = self._view(window)
        if not node:
            return None
        geometry = node["geometry"]
        return (round(geometry["width"] * self.scale), round(geometry["height"] * self.scale))

    def key(self, *keys):
        """Presses keys named as xdotool names them: "Return", "shift+Tab", "ctrl+v"."""
        words = []
        for key in keys:
            *modifiers, name = key.split("+")
            keysym = f"U{ord(name):04X}" if len(name) == 1 else name  # as type() names it
            words.append(f"{modifier_mask(modifiers)}:{keysym}")
        self._seat_command("keys " + " ".join(words))

    def type(self, text):
        keysyms = [TYPED_KEYS.get(character, f"U{ord(character):04X}") for character in text]
        self._seat_command("keys " + " ".join(f"0:{keysym}" for keysym in keysyms))

    def click(self, window, x, y, button=1):
        """A press and release of a mouse button (1 left, 2 middle, 3 right) at a point of the
        window's client area, in its pixels."""
        left, top, _, _ = self._client_area(window)
        self.swaymsg("seat", "-", "cursor", "set", f"{left + x / self.scale:g}",
                     f"{top + y / self.scale:g}")
        self.swaymsg("seat", "-", "cursor", "press", f"button{button}")
        self.swaymsg("seat", "-", "cursor", "release", f"button{button}")

    def _grab(self, left, top, width, height, *options):
        """The output's pixels in a rectangle of the compositor's layout, as grim writes
        them."""
        grim = ["grim", *options, "-g", f"{left:g},{top:g} {width:g}x{height:g}", "-"]
        return subprocess.run(self.command(grim), check=True, capture_output=True,
                              env=self.env, timeout=WAIT).stdout

    def _rgb(self, left, top, width, height):
        """The rectangle's pixels, as (red, green, blue) byte triples."""
        ppm = self._grab(left, top, width, height, "-t", "ppm")
        # A binary ppm: "P6", the width, the height and the maximum value, each followed by one
        # blank, then the samples.
        samples = ppm[re.match(rb"P6\s+\d+\s+\d+\s+\d+\s", ppm).end():]
        return [samples[index:index + 3] for index in range(0, len(samples), 3)]

    def screenshot(self, window, path):
        with open(path, "wb") as out:
            out.write(self._grab(*self._client_area(window)))

    def pixels(self, window, x, y, width, height):
        """What the screen shows in a rectangle of the window's client area, in its pixels,
        whatever lies above the window there (a popup menu, say): bytes to compare."""
        left, top, _, _ = self._client_area(window)
        return self._grab(left + x / self.scale, top + y / self.scale, width / self.scale,
                          height / self.scale, "-t", "ppm")
