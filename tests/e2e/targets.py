"""The targets that the cases run on: the Linux program on each desktop that names a target
(the modules *_desktop.py), and the Windows program under Wine in a 32-bit prefix (wine32) and
in a 64-bit one, as 32-bit programs run on 64-bit Windows (wine64), both on openbox. A target
knows how to start its program, read its message boxes and make a program of another name;
each case is written once against that.

Not weston: run headless it has no seat at all, so that nothing can type or click into it.
"""

import glob
import importlib
import os
import re
import shutil
import subprocess

from checks import Failure, expect, poll, run
from message_box import accessible_contents, parse_copied_box
from desktop import Desktop
from session import Session, skip
import wine_prefix

WINDOWS_ERROR_LINE = "Socket Error # {code}\r\n{text}"
# The window icon as the Linux build stores it: the resource's length (big-endian), then the
# image's width and height (little-endian), 128 by 128 pixels of 4 bytes.
STORED_ICON_START = (8 + 4 * 128 * 128).to_bytes(4, "big") + (128).to_bytes(4, "little") * 2


# A socket's calls as strace and Wine's trace of its sockets library write them: the pattern
# of the line, and the call as the cases name it. A socket's line comes with its opening.
STRACE_CALLS = [
    (r"socket\(AF_INET, SOCK_DGRAM[^,]*, IPPROTO_IP\) = (\d+)", "socket"),
    (r"sendto\((\d+), ", "sendto"),
    (r"shutdown\((\d+), SHUT_WR\)", "shutdown for sending"),
    (r"shutdown\((\d+), SHUT_(?:RD|RDWR)\)", "shutdown of another side"),
    (r"close\((\d+)\)", "close"),
]
WINSOCK_TRACE_CALLS = [
    (r"trace:winsock:WSASocketW created (0x[0-9a-f]+)", "socket"),
    (r"trace:winsock:WS2_sendto socket (0x[0-9a-f]+),", "sendto"),
    (r"trace:winsock:shutdown socket (0x[0-9a-f]+), how 1$", "shutdown for sending"),
    (r"trace:winsock:shutdown socket (0x[0-9a-f]+), how [02]$", "shutdown of another side"),
    (r"trace:winsock:closesocket (0x[0-9a-f]+)$", "close"),
]


def calls_by_socket(output, patterns):
    """[[call, ...], ...]: each socket's calls in the order made, the sockets in the order
    opened; a descriptor's calls count from its socket's opening to its close."""
    sockets, open_now = [], {}
    for line in output.splitlines():
        for pattern, call in patterns:
            found = re.search(pattern, line)
            if not found:
                continue
            handle = found[1]
            if call == "socket":
                open_now[handle] = []
                sockets.append(open_now[handle])
            elif handle in open_now:
                open_now[handle].append(call)
                if call == "close":
                    del open_now[handle]
            break
    return sockets


def socket_error(code, text):
    return WINDOWS_ERROR_LINE.format(code=code, text=text)


class LinuxTarget(Session):
    PROGRAM = "linux"
    # Whether the program's message box puts itself on the clipboard on Ctrl+C.
    BOX_COPIES = True
    REFUSED_SOCKET_MESSAGE = socket_error(10013, "Access denied.")
    NO_DESCRIPTOR_MESSAGES = (socket_error(10024, "Too many open files."),)
    ADDRESS_DIGITS = 16
    # The keys that choose an item of the box's context menu. Qt's Delete has no mnemonic: it
    # is the item above the last one, Select All, which is enabled while not all is selected.
    # "nothing" closes the menu, choosing none of its items.
    MENU_KEYS = {"Paste": ("p",), "Copy": ("c",), "Delete": ("Up", "Up", "Return"),
                 "nothing": ("Escape",)}

    def program_env(self):
        env = dict(self.desktop.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        if "ASAN_OPTIONS" in env:
            # The X keyboard library copies names with strndup from buffers without a final
            # NUL, which is right for strndup and which strict string checks take for a fault.
            env["ASAN_OPTIONS"] += ":strict_string_checks=0"
        return env

    def command(self, program):
        return [program]

    def read_box(self, box):
        return accessible_contents(box)

    def executable_name(self, stem):
        return stem

    def start_with_refused_socket(self):
        return self.start_program(wrapper=[self.helper("deny"), "udp-socket"])

    def start_tracing_sockets(self):
        """The program under strace, which writes its main thread's socket calls beside the
        program's own output; as strace's grandchild (-D), so that the process started is the
        program's. LeakSanitizer cannot look for leaks in a traced process."""
        if not shutil.which("strace"):
            skip("tracing the program's socket calls needs strace, which is not installed")
        env = self.program_env()
        if "ASAN_OPTIONS" in env:
            env = dict(env, ASAN_OPTIONS=env["ASAN_OPTIONS"] + ":detect_leaks=0")
        return self.start_program(
            wrapper=["strace", "-D", "-qq", "-e", "trace=socket,sendto,shutdown,close"], env=env)

    def socket_calls(self, program):
        """The calls made on each UDP socket, in order, from strace's lines."""
        return calls_by_socket(program.output(), STRACE_CALLS)

    def start_with_broken_icon(self):
        """A copy of the program whose stored window icon has the width 0. The build stores the
        icon's pixels behind their size, a resource's data behind its length."""
        path = self.renamed("udpline")
        with open(path, "r+b") as program:
            image = program.read()
            at = image.find(STORED_ICON_START)
            found = image.count(STORED_ICON_START)
            expect(found == 1, f"the stored icon's start is {found} times in {path}, not once")
            program.seek(at + 4)
            program.write(bytes(4))
        return self.start_program(path)

    def function_at(self, program, address):
        """None: the Linux program's start-up report is checked for the form of its address
        only."""
        return None

    def renamed(self, name, link=False):
        """The program under another name: a copy of it, or a symbolic link to it."""
        folder = self.shared_folder()
        path = os.path.join(folder, name)
        program = self.desktop.reachable(os.path.abspath(self.arguments.program))
        if link:
            os.symlink(program, path)
        else:
            shutil.copy2(program, path)
        return path


def linux_target(desktop):
    """The Linux program's target on the desktop."""
    return type(f"{desktop.__name__}Target", (LinuxTarget,),
                {"name": desktop.TARGET, "DESKTOP": desktop, "PREPARES": desktop.PREPARES})


def desktops_with_targets():
    """Every desktop of the modules *_desktop.py beside this one that names a target."""
    here = os.path.dirname(os.path.abspath(__file__))
    for path in sorted(glob.glob(os.path.join(here, "*_desktop.py"))):
        importlib.import_module(os.path.basename(path)[:-len(".py")])
    found, kinds = [], [Desktop]
    while kinds:
        kind = kinds.pop(0)
        kinds += kind.__subclasses__()
        if kind.TARGET and kind not in found:
            found.append(kind)
    return found


class WineTarget(Session):
    PROGRAM = "windows"
    # The program's own system menu, opened by Alt+Space.
    PROGRAM_OFFERS = frozenset({"window menu"})
    PREPARES = True
    arch = None
    BOX_COPIES = False  # Wine's message box, unlike Windows's
    PROGRAMS = ("wine", "wineserver")
    REFUSED_SOCKET_MESSAGE = socket_error(10091, "Network subsystem is unavailable.")
    # Wine cannot hand the socket to a process without a descriptor to spare and reports the
    # socket call's argument as invalid.
    NO_DESCRIPTOR_MESSAGES = (socket_error(10022, "Invalid argument."),
                              socket_error(10024, "Too many open files."))
    ADDRESS_DIGITS = 8
    MENU_KEYS = {"Paste": ("p",), "Copy": ("c",), "Delete": ("d",), "nothing": ("Escape",)}
    PROGRAM_OPENS_THE_WINDOW_MENU = True

    @classmethod
    def prepare(cls, output):
        """The Wine prefix that each case copies, unless the test command has set one up."""
        return f"prefix {wine_prefix.prepared_prefix(output, cls.arch)}"

    def __init__(self, arguments, work, case):
        source = wine_prefix.prepared_prefix(arguments.output, self.arch)
        self.prefix = os.path.join(work, "wine-prefix")
        wine_prefix.copy_prefix(source, self.prefix)
        super().__init__(arguments, work, case)
        self.wine_env = dict(self.desktop.env, WINEPREFIX=self.prefix, WINEARCH=self.arch,
                             **wine_prefix.ENV)
        if self.dpi != 96:
            self.wine("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
                      "REG_DWORD", "/d", str(self.dpi), "/f")

    def wine(self, *command, env=None):
        """Runs a Windows program to its end. Its output goes nowhere: the first program in a
        prefix starts Wine's services, which would hold a pipe open as long as they run."""
        subprocess.run(["wine", *command], env=env or self.wine_env, check=True, timeout=120,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)

    def program_env(self):
        return self.wine_env

    def command(self, program):
        return ["wine", program]

    def ask_window_facts(self, what, caption):
        """Runs the helper window_facts to its end. Its arguments reach it through the Unix
        locale's character set: UTF-8, the C library's own, whichever locales the machine has
        made."""
        return run("wine", self.helper("window_facts"), what, caption, check=False,
                   env=dict(self.wine_env, LC_ALL="C.UTF-8"), timeout=30)

    def read_box(self, box):
        def printed():
            result = self.ask_window_facts("box", box.caption)
            return result.returncode == 0 and parse_copied_box(result.stdout)

        return poll(printed, f"box {box.caption!r} to be read", timeout=30)

    def window_facts(self, what, caption):
        """What the helper window_facts tells of the window of this caption, as lines."""
        result = self.ask_window_facts(what, caption)
        expect(result.returncode == 0, f"no {what} of window {caption!r} to be read "
                                       f"(exit code {result.returncode})")
        return result.stdout.splitlines()

    def window_traits(self, window):
        """What the main window's styles let a user do with it."""
        return set(self.window_facts("traits", "Form1"))

    def control_rectangles(self, window):
        """{class: (left, top, width, height)} of the main window's controls."""
        return {fields[0]: tuple(int(field) for field in fields[1:])
                for fields in (line.split() for line in self.window_facts("controls", "Form1"))}

    def box_icon(self, box):
        return self.window_facts("icon", box.caption)[0]

    def executable_name(self, stem):
        return stem + (".EXE" if stem.isupper() else ".exe")

    def with_overrides(self, overrides, env=None):
        """The program's environment (or env) with more DLL overrides than the prefix's own."""
        return dict(env or self.wine_env,
                    WINEDLLOVERRIDES=f"{wine_prefix.DLL_OVERRIDES};{overrides}")

    def in_code_page(self, code_page):
        """The program's environment in a locale whose ANSI code page is this one, made for the
        case."""
        name = wine_prefix.CODE_PAGE_LOCALES[code_page]
        locales = os.path.join(self.shared_folder(), "locales")
        if not os.path.isdir(os.path.join(locales, name)):
            os.makedirs(locales, exist_ok=True)
            language, charset = name.split(".")
            run("localedef", "--no-archive", "-i", language, "-f", charset,
                os.path.join(locales, name))
        return dict(self.wine_env, LANG=name, LC_ALL=name, LOCPATH=locales)

    def start_with_refused_socket(self, program=None, env=None):
        # Wine's services first, which would otherwise start from the program and go without
        # the sockets library as well.
        self.wine("wineboot")
        # The sockets library cannot be loaded.
        return self.start_program(program, env=self.with_overrides("ws2_32=d", env))

    def close_from_window_menu(self, program):
        """Close in the program's system menu, which Alt+Space opens, by its mnemonic."""
        self.open_own_window_menu(program, "alt+space")
        self.desktop.key("c")

    def start_tracing_sockets(self):
        """The program with Wine's trace of its sockets library, which goes to the program's
        output."""
        return self.start_program(env=dict(self.wine_env, WINEDEBUG="+winsock"))

    def socket_calls(self, program):
        return calls_by_socket(program.output(), WINSOCK_TRACE_CALLS)

    def start_with_planted_library(self):
        """The program copied into a folder that holds a WS2_32.DLL of the tests' own, and
        started from another folder that holds one, with a native WS2_32.DLL allowed before
        Wine's own (n,b): a program that looked for its sockets library in either folder would
        load the planted copy, which ends the process at once."""
        planted = self.helper("planted_library")
        shared = self.shared_folder()
        beside, current = (os.path.join(shared, name) for name in ("program", "current"))
        for folder in (beside, current):
            os.makedirs(folder)
            shutil.copy2(planted, os.path.join(folder, "WS2_32.DLL"))
        program = shutil.copy2(self.arguments.program, beside)
        # Wine's services first, from elsewhere and without the override, so that only the
        # program meets the planted copies.
        self.wine("wineboot")
        return self.start_program(program, env=self.with_overrides("ws2_32=n,b"), cwd=current)

    def start_with_library_search_refused(self):
        return self.start_program(self.helper("library_search_refused"))

    def function_at(self, program, address):
        """The name of the function of the program (a file) that holds the address, from the
        symbols that it carries; None when it carries none, as the shipped program."""
        listed = run("i686-w64-mingw32-nm", "-n", "-C", "--defined-only", program,
                     check=False).stdout
        functions = [(int(fields[0], 16), fields[2]) for fields in
                     (line.split(" ", 2) for line in listed.splitlines())
                     if len(fields) == 3 and fields[1] in ("T", "t")]
        if not functions:
            return None
        holders = [name for start, name in functions if start <= address]
        return holders[-1] if holders else "no function of the program"

    def renamed(self, name, link=False):
        if link:
            raise Failure("Windows programs are not started through links here")
        path = os.path.join(self.shared_folder(), name)
        shutil.copy2(self.arguments.program, path)
        return path

    def __exit__(self, *error):
        run("wineserver", "-k", check=False, env=self.wine_env)
        run("wineserver", "-w", check=False, env=self.wine_env)
        super().__exit__(*error)
        shutil.rmtree(self.prefix, ignore_errors=True)


class Wine32Target(WineTarget):
    name = "wine32"
    arch = "win32"


class Wine64Target(WineTarget):
    name = "wine64"
    arch = "win64"


TARGETS = {target.name: target for target in (
    *map(linux_target, desktops_with_targets()), Wine32Target, Wine64Target)}
