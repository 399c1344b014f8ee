"""How the Windows program finds its sockets library, under Wine: a copy planted beside the
program and in the folder it is started from is never loaded, and without the library the
program reports the failure at start-up with an address from its linker's map.

    library_cases.py --program PATH.exe --read-message-box PATH.exe --planted-library PATH.DLL
                     --output FOLDER CASE

The harness is that of the end-to-end tests, beside this folder."""

import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from cases import press_button, typing  # noqa: E402
from checks import Failure, expect, expect_equal  # noqa: E402
from session import main  # noqa: E402
from wine_cases import WineSession  # noqa: E402


def with_override(session, override):
    env = dict(session.wine_env)
    env["WINEDLLOVERRIDES"] = f"{env['WINEDLLOVERRIDES']};{override}"
    return env


def planted_library_is_not_loaded(session):
    """A native WS2_32.DLL is allowed (n,b) and lies beside the program and in the current
    folder: the program still starts, on the system's library, and sends."""
    folder = os.path.join(session.work, "program")
    current = os.path.join(session.work, "current")
    for place in (folder, current):
        os.makedirs(place)
        shutil.copy(session.arguments.planted_library, os.path.join(place, "WS2_32.DLL"))
    program_path = shutil.copy(session.arguments.program, folder)
    os.chdir(current)
    program = session.start(["wine", program_path], session.read_box,
                            with_override(session, "ws2_32=n,b"))
    try:
        program.main_window()
    except Failure as failure:
        with open(os.path.join(session.work, "program-0.log"), errors="replace") as log:
            raise Failure(f"{failure}; exit code {program.process.poll()}, output:\n{log.read()}")
    typing("planted")(session.desktop)
    press_button(session.desktop)
    expect_equal(session.listener.receive()[0], b"planted", "datagram")


STARTUP_ERROR = re.compile(
    r"Exception EIdSocketError in module (?P<module>[^ ]+) at (?P<address>[0-9A-F]{8})\.\r\n"
    r"Socket Error # 10091\r\nNetwork subsystem is unavailable\.\r\n")


def function_at(program, address):
    """The name of the function that holds address, from the program's symbols, which are its
    linker's map; None for a program shipped without them."""
    listed = subprocess.run(["i686-w64-mingw32-nm", "-n", "-C", "--defined-only", program],
                            capture_output=True, text=True)
    holder = None
    for line in listed.stdout.splitlines():
        fields = line.split(" ", 2)
        if len(fields) == 3 and fields[1] in "Tt" and int(fields[0], 16) <= address:
            holder = fields[2]
    return holder


def missing_library_gives_the_start_up_report(session):
    # For every Wine process of the session: the box reader, started with other overrides than
    # the program's, waits for a Wine of its own that never comes up.
    session.wine_env = with_override(session, "ws2_32=d")
    program = session.start(["wine", session.arguments.program], session.read_box,
                            session.wine_env)
    box = program.message_box("Application Error")
    caption, text, buttons = box.contents()
    expect_equal((caption, buttons), ("Application Error", ["OK"]), "start-up error box")
    match = STARTUP_ERROR.fullmatch(text)
    expect(match, f"start-up error text: {text!r}")
    expect_equal(match["module"], os.path.basename(session.arguments.program), "module")
    address = int(match["address"], 16)
    holder = function_at(session.arguments.program, address)
    if holder is not None:
        expect(holder.startswith("EIdSocketError::EIdSocketError("),
               f"address {match['address']} is in {holder}, not where the error is raised")
    expect_equal(program.windows_named("Form1"), [], "main windows")
    box.press_ok()
    expect_equal(program.exit_code(), 1, "exit code")


CASES = {
    "planted_library_is_not_loaded": planted_library_is_not_loaded,
    "missing_library_gives_the_start_up_report": missing_library_gives_the_start_up_report,
}


def add_arguments(parser):
    parser.add_argument("--program", required=True)
    parser.add_argument("--read-message-box", required=True)
    parser.add_argument("--planted-library", required=True)


if __name__ == "__main__":
    sys.exit(main(CASES, add_arguments, WineSession))
