"""A desktop private to one case: an X server (Xvfb), a window manager (openbox) and a session
bus, so that focus, keys, clipboard and accessibility belong to that case alone."""

import os
import re
import subprocess
import tempfile

from checks import Failure, expect, poll, run, stop, WAIT

OPENBOX_CONFIG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "openbox-rc.xml")


class Desktop:
    # An X screen's pixels are the program's own, never scaled.
    scale = 1

    def __init__(self, folder, layout="us", dpi=96):
        """layout: the keyboard's; xdotool types only the characters that it has. dpi: the
        screen's, told to the X server and, as desktops do, to programs as Xft.dpi."""
        self.folder = folder
        self.layout = layout
        self.dpi = dpi
        self.processes = []
        self.env = dict(os.environ, XDG_RUNTIME_DIR=tempfile.mkdtemp(prefix="runtime-",
                                                                      dir=folder))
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
            self._start, ["dbus-daemon", "--session", "--nofork", "--print-address={fd}"],
            "dbus.log")
        self._start_window_manager()

    def _start(self, command, log_name, **options):
        options.setdefault("env", self.env)
        with open(os.path.join(self.folder, log_name), "ab") as log:
            process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                       **options)
        self.processes.append(process)
        return process

    def _start_x_server(self):
        """Starts Xvfb on a free display and returns its number. The number is chosen here:
        servers that pick one themselves (-displayfd) and start at the same time write their
        keyboard maps to the same file, and one of them fails."""
        for number in free_display_numbers():
            try:
                started = start_reporting(self._start, [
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
        # Openbox runs its start-up command once it manages windows: a window mapped before
        # then may never be shown.
        ready = os.path.join(self.folder, "window-manager-ready")
        keys_live = os.path.join(self.folder, "window-manager-keys-live")
        # Its log and sessions in the case's folder, not in a cache that cases share.
        env = dict(self.env, E2E_KEYS_LIVE=keys_live,
                   XDG_CACHE_HOME=os.path.join(self.folder, "window-manager-cache"))
        self._start(["openbox", "--config-file", OPENBOX_CONFIG, "--startup", f"touch {ready}"],
                    "openbox.log", env=env)
        poll(lambda: os.path.exists(ready), "the window manager")

        # The first key from xdotool makes the server switch to the keyboard map of xdotool's
        # device and tell every client; openbox then grabs its keys anew, and a key that comes
        # meanwhile, such as Alt+F4, is lost.
        wait_for_key_bindings(self, keys_live, "the window manager's key bindings")

    def reachable(self, path):
        """A path of the file that the desktop's programs can reach: the file itself."""
        return path

    def command(self, argv):
        """The command that starts argv on this desktop: argv itself, run as this process's
        user."""
        return list(argv)

    def tool(self, *command, check=True, **options):
        return run(*command, check=check, env=self.env, timeout=WAIT, **options)

    def xdotool(self, *arguments):
        return self.tool("xdotool", *arguments).stdout.split()

    def windows(self, pid, name):
        """Ids of the visible windows of a process with this exact name."""
        # --all: xdotool otherwise takes windows that meet any one of the conditions. Its
        # search ignores case: the name is compared here.
        result = self.tool("xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid),
                           "--name", f"^{re.escape(name)}$", check=False)
        return [int(word) for word in result.stdout.split()
                if self.window_name(int(word)) == name]

    def find_window(self, pid, name, timeout=WAIT):
        return find_focused_window(self, pid, name, timeout)

    def visible(self, window):
        result = self.tool("xwininfo", "-id", str(window), check=False)
        return "Map State: IsViewable" in result.stdout

    def focused_window(self):
        words = self.xdotool("getwindowfocus", "-f")
        return int(words[0]) if words else None

    def client_size(self, window):
        geometry = self.tool("xdotool", "getwindowgeometry", str(window)).stdout
        match = re.search(r"Geometry: (\d+)x(\d+)", geometry)
        return (int(match[1]), int(match[2])) if match else None

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", "--delay", "20", *keys)

    def type(self, text):
        self.xdotool("type", "--clearmodifiers", "--delay", "10", "--", text)

    def click(self, window, x, y, button=1):
        """A press and release of a mouse button (1 left, 2 middle, 3 right) at a point of the
        window's client area."""
        self.xdotool("mousemove", "--window", str(window), str(x), str(y))
        self.xdotool("click", str(button))

    def set_primary(self, text):
        """Makes the text the primary selection, which a middle click pastes."""
        self.processes.append(ClipboardOwner(self, text, "primary").process)

    def hold_once(self, data, selection="clipboard", kind=None):
        """Holds the bytes in a selection for one request only, as xclip -loops 1 does, as a
        text unless another kind (a MIME type) is named; returns the owner's process."""
        options = ["-loops", "1", *(["-t", kind] if kind else [])]
        owner = ClipboardOwner(self, data, selection, options)
        self.processes.append(owner.process)
        return owner.process

    def clipboard_text(self):
        """The clipboard's text, empty while no one holds it."""
        return self.tool("xclip", "-o", "-selection", "clipboard", check=False).stdout

    def window_name(self, window):
        """The window's name, None once it is gone."""
        result = self.tool("xdotool", "getwindowname", str(window), check=False)
        return result.stdout.removesuffix("\n") if result.returncode == 0 else None

    def screenshot(self, window, path):
        self.tool("import", "-window", str(window), path)

    def paste(self, text):
        """Pastes the text into the focused box with Ctrl+V, over all its text selected.

        Wine learns that the clipboard has a new owner a moment after it has, and a paste
        before then pastes nothing: so a paste counts once the text was asked for, and is tried
        again, over the box's text selected anew, until it was."""
        owner = ClipboardOwner(self, text)
        self.processes.append(owner.process)

        def pasted():
            served = owner.served()
            self.key("ctrl+v")
            try:
                return poll(lambda: owner.served() > served, "the paste to ask for the text",
                            timeout=1.0)
            except Failure:
                self.key("Tab", "shift+Tab")  # keyboard focus selects all
                return False

        poll(pasted, "a paste of the clipboard's text")

    def end_display(self):
        """Ends the display's server under its programs, as a crash or the session's end does."""
        stop(self.display_server)

    def close(self):
        for process in reversed(self.processes):
            stop(process)


def start_reporting(start, command, log_name):
    """Starts a server with a desktop's start(command, log_name, pass_fds=...), one that writes
    one line to the descriptor put for "{fd}" in its command once it is ready, and returns that
    line."""
    read_end, write_end = os.pipe()
    try:
        arguments = [word.replace("{fd}", str(write_end)) for word in command]
        process = start(arguments, log_name, pass_fds=(write_end,))
    finally:
        os.close(write_end)
    os.set_blocking(read_end, False)
    text = b""

    def line_written():
        nonlocal text
        try:
            text += os.read(read_end, 4096)
        except BlockingIOError:
            pass
        expect(process.poll() is None, f"{command[0]} ended at start")
        return text.endswith(b"\n")

    try:
        poll(line_written, f"{command[0]} to start")
    finally:
        os.close(read_end)
    return text.decode().strip()


def wait_for_key_bindings(desktop, keys_live, what):
    """Presses the probe key, Super+F12, until the desktop's binding for it has made the file
    keys_live: keys that come before the bindings hold are lost."""

    def probe_works():
        desktop.key("super+F12")
        try:
            return poll(lambda: os.path.exists(keys_live), "the probe key", timeout=0.5)
        except Failure:
            return False

    poll(probe_works, what)


def find_focused_window(desktop, pid, name, timeout=WAIT):
    """The visible window of a process with this exact name, once it has the keyboard, on any
    desktop that lists a process's windows and tells the focused one."""
    window = poll(lambda: desktop.windows(pid, name), f"window {name!r} of process {pid}",
                  timeout)[-1]
    poll(lambda: desktop.focused_window() == window, f"window {name!r} to get the focus")
    return window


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
        poll(lambda: self._waits() > 0, "xclip to hold the clipboard")

    def _waits(self):
        with open(self.log) as log:
            said = log.read()
        # With -loops 1, xclip waits for "one selection request" instead.
        return said.count("Waiting for selection request number") + said.count(
            "Waiting for one selection request")

    def served(self):
        """The requests for the text served so far."""
        return self._waits() - 1
