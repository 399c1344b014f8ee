"""Runs one end-to-end case on one target, each on a desktop of its own:

    run_case.py --target TARGET --program PATH --output FOLDER [HELPERS] CASE
    run_case.py --target TARGET --list      the target's cases
    run_case.py --targets PROGRAM           the targets of the linux or the windows program
    run_case.py --prepared                  the targets whose cases share what prepare.py makes

TARGET is one of targets.py, CASE one of cases.py that the target offers all it needs. PATH may
be an installed program. The helpers, needed only by the cases that use them:

    --deny PATH              Linux: runs a program that may not have a UDP socket, or threads
    --window-facts PATH      Windows: prints a message box's caption, text, buttons and icon,
                             what a window's styles offer, its controls' rectangles
    --planted-library PATH   Windows: a WS2_32.DLL that ends any process that loads it
    --library-search-refused PATH
                             Windows: the program built so that its start is refused the
                             change of its library search

Screenshots go to FOLDER; a failed case's logs stay in a folder of its own inside it. The Wine
prefix is a copy of $WINEPREFIX (win32) or $UDPLINE_WINEPREFIX64 (win64) when that one is set
up (the test command prepares both), else of one made once in FOLDER."""

import argparse
import os
import shutil
import sys
import tempfile
import time

from cases import CASES
from checks import Failure
from desktop import CAPABILITIES
from session import isolate, missing_program, skip
from targets import TARGETS


def cases_of(target):
    """The cases whose needs the target offers; a need that nothing could offer is an error."""
    known = CAPABILITIES.keys() | {f"{program} program" for program in ("linux", "windows")}
    for name, case in CASES.items():
        for need in case.needs:
            if need not in known:
                raise ValueError(f"case {name} needs {need!r}, which no target can offer")
    for other in TARGETS.values():
        for lack in other.DESKTOP.LACKS:
            if lack not in CAPABILITIES:
                raise ValueError(f"{other.DESKTOP.__name__} lacks {lack!r}, no capability")
    offers = TARGETS[target].offers()
    return [name for name, case in CASES.items() if offers >= frozenset(case.needs)]


def listing(arguments):
    """The lines that a listing asks for, or None when a case is to run."""
    if arguments.targets:
        return [name for name, target in TARGETS.items() if target.PROGRAM == arguments.targets]
    if arguments.prepared:
        return [name for name, target in TARGETS.items() if target.PREPARES]
    if arguments.list:
        return cases_of(arguments.target)
    return None


def parse_arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--target", choices=sorted(TARGETS))
    parser.add_argument("--list", action="store_true", help="print the target's cases")
    parser.add_argument("--targets", choices=("linux", "windows"),
                        help="print the targets of the program")
    parser.add_argument("--prepared", action="store_true",
                        help="print the targets that prepare.py makes something for")
    parser.add_argument("--program", help="the program under test")
    parser.add_argument("--output", help="folder for screenshots and logs")
    parser.add_argument("--deny")
    parser.add_argument("--window-facts")
    parser.add_argument("--planted-library")
    parser.add_argument("--library-search-refused")
    parser.add_argument("case", nargs="?")
    arguments = parser.parse_args()
    if (arguments.list or not (arguments.targets or arguments.prepared)) and not arguments.target:
        parser.error("--target is needed to list or run its cases")
    if not (arguments.list or arguments.targets or arguments.prepared):
        if not arguments.program or not arguments.output:
            parser.error("--program and --output are needed to run a case")
        if arguments.case not in cases_of(arguments.target):
            parser.error(f"no case {arguments.case!r} on {arguments.target}; "
                         f"there are: {', '.join(cases_of(arguments.target))}")
    return arguments


def keep(work, output):
    """A failed case's folder, in the output folder if it is elsewhere."""
    if os.path.dirname(work) == output:
        return work
    kept = os.path.join(output, os.path.basename(work))
    # Whatever cannot be copied (a socket left behind) is no log.
    shutil.copytree(work, kept, symlinks=True, ignore_dangling_symlinks=True,
                    copy_function=copy_if_regular)
    shutil.rmtree(work, ignore_errors=True)
    return kept


def copy_if_regular(source, target):
    if os.path.isfile(source):
        shutil.copy2(source, target)


def main():
    """Runs the case named on the command line and says how it went, as ctest reads it."""
    arguments = parse_arguments()
    listed = listing(arguments)
    if listed is not None:
        for line in listed:
            print(line)
        return 0
    arguments.output = os.path.abspath(arguments.output)
    os.makedirs(arguments.output, exist_ok=True)
    target = TARGETS[arguments.target]
    missing = target.missing()
    if missing:
        skip(f"{arguments.target} needs {', '.join(missing)}, which this machine does not have")
    isolate()
    started = time.monotonic()
    name = f"{arguments.target}.{arguments.case}"
    # A desktop whose user is not the test's own needs a folder that user can reach, which the
    # output folder, somewhere in a checkout, may not be: the system's temporary one is.
    work = tempfile.mkdtemp(prefix=f"{name}-",
                            dir=None if target.user_of_its_own() else arguments.output)
    case = CASES[arguments.case]
    try:
        with target(arguments, work, case) as session:
            case.run(session)
    except BaseException as error:
        program = missing_program(error)
        if program:
            shutil.rmtree(work, ignore_errors=True)
            skip(f"the case runs {program}, which this machine does not have")
        kept = keep(work, arguments.output)
        if not isinstance(error, Failure):
            raise
        print(f"FAILED {name}: {error} (logs in {kept})")
        return 1
    print(f"passed {name} in {time.monotonic() - started:.1f} s")
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
