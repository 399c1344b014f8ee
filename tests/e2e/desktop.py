"""What a desktop private to one case offers the cases, whatever its display server and window
manager: the programs started on it, the windows and their facts, keys and clicks, the
clipboard and the primary selection, screenshots. Each desktop (x11_desktop.py,
wayland_desktop.py) fills in how it starts, how it types and clicks and how it reads a window;
the rest is here, once.

A desktop that the Linux program runs on names its target (TARGET), and says what it lacks of
the CAPABILITIES below, each with why (LACKS); a case names what it needs (cases.Case), and runs
on every target that offers it all. A new desktop is one more module *_desktop.py here."""

import abc
import importlib.util
import os
import shutil
import subprocess

from checks import Failure, expect, poll, run, stop, WAIT


# What a desktop may offer the cases.
CAPABILITIES = {
    "primary selection": "a primary selection that a test can hold, for a middle click to paste",
    "clipboard left to its owner": "no clipboard manager that asks each new owner for its text, "
                                   "or keeps the text of one that has gone",
    "minimize": "windows that can be minimized, and a taskbar that lists them",
    "title bar buttons": "a close button on the title bar of a window",
    "window menu": "a window menu with Close, on a right click on the title bar",
    "any dpi": "a screen that tells programs its pixels per inch, whatever they are",
    "x display": "an X display, which a test can stand between the program and its server",
    "plain": "the plainest desktop, where a case that depends on no desktop runs once",
}
# Why mutter, on X11 and as GNOME Shell's compositor, lacks a clipboard left to its owner.
MUTTER_KEEPS_THE_CLIPBOARD = ("mutter asks every new owner of the clipboard for its text, to keep "
                              "it for its clients, and holds it when the owner goes")


class Desktop(abc.ABC):
    """A window is an id that the desktop's own methods take. A method here that raises
    NotImplementedError is one that a desktop offers where it has what the method needs."""

    # The target of the Linux program on this desktop, None for a kind of desktop.
    TARGET = None
    # What the desktop lacks of CAPABILITIES, each with why; it offers the rest.
    LACKS = {"plain": "cases that depend on no desktop run on openbox's"}
    # Whether the desktop runs the program as a user of its own, who must reach the case's folder.
    USER_OF_ITS_OWN = False

    # The keys, as key() names them, that the desktop takes for itself before any program.
    KEYS_OF_ITS_OWN = frozenset()
    # The ways by which the desktop brings a window back (cases.WAYS_BACK): every desktop
    # activates a window that is clicked, and does what a taskbar asks.
    WAYS_BACK = ("click", "activation")
    # Whether the program draws its windows' title bars itself (click_title_bar_button).
    PROGRAM_DRAWS_TITLE_BARS = False
    # The programs that the desktop starts and drives its windows with, and the Python modules
    # its seat imports: a case on a machine without one of them is skipped.
    PROGRAMS = ()
    MODULES = ()

    @classmethod
    def offers(cls):
        return frozenset(CAPABILITIES) - cls.LACKS.keys()

    # Whether the desktop's cases share something on the machine, which prepare makes before
    # they start.
    PREPARES = False

    @classmethod
    def prepare(cls, output):
        """What the desktop's cases share, made; None where it needs none here."""
        return None

    @classmethod
    def missing(cls):
        """The desktop's programs and modules that this machine does not have."""
        return ([program for program in cls.PROGRAMS if shutil.which(program) is None] +
                [f"Python's {module}" for module in cls.MODULES
                 if importlib.util.find_spec(module) is None])

    def __init__(self, folder, layout, dpi):
        self.folder = folder
        self.layout = layout
        self.dpi = dpi
        self.processes = []
        self.display_server = None
        self.env = dict(os.environ)

    def start(self, command, log_name, **options):
        """Starts a server or client of the desktop, as the desktop's user, its output going to
        the log."""
        options.setdefault("env", self.env)
        options.setdefault("stdin", subprocess.DEVNULL)
        with open(os.path.join(self.folder, log_name), "ab") as log:
            options.setdefault("stdout", log)
            process = subprocess.Popen(self.command(command), stderr=log, **options)
        self.processes.append(process)
        return process

    def reachable(self, path):
        """A path of the file that the desktop's programs can reach: the file itself."""
        return path

    def command(self, argv):
        """The command that starts argv on this desktop: argv itself, run as this process's
        user."""
        return list(argv)

    def tool(self, *command, check=True, **options):
        """Runs a command with the test's own rights, in the desktop's environment."""
        return run(*command, check=check, env=self.env, timeout=WAIT, **options)

    @abc.abstractmethod
    def windows(self, pid, name):
        """Ids of the visible windows of a process with this exact name."""

    def find_window(self, pid, name, timeout=WAIT):
        """The visible window of a process with this exact name, once it has the keyboard: the
        one of them that gets it, as a window that the program shows anew is another window, and
        the desktop may list the one it replaces for a moment."""
        poll(lambda: self.windows(pid, name), f"window {name!r} of process {pid}", timeout)

        def focused():
            focus = self.focused_window()
            return focus if focus is not None and focus in self.windows(pid, name) else None

        return poll(focused, f"window {name!r} to get the focus")

    def second_name(self, name):
        """The name by which the desktop lists a second window of this name."""
        return name

    @abc.abstractmethod
    def visible(self, window):
        pass

    @abc.abstractmethod
    def focused_window(self):
        """The window that has the keyboard, or None."""

    @abc.abstractmethod
    def window_name(self, window):
        """The window's name, None once it is gone."""

    @abc.abstractmethod
    def window_app_id(self, window):
        """The id by which the desktop finds the program's desktop entry: the app id on
        Wayland, the class of WM_CLASS on X11."""

    def window_icon(self, window):
        """The name of the icon that the desktop's window list shows for the window, from the
        entry that its app id names; "" where it found none. None on a desktop whose window
        list shows the pixels that the program gives its window (X11), or no icon at all."""
        return None

    @abc.abstractmethod
    def client_size(self, window):
        """(width, height) of the window's client area in device pixels, or None."""

    @abc.abstractmethod
    def key(self, *keys):
        """Presses keys named as xdotool names them: "Return", "shift+Tab", "ctrl+v"."""

    @abc.abstractmethod
    def type(self, text):
        pass

    @abc.abstractmethod
    def click(self, window, x, y, button=1):
        """A press and release of a mouse button (1 left, 2 middle, 3 right) at a point of the
        window's client area, in its device pixels."""

    @abc.abstractmethod
    def set_primary(self, text):
        """Makes the text the primary selection, which a middle click pastes."""

    @abc.abstractmethod
    def hold_once(self, data, selection="clipboard", kind=None):
        """Holds the bytes in a selection ("clipboard" or "primary") for one request only, as a
        text unless another kind (a MIME type) is named; returns the owner's process."""

    @abc.abstractmethod
    def clipboard_text(self):
        """The clipboard's text, empty while no one holds it."""

    @abc.abstractmethod
    def screenshot(self, window, path):
        """A PNG of the window's client area."""

    @abc.abstractmethod
    def hold_clipboard(self, text):
        """Puts the text on the clipboard and returns a function that tells whether a program
        has asked for it since."""

    def paste(self, text):
        """Pastes the text into the focused box with Ctrl+V, over all its text selected.

        A program may learn of the clipboard's new owner a moment after it has one (Wine does),
        and a paste before then pastes nothing: so a paste counts once the text was asked for,
        and is tried again, over the box's text selected anew, until it was."""
        asked = self.hold_clipboard(text)

        def pasted():
            self.key("ctrl+v")
            try:
                return poll(asked, "the paste to ask for the text", timeout=1.0)
            except Failure:
                self.key("Tab", "shift+Tab")  # keyboard focus selects all
                return False

        poll(pasted, "a paste of the clipboard's text")

    def wait_for_key_bindings(self, probe, keys_live, what):
        """Presses the probe key until the desktop's binding for it has made the file keys_live:
        keys that come before the bindings hold are lost."""

        def probe_works():
            self.key(probe)
            try:
                return poll(lambda: os.path.exists(keys_live), "the probe key", timeout=0.5)
            except Failure:
                return False

        poll(probe_works, what)

    def open_context_menu(self, program, x, y):
        """A right click at (x, y) of the program's main window, until its menu is shown."""
        raise NotImplementedError

    def unnamed_windows(self, pid):
        """How many visible windows without a name the process has: its menus, where the
        desktop lists them as windows."""
        raise NotImplementedError

    def menu_closed(self):
        """Whether the menu that open_context_menu opened is closed again."""
        raise NotImplementedError

    def choose_menu_item(self, keys):
        """The keys that choose an item of the open menu."""
        self.key(*keys)

    def pixels(self, window, x, y, width, height):
        """What the screen shows in a rectangle of the window's client area, in its device
        pixels, whatever lies above the window there (a menu, say): bytes to compare."""
        raise NotImplementedError

    # What the desktop does with windows, where it offers it ("minimize", "title bar buttons",
    # "window menu").

    def window_actions(self, window):
        """What the desktop offers to do with the window, of "minimize", "maximize", "close"."""
        raise NotImplementedError

    def window_traits(self, window):
        """What a user can do with the window: its actions, "resize" and "taskbar" (a button of
        its own there)."""
        raise NotImplementedError

    def minimize(self, window):
        raise NotImplementedError

    def activate(self, window):
        """Activates the window as a taskbar does."""
        raise NotImplementedError

    def click_title_bar_button(self, window, button):
        """A click on a button of the window's title bar: "close", and where the program draws
        the title bar (PROGRAM_DRAWS_TITLE_BARS) "minimize" and "maximize" too."""
        raise NotImplementedError

    def choose_from_window_menu(self, window, item):
        """Opens the window's menu from its title bar and chooses the item: "close"."""
        raise NotImplementedError

    def frame_size(self, window):
        """(width, height) of all that the program draws of the window, where it draws its
        title bar."""
        raise NotImplementedError

    def watch_states(self, window):
        """Starts watching the window's states; returns a function that gives those it took
        since (["minimized"]...)."""
        raise NotImplementedError

    def click_icon(self, window):
        """A click on the icon of the window's program, where the desktop shows one ("icon" in
        WAYS_BACK)."""
        raise NotImplementedError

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
