"""One case's world: a network of its own where possible, the listener on the program's port,
a desktop, and the programs it started; and the command line that runs a case."""

import argparse
import ctypes
import os
import shutil
import socket
import sys
import tempfile
import time

from checks import Failure, WAIT, run
from desktop import Desktop
from program import Program
from wayland_desktop import WaylandDesktop

PORT = 6001
SKIP = 77  # SKIP_RETURN_CODE of these tests
CLONE_NEWNET = 0x40000000


def isolate():
    """As root, moves this process (and so all it starts) into a network namespace of its own
    with loopback up, so that nothing else holds the port or sees the traffic; X still connects
    through its socket file. Otherwise ends the case as skipped when the port is taken."""
    if os.geteuid() == 0:
        libc = ctypes.CDLL(None, use_errno=True)
        if libc.unshare(CLONE_NEWNET) != 0:
            raise OSError(ctypes.get_errno(), "unshare(CLONE_NEWNET)")
        run("ip", "link", "set", "lo", "up")
        return
    probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        probe.bind(("127.0.0.1", PORT))
    except OSError as error:
        print(f"SKIP: port {PORT} is taken ({error}); as root each case has a network of its own")
        sys.exit(SKIP)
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
    def __init__(self, arguments, work, layout="us"):
        self.arguments = arguments
        self.work = work
        self.programs = []
        self.target = getattr(arguments, "desktop", "x11")
        self.listener = Listener()
        try:
            self.desktop = (WaylandDesktop if self.target == "wayland" else Desktop)(work, layout)
        except BaseException:
            self.listener.close()
            raise

    def start(self, command, read_box, env=None):
        log = os.path.join(self.work, f"program-{len(self.programs)}.log")
        program = Program(self.desktop, self.desktop.command(command), log,
                          env or self.desktop.env, read_box)
        self.programs.append(program)
        return program

    def shot(self, name):
        """Where a screenshot goes: beside the tests in the build folder."""
        return os.path.join(self.arguments.output,
                            name if self.target == "x11" else f"{self.target}-{name}")

    def __enter__(self):
        return self

    def __exit__(self, *error):
        for program in self.programs:
            program.close()
        self.desktop.close()
        self.listener.close()


def main(cases, add_arguments, make_session):
    """Runs the case named on the command line and says how it went, as ctest reads it."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--output", required=True, help="folder for screenshots and logs")
    add_arguments(parser)
    parser.add_argument("case", choices=sorted(cases))
    arguments = parser.parse_args()
    os.makedirs(arguments.output, exist_ok=True)
    isolate()
    started = time.monotonic()
    work = tempfile.mkdtemp(prefix=f"{arguments.case}-", dir=arguments.output)
    try:
        with make_session(arguments, work) as session:
            cases[arguments.case](session)
    except Failure as failure:
        print(f"FAILED {arguments.case}: {failure} (logs in {work})")
        return 1
    print(f"passed {arguments.case} in {time.monotonic() - started:.1f} s")
    shutil.rmtree(work, ignore_errors=True)
    return 0
