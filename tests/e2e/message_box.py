"""Reading a program's message box: its caption, text and buttons, the text with "\r\n" line
breaks as the program made it.

A Qt box is read the way a screen reader reads it, over the accessibility bus (AT-SPI), which
the program serves when QT_LINUX_ACCESSIBILITY_ALWAYS_ON is set, and not by its copy on Ctrl+C,
which is one of the behaviours under test; a Wine box, which copies nothing, by a Windows helper
that asks its controls for their text and prints them the way Windows copies a box."""

import json
import subprocess

from checks import poll

SEPARATOR = "---------------------------"


class MessageBox:
    def __init__(self, desktop, pid, caption, read, timeout):
        self.desktop = desktop
        self.pid = pid
        self.read = read
        self.window = desktop.find_window(pid, caption, timeout)

    def contents(self):
        """(caption, text, buttons)"""
        return self.read(self)

    @property
    def caption(self):
        return self.desktop.window_name(self.window)

    def press_ok(self):
        self.desktop.key("Return")
        poll(lambda: not self.desktop.visible(self.window), "the message box to close")


def parse_copied_box(copied):
    """(caption, text, buttons) from a message box as Windows copies one:

        ---------------------------
        caption
        ---------------------------
        text, one or more lines
        ---------------------------
        OK   
        ---------------------------
    """
    lines = copied.replace("\r\n", "\n").split("\n")
    separators = [index for index, line in enumerate(lines) if line == SEPARATOR]
    if len(separators) < 4 or separators[0] != 0:
        return None
    first, second, third, fourth = separators[:4]
    caption = "\n".join(lines[first + 1:second])
    text = "\r\n".join(lines[second + 1:third])
    buttons = " ".join(lines[third + 1:fourth]).split()
    return caption, text, buttons


# --- over the accessibility bus ----------------------------------------------------------------

ROOT = "/org/a11y/atspi/accessible/root"
ACCESSIBLE = "org.a11y.atspi.Accessible"


class AccessibilityBus:
    """The accessibility bus of a desktop, asked through busctl."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.address = self._call_at(desktop.env["DBUS_SESSION_BUS_ADDRESS"], "org.a11y.Bus",
                                     "/org/a11y/bus", "org.a11y.Bus", "GetAddress")[0]

    def _call_at(self, address, *call):
        result = self.desktop.tool("busctl", f"--address={address}", "--json=short", "call",
                                   *call)
        return json.loads(result.stdout)["data"]

    def call(self, *call):
        return self._call_at(self.address, *call)

    def name_of_process(self, pid):
        """The bus name of the process, or None while it is not on the bus."""
        bus = ("org.freedesktop.DBus", "/", "org.freedesktop.DBus")
        for name in self.call(*bus, "ListNames")[0]:
            if not name.startswith(":"):
                continue
            try:
                if self.call(*bus, "GetConnectionUnixProcessID", "s", name)[0] == pid:
                    return name
            except subprocess.CalledProcessError:
                pass  # left meanwhile, as the busctl calls themselves do
        return None

    def role(self, name, path):
        return self.call(name, path, ACCESSIBLE, "GetRoleName")[0]

    def accessible_name(self, name, path):
        result = self.desktop.tool("busctl", f"--address={self.address}", "--json=short",
                                   "get-property", name, path, ACCESSIBLE, "Name")
        return json.loads(result.stdout)["data"]

    def children(self, name, path):
        return [child for _, child in self.call(name, path, ACCESSIBLE, "GetChildren")[0]]

    def descendants(self, name, path):
        """(path, role) of every object below path, depth first."""
        for child in self.children(name, path):
            yield child, self.role(name, child)
            yield from self.descendants(name, child)


FOCUSED = 12  # the bit of AT-SPI's state set
BOX_ROLES = ("alert message", "dialog")


def program_has_focus_in(desktop, pid, caption):
    """Whether the program itself holds the keyboard focus in its window of this caption, as
    it tells a screen reader: an object of the window has the focused state."""
    bus = AccessibilityBus(desktop)
    try:
        name = bus.name_of_process(pid)
        if not name:
            return False
        # The windows are the application's children.
        for path in bus.children(name, ROOT):
            parts = list(bus.descendants(name, path))
            if goes_by(bus, name, path, bus.role(name, path), parts, caption):
                return any(focused(bus, name, part) for part, _ in parts)
    except subprocess.CalledProcessError:
        pass  # not on the bus yet, or its objects changed meanwhile
    return False


def box_text(bus, name, parts):
    return "".join(bus.accessible_name(name, part) for part, kind in parts if kind == "label")


def goes_by(bus, name, path, role, parts, caption):
    """Whether the window at path, with its parts below, is the one of this caption on the bus,
    where a box without a caption goes by its text."""
    said = bus.accessible_name(name, path)
    return said == (box_text(bus, name, parts) if role in BOX_ROLES and not caption else caption)


def focused(bus, name, path):
    low, _ = bus.call(name, path, ACCESSIBLE, "GetState")[0]
    return bool(low >> FOCUSED & 1)


def accessible_contents(box):
    bus = AccessibilityBus(box.desktop)
    caption = box.caption

    def read():
        # The program joins the bus before it has put up its objects.
        try:
            name = bus.name_of_process(box.pid)
            return name and read_accessible_box(bus, name, caption)
        except subprocess.CalledProcessError:
            return None

    return poll(read, f"box {caption!r} among the accessible objects of process {box.pid}")


def read_accessible_box(bus, name, caption):
    for path, role in bus.descendants(name, ROOT):
        if role not in BOX_ROLES:
            continue
        parts = list(bus.descendants(name, path))
        if not goes_by(bus, name, path, role, parts, caption):
            continue
        buttons = [bus.accessible_name(name, part) for part, kind in parts
                   if kind == "push button"]
        # The box shows "\r\n" as one line break.
        return caption, box_text(bus, name, parts).replace("\n", "\r\n"), buttons
    return None
