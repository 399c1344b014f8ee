"""End-to-end cases for the Windows program under Wine, each on a desktop of its own with a Wine
server of its own:

    wine_cases.py --program PATH.exe --read-message-box PATH.exe --output FOLDER CASE

The Wine prefix is a copy of $WINEPREFIX when that one is set up (the test command prepares
it), else of one made once in the output folder."""

import fcntl
import functools
import os
import shutil
import sys

from cases import press_button, sends_what_the_box_holds, typing, window_manager_close_exits_0
from checks import expect_equal, poll, run
from message_box import parse_copied_box
from session import Session, main

# The system code page follows the locale: Windows-1252, in which "é" is one byte.
LOCALE = "en_US.UTF-8"
WINE_ENV = {
    "WINEARCH": "win32",
    "WINEDEBUG": "-all",
    "LANG": LOCALE,
    "LC_ALL": LOCALE,
    # No Mono and Gecko, which Wine would offer to download, and no menu entries on the host.
    "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",
}


def prepared_prefix(output):
    """A set-up Wine prefix to copy from."""
    given = os.environ.get("WINEPREFIX")
    if given and os.path.exists(os.path.join(given, ".ready")):
        return given
    prefix = os.path.join(output, "wine-prefix")
    with open(os.path.join(output, "wine-prefix.lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)  # cases in parallel make it once
        if not os.path.exists(os.path.join(prefix, ".ready")):
            shutil.rmtree(prefix, ignore_errors=True)
            env = dict(os.environ, WINEPREFIX=prefix, **WINE_ENV)
            run("wineboot", "--init", env=env, timeout=300)
            run("wineserver", "-w", env=env, timeout=300)
            open(os.path.join(prefix, ".ready"), "w").close()
    return prefix


def copy_prefix(source, target):
    """Links the prefix's files into a copy of its folders, but copies the registry, which the
    Wine server writes. A prefix of its own also gives the case a Wine server of its own, in
    the case's network namespace and on the case's desktop."""
    shutil.copytree(source, target, symlinks=True, copy_function=link_or_copy)
    for name in os.listdir(target):
        if name.endswith(".reg"):
            path = os.path.join(target, name)
            os.remove(path)
            shutil.copy2(os.path.join(source, name), path)


def link_or_copy(source, target):
    try:
        os.link(source, target)
    except OSError:
        shutil.copy2(source, target)


class WineSession(Session):
    def __init__(self, arguments, work):
        source = prepared_prefix(arguments.output)
        self.prefix = os.path.join(work, "wine-prefix")
        copy_prefix(source, self.prefix)
        # A French keyboard has "é" on a key of its own.
        super().__init__(arguments, work, layout="fr")
        self.wine_env = dict(self.desktop.env, WINEPREFIX=self.prefix, **WINE_ENV)

    def started(self):
        program = self.start(["wine", self.arguments.program], self.read_box, self.wine_env)
        program.main_window()
        return program

    def read_box(self, box):
        def printed():
            result = run("wine", self.arguments.read_message_box, box.caption, check=False,
                         env=self.wine_env, timeout=30)
            return result.returncode == 0 and parse_copied_box(result.stdout)

        return poll(printed, f"box {box.caption!r} to be read", timeout=30)

    def __exit__(self, *error):
        run("wineserver", "-k", check=False, env=self.wine_env)
        run("wineserver", "-w", check=False, env=self.wine_env)
        super().__exit__(*error)
        shutil.rmtree(self.prefix, ignore_errors=True)


def oversize_text_shows_the_error_and_the_next_command_sends(session):
    program = session.started()
    desktop = session.desktop
    desktop.paste("x" * 70000)
    press_button(desktop)
    box = program.message_box("udpline")
    expect_equal(box.contents(), ("udpline", "Package Size Too Big.", ["OK"]), "error box")
    desktop.screenshot(box.window, session.shot("udpline-wine-error.png"))
    box.press_ok()
    expect_equal(session.listener.pending(), [], "datagrams of the failed command")
    program.wait_for_focus()
    desktop.key("shift+Tab")
    desktop.type("after")
    press_button(desktop)
    expect_equal(session.listener.receive()[0], b"after", "datagram after the failure")


CASES = {
    "sends_the_trimmed_text": functools.partial(sends_what_the_box_holds, typing("  hello  "),
                                                b"hello"),
    "sends_windows_1252": functools.partial(sends_what_the_box_holds, typing("é"), b"\xe9"),
    "oversize_text_shows_the_error_and_the_next_command_sends":
        oversize_text_shows_the_error_and_the_next_command_sends,
    "window_manager_close_exits_0": functools.partial(window_manager_close_exits_0,
                                                      "udpline-wine.png"),
}


def add_arguments(parser):
    parser.add_argument("--program", required=True)
    parser.add_argument("--read-message-box", required=True)


if __name__ == "__main__":
    sys.exit(main(CASES, add_arguments, WineSession))
