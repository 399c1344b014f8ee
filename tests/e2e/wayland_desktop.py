"""A Wayland desktop private to one case: a headless compositor (sway), a session bus and a
seat with a pointer and a keyboard, offering what desktop.Desktop offers on X, so that the same
cases run on either.

wlroots compositors refuse to run as root. As root, the compositor, the session bus, the
program and every Wayland client that drives it (the seat, wl-copy, grim) run as an unprivileged
user made for the tests, which the case's network namespace still holds; the test itself stays
root, to read the program's descriptors, to set its limits and to ask the buses. Started as
anyone else, everything runs as that user."""

import json
import os
import pwd
import re
import shutil
import subprocess
import sys
import tempfile

from checks import expect, poll, run, stop, WAIT
from desktop import Desktop, start_reporting

USER = "udpline-e2e"
SEAT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "wayland_seat.py")
# The modifiers as xdotool names them, as masks of the seat's keymap.
MODIFIERS = {"shift": 1, "ctrl": 4, "control": 4, "alt": 8, "super": 64}
TYPED_KEYS = {"\n": "Return", "\t": "Tab"}


def modifier_mask(names):
    return sum(MODIFIERS[name.lower()] for name in names)


def test_user():
    """The tests' own user, made once on this machine."""
    try:
        return pwd.getpwnam(USER)
    except KeyError:
        # Cases that start together may all get here: the one that loses finds the user made.
        run("useradd", "--system", "--no-create-home", "--home-dir", "/nonexistent",
            "--shell", "/usr/sbin/nologin", USER, check=False)
        return pwd.getpwnam(USER)


class WaylandDesktop(Desktop):
    def __init__(self, folder, layout="us", dpi=96):
        """layout: the compositor's keyboard layout; the seat's keyboard has a key for each
        character it types, so any text can be typed whatever the layout. dpi: the output's
        scale is dpi / 96."""
        super().__init__(os.path.abspath(folder), layout, dpi)
        self.scale = dpi / 96
        self.seat = None
        self.primary_owner = None
        self.user = test_user() if os.geteuid() == 0 else pwd.getpwuid(os.geteuid())
        # Socket paths are short (108 bytes), and a case's folder may be deep: the runtime
        # folder is one of the system's temporary ones.
        self.runtime = self._user_folder(tempfile.mkdtemp(prefix="udpline-runtime-"))
        home = self._user_folder(os.path.join(self.folder, "home"))
        self.env.update(XDG_RUNTIME_DIR=self.runtime, HOME=home, QT_QPA_PLATFORM="wayland")
        for name in ("DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "SWAYSOCK",
                     "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"):
            self.env.pop(name, None)
        if "ASAN_OPTIONS" in self.env:
            self._suppress_toolkit_leaks()
        self.ipc_socket = os.path.join(self.runtime, "sway-ipc.sock")
        try:
            self._start_servers()
        except BaseException:
            self.close()
            raise

    def _suppress_toolkit_leaks(self):
        """Qt's Wayland plugin leaves its connection's objects and Mesa's set-up unfreed at exit,
        which LeakSanitizer reports as the program's. Their stacks pass through the plugin only
        once unwound in full, not with the fast unwinder. Fontconfig never frees the
        configuration it parses at its start (a bare FcInit() leaks it too), which on X11 stays
        reachable at exit and here does not."""
        path = os.path.join(self.folder, "lsan-suppressions.txt")
        with open(path, "w") as out:
            out.write("leak:libQt6WaylandClient.so\nleak:libwayland-client.so\n"
                      "leak:libfontconfig.so\n")
        os.chmod(path, 0o644)
        self.env["ASAN_OPTIONS"] += ":fast_unwind_on_malloc=0"
        self.env["LSAN_OPTIONS"] = ":".join(
            filter(None, [self.env.get("LSAN_OPTIONS"), f"suppressions={path}"]))

    def _user_folder(self, path):
        """Gives the folder to the user, mode 0700 as the runtime folder must be; the case's
        folder is opened for the user to pass through."""
        os.chmod(self.folder, os.stat(self.folder).st_mode | 0o111)
        if not os.path.isdir(path):
            os.mkdir(path)
        os.chmod(path, 0o700)
        os.chown(path, self.user.pw_uid, self.user.pw_gid)
        return path

    def reachable(self, path):
        """A path of the file that the desktop's user can reach: as root, a copy of the same
        name in the case's folder (which the user passes through) unless it is there already,
        since the folders above a checkout may be closed to others."""
        if os.geteuid() != 0 or not os.path.isfile(path):
            return path
        path = os.path.abspath(path)
        if path.startswith(self.folder + os.sep):
            return path
        folder = os.path.join(self.folder, "reachable")
        os.makedirs(folder, mode=0o755, exist_ok=True)
        copy = os.path.join(folder, os.path.basename(path))
        if not os.path.exists(copy):
            shutil.copy2(path, copy)
        return copy

    def command(self, argv):
        """The command that runs argv as the desktop's user. It executes argv in the same
        process (setpriv changes the user and then execs), so the process started with it has
        the program's own id: its /proc entries and limits are the program's. Tools that act
        on the program as its owner, such as prlimit, run through it too: root may lack the
        capability to change another user's limits (CAP_SYS_RESOURCE, in a container)."""
        if os.geteuid() != 0:
            return list(argv)
        return ["setpriv", f"--reuid={self.user.pw_uid}", f"--regid={self.user.pw_gid}",
                "--init-groups", "--", *argv]

    def _start_servers(self):
        # The session bus is the user's, and root may join it too, as the accessibility bus
        # that it starts lets root do: the test reads the program's boxes as root.
        bus_config = os.path.join(self.folder, "session-bus.conf")
        with open(bus_config, "w") as out:
            out.write("""\
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <include>/usr/share/dbus-1/session.conf</include>
  <policy context="default"><allow user="root"/></policy>
</busconfig>
""")
        os.chmod(bus_config, 0o644)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = start_reporting(
            self.start, ["dbus-daemon", f"--config-file={bus_config}", "--nofork",
             f"--address=unix:path={os.path.join(self.runtime, 'bus')}", "--print-address={fd}"],
            "dbus.log")
        self.env["WAYLAND_DISPLAY"] = self._start_compositor()
        self.seat = self._start_seat()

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

    def _start_seat(self):
        seat = self.start([sys.executable, "-B", self.reachable(SEAT)], "seat.log", stdin=subprocess.PIPE,
                           stdout=subprocess.PIPE)
        self._seat_answer(seat, "ready")
        return seat

    def _seat_answer(self, seat, expected):
        line = seat.stdout.readline().decode().strip()
        expect(line == expected, f"the seat answered {line!r}, not {expected!r}")

    def _seat_command(self, line):
        self.seat.stdin.write(f"{line}\n".encode())
        self.seat.stdin.flush()
        self._seat_answer(self.seat, "done")

    def client(self, *command, check=True, **options):
        """Runs a Wayland client of the desktop, as its user."""
        return run(*self.command(command), check=check, env=self.env, timeout=WAIT, **options)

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

    def _paste_types(self, *options):
        return self.client("wl-paste", "--list-types", *options, check=False).stdout.split()

    def hold_clipboard(self, text):
        """wl-copy serves one paste and then ends, which tells that the program asked for the
        text."""
        owner = self.start(["wl-copy", "--foreground", "--paste-once"], "wl-copy.log",
                           stdin=subprocess.PIPE)
        owner.stdin.write(text.encode())
        owner.stdin.close()
        # The one before ended once it had served, and the clipboard went empty with it.
        poll(lambda: self._paste_types() or owner.poll() is not None,
             "wl-copy to hold the clipboard")

        def asked():
            if owner.poll() is None:
                return False
            expect(owner.returncode == 0, f"wl-copy ended with {owner.returncode}")
            return True

        return asked

    def set_primary(self, text):
        """Holds the text as the primary selection, which a middle click pastes."""
        if self.primary_owner:
            stop(self.primary_owner)
        self.primary_owner = self.start(["wl-copy", "--foreground", "--primary"],
                                         "wl-copy-primary.log", stdin=subprocess.PIPE)
        self.primary_owner.stdin.write(text.encode())
        self.primary_owner.stdin.close()
        # The program may own the primary selection itself (its selected text) until then.
        poll(lambda: self.client("wl-paste", "--primary", "--no-newline",
                                 check=False).stdout == text, "wl-copy to hold the selection")

    def close(self):
        if self.seat and self.seat.stdin:
            self.seat.stdin.close()
        super().close()
        if self.runtime:
            shutil.rmtree(self.runtime, ignore_errors=True)
