"""What the Wayland desktops share: a session bus, the clipboard and the primary selection
through wl-clipboard, and the tests' own user.

Some compositors refuse to run as root. As root, the compositor, the session bus, the program
and every Wayland client that drives it (the seat, wl-copy, the screenshot tools) run as an
unprivileged user made for the tests, which the case's network namespace still holds; the test
itself stays root, to read the program's descriptors, to set its limits and to ask the buses.
Started as anyone else, everything runs as that user."""

import abc
import fcntl
import os
import pwd
import shutil
import subprocess
import sys
import tempfile

from checks import Failure, expect, poll, run, stop, WAIT
from desktop import Desktop, start_reporting

USER = "udpline-e2e"
# Opened without following a link: the system's temporary folder is everyone's.
USER_LOCK = os.path.join(tempfile.gettempdir(), f"{USER}-user.lock")


def test_user():
    """The tests' own user, made on this machine by the first case or fixture that needs it.

    The lookup and the creation hold one lock: cases that start together would otherwise each
    run useradd, and one that finds the user while another useradd is still writing the user
    and group databases may start its servers as a user that they cannot look up."""
    descriptor = os.open(USER_LOCK, os.O_RDWR | os.O_CREAT | os.O_NOFOLLOW | os.O_CLOEXEC, 0o644)
    try:
        fcntl.flock(descriptor, fcntl.LOCK_EX)
        try:
            return pwd.getpwnam(USER)
        except KeyError:
            made = run("useradd", "--system", "--no-create-home", "--home-dir", "/nonexistent",
                       "--shell", "/usr/sbin/nologin", USER, check=False)
            expect(made.returncode == 0, f"useradd {USER} failed: {made.stderr.strip()}")
            return pwd.getpwnam(USER)
    finally:
        os.close(descriptor)


class WaylandDesktop(Desktop):
    USER_OF_ITS_OWN = True
    PREPARES = True
    LACKS = {**Desktop.LACKS,
             "x display": "a Wayland compositor has no X display",
             # A screen of 120 dpi is an output scaled by 1.25, and the toolkit (6.4) speaks no
             # fractional-scale protocol: told the whole scale 2, it draws for 192 dpi, and the
             # compositor shrinks that (on sway 554 x 292 came out 692 x 365). No size there
             # tells whether the program follows the form's rule.
             "any dpi": "an output's scale stands for its dpi, and only whole scales reach the "
                        "toolkit"}
    PROGRAMS = ("dbus-daemon", "wl-copy", "wl-paste")
    # The program that drives the compositor's seat: it answers "ready", then "done" to
    # each command; and the modules it imports.
    SEAT = None
    SEAT_MODULES = ()

    @classmethod
    def prepare(cls, output):
        """As root, the tests' own user, as whom the compositor and the program run: wlroots
        compositors refuse to run as root."""
        return f"user {test_user().pw_name}" if os.geteuid() == 0 else None

    def __init__(self, folder, layout="us", dpi=96):
        """layout: the compositor's keyboard layout. dpi: the output's scale is dpi / 96."""
        super().__init__(os.path.abspath(folder), layout, dpi)
        self.scale = dpi / 96
        self.seat = None
        self.primary_owner = None
        self.once_owners = {}  # the last owner of each selection that answers once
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
            # The leaks of the toolkit that the program leaves running here, which it knows by
            # their stacks (ui/qt/WaylandEnd.cpp), are found only with stacks unwound in full.
            self.env["ASAN_OPTIONS"] += ":fast_unwind_on_malloc=0"
        try:
            self._start_servers()
        except BaseException:
            self.close()
            raise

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
        self._start_session_bus()
        self.env["WAYLAND_DISPLAY"] = self._start_compositor()
        self.seat = self._start_seat()
        self._wait_until_ready()

    def _start_compositor(self):
        """Starts the compositor and returns its display's name."""
        raise NotImplementedError

    def _wait_until_ready(self):
        """Until the compositor takes keys as the cases need them."""

    def _start_session_bus(self):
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

    def _start_seat(self):
        # The seat's modules, beside each other where the desktop's user reaches them.
        for module in self.SEAT_MODULES:
            self.reachable(module)
        seat = self.start([sys.executable, "-B", self.reachable(self.SEAT)], "seat.log",
                          stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self._seat_answer(seat, "ready")
        return seat

    def _seat_answer(self, seat, expected=None):
        line = seat.stdout.readline().decode().strip()
        expect(line and (expected is None or line == expected),
               f"the seat answered {line!r}, not {expected or 'a line'!r}")
        return line

    def _seat_command(self, line, answer="done"):
        """Sends the seat a command and returns its answer, which must be answer if that is
        given."""
        self.seat.stdin.write(f"{line}\n".encode())
        self.seat.stdin.flush()
        return self._seat_answer(self.seat, answer)

    def client(self, *command, check=True, **options):
        """Runs a Wayland client of the desktop, as its user."""
        return run(*self.command(command), check=check, env=self.env, timeout=WAIT, **options)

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

    def hold_once(self, data, selection="clipboard", kind=None):
        """Holds the bytes in a selection for one paste only, as wl-copy --paste-once does, as a
        text unless another kind (a MIME type) is named; returns the owner's process."""
        primary = ["--primary"] if selection == "primary" else []
        # The last one may not have ended yet after its answer, and its offer would then pass
        # for the new owner's: it ends first, as a new owner replaces it anyway.
        if selection in self.once_owners:
            stop(self.once_owners[selection])
        owner = self.start(["wl-copy", "--foreground", "--paste-once", *primary,
                            *(["--type", kind] if kind else [])], "wl-copy-once.log",
                           stdin=subprocess.PIPE)
        owner.stdin.write(data if isinstance(data, bytes) else data.encode())
        owner.stdin.close()
        poll(lambda: self._paste_types(*primary) or owner.poll() is not None,
             "wl-copy to hold the selection")
        self.once_owners[selection] = owner
        return owner

    def clipboard_text(self):
        """The clipboard's text, empty while no one holds it."""
        return self.client("wl-paste", "--no-newline", check=False).stdout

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


    def open_context_menu(self, program, x, y):
        """Popups are no windows of the compositor's tree: the menu is seen on the screen
        instead, in a patch below and right of the point, clear of the box, the button and the
        box's blinking caret, which the menu covers once it is open."""
        patch = (x + 10, y + 20, 80, 60)
        before = self.pixels(program.window, *patch)
        self.click(program.window, x, y, button=3)
        poll(lambda: self.pixels(program.window, *patch) != before, "the context menu")
        self.menu_patch = (program, patch, before)

    def menu_closed(self):
        program, patch, before = self.menu_patch
        return self.pixels(program.window, *patch) == before


class WindowListDesktop(WaylandDesktop):
    """A Wayland desktop whose window list the tests read as each window's facts (_window): its
    title, app id and icon among them."""

    def choose_menu_item(self, keys):
        """The keys, until the menu has closed: KWin and GNOME Shell give the menu the keyboard
        a moment after it is drawn, and keys that come before then reach no one."""

        def chosen():
            self.key(*keys)
            try:
                return poll(self.menu_closed, "the menu to close", timeout=0.5)
            except Failure:
                return False

        poll(chosen, f"the menu to take {' '.join(keys)}")

    @abc.abstractmethod
    def _window(self, window):
        """The window's facts as the desktop's window list has them, None once it is gone."""

    def _fact(self, window, name):
        facts = self._window(window)
        return facts[name] if facts else None

    def window_name(self, window):
        return self._fact(window, "title")

    def window_app_id(self, window):
        return self._fact(window, "app_id")

    def window_icon(self, window):
        return self._fact(window, "icon")
