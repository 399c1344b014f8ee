"""An X desktop private to one case: an X server (Xvfb), a window manager and a session bus,
so that focus, keys, clipboard and accessibility belong to that case alone. The window
managers differ only in how they start and tell that they are ready:

    openbox  a small stacking window manager
    xfwm4    Xfce's
    kwin     KDE Plasma's, on X11
    mutter   GNOME's, as an X11 window manager
"""

import os
import re
import shlex
import subprocess
import tempfile

from checks import Failure, expect, poll, WAIT
from desktop import Desktop, MUTTER_KEEPS_THE_CLIPBOARD, start_reporting

WINDOW_ACTIONS = {"minimize": "_NET_WM_ACTION_MINIMIZE", "maximize": "_NET_WM_ACTION_MAXIMIZE_",
                  "close": "_NET_WM_ACTION_CLOSE"}
OPENBOX_CONFIG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "openbox-rc.xml")


class X11Desktop(Desktop):
    PROGRAMS = ("Xvfb", "dbus-daemon", "xdotool", "xprop", "xwininfo")
    # An X screen's pixels are the program's own, never scaled.
    scale = 1

    def __init__(self, folder, layout="us", dpi=96):
        """layout: the keyboard's; xdotool types only the characters that it has. dpi: the
        screen's, told to the X server and, as desktops do, to programs as Xft.dpi."""
        super().__init__(folder, layout, dpi)
        self.env["XDG_RUNTIME_DIR"] = tempfile.mkdtemp(prefix="runtime-", dir=folder)
        self.env.pop("WAYLAND_DISPLAY", None)
        try:
            self._start_servers()
        except BaseException:
            self.close()
            raise

    def _start_servers(self):
        self.env["DISPLAY"] = f":{self._start_x_server()}"
        if self.layout != "us":
            self.tool("setxkbmap", "-layout", self.layout)
        if self.dpi != 96:
            self.tool("xrdb", "-merge", input=f"Xft.dpi: {self.dpi}\n")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = start_reporting(
            self.start, ["dbus-daemon", "--session", "--nofork", "--print-address={fd}"],
            "dbus.log")
        self._start_window_manager()

    def _start_x_server(self):
        """Starts Xvfb on a free display and returns its number. The number is chosen here:
        servers that pick one themselves (-displayfd) and start at the same time write their
        keyboard maps to the same file, and one of them fails."""
        for number in free_display_numbers():
            try:
                started = start_reporting(self.start, [
                    "Xvfb", f":{number}", "-noreset", "-screen", "0", "1280x1024x24",
                    "-dpi", str(self.dpi),
                    "-nolisten", "tcp", "-displayfd", "{fd}"], "xvfb.log")
                self.display_server = self.processes[-1]
                return started
            except Failure:
                if os.path.exists(f"/tmp/.X{number}-lock"):
                    continue  # taken meanwhile by another server
                raise
        raise Failure("no free X display")

    def _start_window_manager(self):
        """Starts the window manager and returns once it manages windows and its key bindings
        hold."""
        raise NotImplementedError

    def _wait_until_managing(self, manager):
        """Until the window manager has announced itself on the root window, as the EWMH asks
        of it once it manages windows."""

        def announced():
            expect(manager.poll() is None, "the window manager ended at start")
            shown = self.tool("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False).stdout
            return "window id #" in shown

        poll(announced, "the window manager", timeout=30)

    def _wait_for_close_binding(self):
        """Until Alt+F4 closes a window of a probe program.

        The first key from xdotool makes the server switch to the keyboard map of xdotool's
        device and tell every client; the window manager then grabs its keys anew, and a key
        that comes meanwhile, such as Alt+F4, is lost."""
        probe = self.start(["xmessage", "-name", "udpline-probe", "probe"], "probe.log")

        def closed():
            # A window mapped while the window manager was still starting is taken over as
            # one that was there before it, and given no focus: Alt+F4 would close nothing.
            found = self.tool("xdotool", "search", "--classname", "^udpline-probe$",
                              check=False).stdout.split()
            for window in found:
                self.tool("xdotool", "windowactivate", window, check=False)
            self.key("alt+F4")
            try:
                return poll(lambda: probe.poll() is not None, "the probe window to close",
                            timeout=0.5)
            except Failure:
                return False

        poll(closed, "the window manager's key bindings", timeout=30)

    def xdotool(self, *arguments):
        return self.tool("xdotool", *arguments).stdout.split()

    def windows(self, pid, name):
        # --all: xdotool otherwise takes windows that meet any one of the conditions. Its
        # search ignores case: the name is compared here.
        result = self.tool("xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid),
                           "--name", f"^{re.escape(name)}$", check=False)
        return [int(word) for word in result.stdout.split()
                if self.window_name(int(word)) == name]

    def _info(self, window):
        return self.tool("xwininfo", "-id", str(window), check=False).stdout

    def visible(self, window):
        return "Map State: IsViewable" in self._info(window)

    def focused_window(self):
        words = self.xdotool("getwindowfocus", "-f")
        return int(words[0]) if words else None

    def client_rectangle(self, window):
        """(x, y, width, height) of the client area on the screen, or None. xwininfo tells the
        absolute place, which xdotool gets wrong under a window manager that reparents."""
        info = self._info(window)
        fields = ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")
        values = [re.search(rf"{field}:\s+(-?\d+)", info) for field in fields]
        return tuple(int(value[1]) for value in values) if all(values) else None

    def client_size(self, window):
        rectangle = self.client_rectangle(window)
        return rectangle[2:] if rectangle else None

    def window_actions(self, window):
        """What the window manager offers to do with the window, of "minimize", "maximize" and
        "close" (_NET_WM_ALLOWED_ACTIONS)."""
        shown = self.tool("xprop", "-id", str(window), "_NET_WM_ALLOWED_ACTIONS").stdout
        return {action for action, atom in WINDOW_ACTIONS.items() if atom in shown}

    def window_traits(self, window):
        """What a user can do with the window (see Desktop.window_traits): the window manager's
        allowed actions, and the taskbar unless the window's state skips it."""
        shown = self.tool("xprop", "-id", str(window), "_NET_WM_ALLOWED_ACTIONS",
                          "_NET_WM_STATE").stdout
        traits = self.window_actions(window)
        if "_NET_WM_ACTION_RESIZE" in shown:
            traits.add("resize")
        if "_NET_WM_STATE_SKIP_TASKBAR" not in shown:
            traits.add("taskbar")
        return traits

    def unnamed_windows(self, pid):
        """How many visible windows without a name the process has: its menus."""
        result = self.tool("xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid),
                           "--name", "", check=False)
        return len(result.stdout.split())

    def open_context_menu(self, program, x, y):
        """The menu is a window of the program's own, without a name."""
        before = self.unnamed_windows(program.pid)
        self.click(program.window, x, y, button=3)
        poll(lambda: self.unnamed_windows(program.pid) > before, "the context menu")
        self.menu_of = (program.pid, before)

    def menu_closed(self):
        pid, before = self.menu_of
        return self.unnamed_windows(pid) == before

    def _title_bar(self, window):
        """(left, top, width, height) of the title bar that the window manager draws above the
        window, from the frame's extents."""
        shown = self.tool("xprop", "-id", str(window), "_NET_FRAME_EXTENTS").stdout
        left, right, top, _ = (int(word) for word in shown.split("=")[1].split(","))
        x, y, width, _ = self.client_rectangle(window)
        return x - left, y - top, width + left + right, top

    def click_title_bar_button(self, window, button):
        """A click on the title bar's close button, which every window manager here puts at its
        right end, as wide as the bar is high."""
        expect(button == "close", f"no {button} button known on this title bar")
        left, top, width, height = self._title_bar(window)
        self.xdotool("mousemove", str(left + width - height // 2), str(top + height // 2))
        self.xdotool("click", "1")

    def choose_from_window_menu(self, window, item):
        """Opens the window's menu with a right click on its title bar and chooses an item
        of it: "close", which every window manager here puts last."""
        expect(item == "close", f"no {item} known in the window menu")
        left, top, width, height = self._title_bar(window)
        self.xdotool("mousemove", str(left + width // 2), str(top + height // 2))

        # The menu is a window of the window manager's.
        def shown():
            return len(self.tool("xdotool", "search", "--onlyvisible", "--name", "",
                                 check=False).stdout.split())

        before = shown()
        self.xdotool("click", "3")
        poll(lambda: shown() > before, "the window menu")
        self.key("Up", "Return")

    def minimize(self, window):
        self.xdotool("windowminimize", str(window))

    def activate(self, window):
        """Activates the window as a taskbar does."""
        self.xdotool("windowactivate", str(window))

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", "--delay", "20", *keys)

    def type(self, text):
        self.xdotool("type", "--clearmodifiers", "--delay", "10", "--", text)

    def click(self, window, x, y, button=1):
        left, top, _, _ = self.client_rectangle(window)
        self.xdotool("mousemove", str(left + x), str(top + y))
        self.xdotool("click", str(button))

    def set_primary(self, text):
        self.processes.append(ClipboardOwner(self, text, "primary").process)

    def hold_once(self, data, selection="clipboard", kind=None):
        options = ["-loops", "1", *(["-t", kind] if kind else [])]
        owner = ClipboardOwner(self, data, selection, options)
        self.processes.append(owner.process)
        return owner.process

    def clipboard_text(self):
        return self.tool("xclip", "-o", "-selection", "clipboard", check=False).stdout

    def window_app_id(self, window):
        shown = self.tool("xprop", "-id", str(window), "WM_CLASS").stdout
        found = re.fullmatch(r'WM_CLASS\(STRING\) = "[^"]*", "([^"]*)"\n', shown)
        return found.group(1) if found else None

    def window_name(self, window):
        """The window's name, None once it is gone."""
        result = self.tool("xdotool", "getwindowname", str(window), check=False)
        return result.stdout.removesuffix("\n") if result.returncode == 0 else None

    def screenshot(self, window, path):
        self.tool("import", "-window", str(window), path)

    def hold_clipboard(self, text):
        owner = ClipboardOwner(self, text)
        self.processes.append(owner.process)
        served = owner.served()
        return lambda: owner.served() > served


class OpenboxDesktop(X11Desktop):
    TARGET = "x11"
    LACKS = {}
    # No window switcher is bound here. A click on a window whose modal box is minimized brings
    # nothing back: openbox would activate the box in its place.
    WAYS_BACK = ("activation",)
    PROGRAMS = (*X11Desktop.PROGRAMS, "openbox")

    def _start_window_manager(self):
        # Openbox runs its start-up command once it manages windows: a window mapped before
        # then may never be shown.
        ready = os.path.join(self.folder, "window-manager-ready")
        keys_live = os.path.join(self.folder, "window-manager-keys-live")
        # Its log and sessions in the case's folder, not in a cache that cases share.
        env = dict(self.env, E2E_KEYS_LIVE=keys_live,
                   XDG_CACHE_HOME=os.path.join(self.folder, "window-manager-cache"))
        # The start-up command is parsed as a shell's words: the folder's path may hold a space.
        self.start(["openbox", "--config-file", OPENBOX_CONFIG, "--startup",
                    f"touch {shlex.quote(ready)}"],
                   "openbox.log", env=env)
        poll(lambda: os.path.exists(ready), "the window manager")
        self.wait_for_key_bindings("super+F12", keys_live, "the window manager's key bindings")


class ReplacingWindowManagerDesktop(X11Desktop):
    """A window manager of a full desktop, started as that desktop swaps window managers, with
    its defaults: new windows get the focus, Alt+F4 closes the active one."""

    COMMAND = None
    ENV = {}

    def _start_window_manager(self):
        manager = self.start(self.COMMAND, "window-manager.log", env=dict(self.env, **self.ENV))
        self._wait_until_managing(manager)
        self._wait_for_close_binding()


class Xfwm4Desktop(ReplacingWindowManagerDesktop):
    TARGET = "xfwm4"
    WAYS_BACK = ("click", "activation", "alt+Tab")
    # Without its settings daemon xfwm4 keeps its built-in defaults, among them its window menu
    # on Alt+Space and its window cycling on Alt+Tab, which with one window hands the key on to
    # the program but holds the keyboard a moment: a key typed meanwhile is lost.
    COMMAND = ["xfwm4", "--replace", "--sm-client-disable"]
    KEYS_OF_ITS_OWN = frozenset({"alt+space", "alt+Tab"})
    PROGRAMS = (*X11Desktop.PROGRAMS, "xmessage", COMMAND[0])


class KWinX11Desktop(ReplacingWindowManagerDesktop):
    TARGET = "kwin-x11"
    # As openbox, KWin activates a clicked window's modal box in its place.
    WAYS_BACK = ("activation", "alt+Tab")
    COMMAND = ["kwin_x11", "--replace"]
    PROGRAMS = (*X11Desktop.PROGRAMS, "xmessage", COMMAND[0])
    # Without compositing, as KWin runs where OpenGL is slow: on Xvfb it composites through
    # the software renderer, which builds its shaders when the first window comes, and on a
    # loaded machine that held the window's mapping past the case's wait.
    ENV = {"QT_QPA_PLATFORM": "xcb", "KWIN_COMPOSE": "N"}


class MutterX11Desktop(ReplacingWindowManagerDesktop):
    TARGET = "mutter-x11"
    LACKS = {**X11Desktop.LACKS,
             "clipboard left to its owner": MUTTER_KEEPS_THE_CLIPBOARD,
             "window menu": "mutter's window menu is GNOME Shell's, which does not run here"}
    WAYS_BACK = ("click", "activation", "alt+Tab")
    COMMAND = ["mutter", "--x11", "--replace", "--sm-disable"]
    # Its window menu and its next window; with one window its Alt+Tab reaches the program.
    KEYS_OF_ITS_OWN = frozenset({"alt+space", "alt+Escape"})
    PROGRAMS = (*X11Desktop.PROGRAMS, "xmessage", COMMAND[0])


def free_display_numbers():
    """Display numbers without a server, from one that this process's id makes likely free of
    other cases started at the same time."""
    first = 100 + os.getpid() % 400
    for number in range(first, first + 200):
        if not os.path.exists(f"/tmp/.X{number}-lock") and not os.path.exists(
                f"/tmp/.X11-unix/X{number}"):
            yield number


class ClipboardOwner:
    """xclip, holding the clipboard (or another selection) with a text and counting who has
    asked for it."""

    def __init__(self, desktop, text, selection="clipboard", options=()):
        self.log = os.path.join(desktop.folder, f"xclip-{id(self)}.log")
        with open(self.log, "wb") as log:
            self.process = subprocess.Popen(
                ["xclip", "-verbose", "-quiet", *options, "-i", "-selection", selection],
                stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=log, env=desktop.env)
        self.process.stdin.write(text if isinstance(text, bytes) else text.encode())
        self.process.stdin.close()
        poll(lambda: self._waits() > 0, "xclip to hold the clipboard", timeout=WAIT)

    def _waits(self):
        with open(self.log) as log:
            said = log.read()
        # With -loops 1, xclip waits for "one selection request" instead.
        return said.count("Waiting for selection request number") + said.count(
            "Waiting for one selection request")

    def served(self):
        """The requests for the text served so far."""
        return self._waits() - 1
