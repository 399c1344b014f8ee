"""One case's world: a network of its own where possible, the listener on the program's port,
a desktop, and the programs it started."""

import ctypes
import errno
import os
import shutil
import socket
import sys

from checks import Failure, WAIT, poll, run
from x11_desktop import OpenboxDesktop
from program import Program

PORT = 6001
SKIP = 77  # SKIP_RETURN_CODE of these tests
CLONE_NEWNET = 0x40000000


def skip(reason):
    """Ends the case as skipped, as ctest reads it."""
    print(f"SKIP: {reason}")
    sys.exit(SKIP)


def missing_program(error):
    """The program that a command named and this machine does not have, from the error of its
    start; None for any other error (a missing file that the case itself names fails it)."""
    if not isinstance(error, FileNotFoundError) or not isinstance(error.filename, str):
        return None
    name = error.filename
    return name if os.sep not in name and shutil.which(name) is None else None


def isolate():
    """As root, moves this process (and so all it starts) into a network namespace of its own
    with loopback up, so that nothing else holds the port or sees the traffic; X still connects
    through its socket file. Otherwise ends the case as skipped when the port is taken. Where
    root may make no namespace (a container without the capability), or has no ip to bring
    its loopback up, the case is skipped."""
    if os.geteuid() == 0:
        if shutil.which("ip") is None:
            skip("as root each case has a network namespace of its own, whose loopback ip "
                 "(iproute2) brings up, and this machine has no ip")
        libc = ctypes.CDLL(None, use_errno=True)
        if libc.unshare(CLONE_NEWNET) != 0:
            code = ctypes.get_errno()
            if code in (errno.EPERM, errno.EACCES):
                skip(f"as root each case has a network namespace of its own, and none can be "
                     f"made here: {os.strerror(code)}")
            raise OSError(code, "unshare(CLONE_NEWNET)")
        run("ip", "link", "set", "lo", "up")
        return
    probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        probe.bind(("127.0.0.1", PORT))
    except OSError as error:
        skip(f"port {PORT} is taken ({error}); as root each case has a network of its own")
    finally:
        probe.close()


class Listener:
    """What arrives on the program's port: each datagram's bytes and source port."""

    def __init__(self):
        self.socket = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.socket.bind(("127.0.0.1", PORT))

    def close(self):
        self.socket.close()

    def receive(self, timeout=WAIT):
        """The next datagram as (payload, source port)."""
        self.socket.settimeout(timeout)
        try:
            payload, (_, port) = self.socket.recvfrom(65536)
        except socket.timeout:
            raise Failure(f"no datagram within {timeout:g} s") from None
        return payload, port

    def pending(self):
        """The payloads that have arrived and were not received yet."""
        self.socket.setblocking(False)
        found = []
        try:
            while True:
                found.append(self.socket.recvfrom(65536)[0])
        except BlockingIOError:
            return found


class Session:
    """One case on one target; the targets (targets.py) fill in how the program is started and
    its message boxes read."""

    # The desktop's class, started with (folder, layout, dpi).
    DESKTOP = OpenboxDesktop
    # The program that the target runs, "linux" or "windows", which a case may need, and what
    # the program itself offers of the desktops' capabilities.
    PROGRAM = None
    PROGRAM_OFFERS = frozenset()
    # Whether the target's cases share what prepare makes.
    PREPARES = False
    # The programs that the target runs besides its desktop's.
    PROGRAMS = ()
    name = None

    @classmethod
    def offers(cls):
        """What the target offers the cases: its program, and what its desktop and its program
        offer (desktop.CAPABILITIES)."""
        return frozenset({f"{cls.PROGRAM} program"}) | cls.DESKTOP.offers() | cls.PROGRAM_OFFERS

    @classmethod
    def prepare(cls, output):
        """Makes what the target's cases share on the machine (see prepare.py)."""
        return cls.DESKTOP.prepare(output)

    @classmethod
    def user_of_its_own(cls):
        """Whether the desktop runs the program as a user of its own, who must reach the case's
        folder."""
        return cls.DESKTOP.USER_OF_ITS_OWN

    @classmethod
    def missing(cls):
        """What this machine lacks of the target's programs and its desktop's."""
        return cls.DESKTOP.missing() + [program for program in cls.PROGRAMS
                                        if shutil.which(program) is None]

    def __init__(self, arguments, work, case):
        self.arguments = arguments
        self.work = work
        self.dpi = case.dpi
        self.programs = []
        self.listener = Listener()
        try:
            self.desktop = self.make_desktop(work, case.layout, case.dpi)
        except BaseException:
            self.listener.close()
            raise

    def make_desktop(self, folder, layout, dpi):
        return self.DESKTOP(folder, layout, dpi)

    def helper(self, name):
        """The path of a helper program given on the command line."""
        path = getattr(self.arguments, name)
        if not path:
            raise Failure(f"this case needs --{name.replace('_', '-')}")
        return path

    def shared_folder(self):
        """A folder for programs that the desktop's user may run as well."""
        folder = os.path.join(self.work, "programs")
        os.makedirs(folder, exist_ok=True)
        for path in (self.work, folder):
            os.chmod(path, 0o755)
        return folder

    def start_program(self, program=None, wrapper=(), env=None, cwd=None):
        """The program (by default the one under test) started, not waited for, in the folder
        cwd if given."""
        program = self.desktop.reachable(program or self.arguments.program)
        wrapper = [self.desktop.reachable(part) for part in wrapper]
        command = [*wrapper, *self.command(program)]
        log = os.path.join(self.work, f"program-{len(self.programs)}.log")
        started = Program(self.desktop, self.desktop.command(command), log,
                          env or self.program_env(), self.read_box, cwd, program)
        self.programs.append(started)
        return started

    def started(self, program=None):
        """The program started, once its main window has the keyboard."""
        started = self.start_program(program)
        started.main_window()
        return started

    def box_icon(self, box):
        """The system icon that a message box shows ("error"...), None where the desktop does
        not tell (the Linux program's box is checked in-process for its icon)."""
        return None

    def control_rectangles(self, window):
        """{control class: (left, top, width, height)} in the window's client area, None where
        the desktop does not tell (the Linux program's are checked in-process)."""
        return None

    def window_traits(self, window):
        """What a user can do with the window, of "resize", "minimize", "maximize", "close"
        and "taskbar" (a button of its own there)."""
        return self.desktop.window_traits(window)

    def close_from_window_menu(self, program):
        """Close, chosen in the main window's menu, the desktop's."""
        self.desktop.choose_from_window_menu(program.window, "close")

    def device_size(self, window):
        """The client area in device pixels."""
        return self.desktop.client_size(window)

    # Whether the program opens the window's menu itself, as a Windows program's system menu.
    PROGRAM_OPENS_THE_WINDOW_MENU = False

    def unnamed_windows(self, program):
        """How many visible windows without a name the program has: its menus."""
        return self.desktop.unnamed_windows(program.pid)

    def open_own_window_menu(self, program, key):
        """Where the program opens its window's menu itself, the key that opens it, until the
        menu is shown; returns how many menus the program showed before."""
        before = self.unnamed_windows(program)
        self.desktop.key(key)
        poll(lambda: self.unnamed_windows(program) > before, f"the window menu after {key}")
        return before

    def open_context_menu(self, program, x, y):
        """A right click at (x, y) of the main window, until the menu is shown."""
        self.desktop.open_context_menu(program, x, y)

    def choose_menu_item(self, item):
        self.desktop.choose_menu_item(self.MENU_KEYS[item])

    def shot(self, name):
        """Where a screenshot goes: beside the tests in the build folder."""
        return os.path.join(self.arguments.output, f"{self.name}-{name}")

    def __enter__(self):
        return self

    def __exit__(self, *error):
        for program in self.programs:
            program.close()
        self.desktop.close()
        self.listener.close()
