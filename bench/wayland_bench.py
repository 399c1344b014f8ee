"""The program on Wayland against the bare Qt program, both on a headless sway with the
end-to-end tests' own virtual keyboard:

    wayland_bench.py OURS BARE [key=value...]

Prints rows of the results table. Keys: runs (starts of each program timed), blocks and
presses (blocks of Space presses on each program, taken in turn while both run), gap (seconds
between presses). A start is timed from the start of the process to the compositor's news of its
window, which it gives once the window's first frame has come: its first paint. A press goes
through the compositor's virtual keyboard, a round trip of the seat's own before the key reaches
the program, and is timed to its datagram, read here on 127.0.0.1:6001; its processor time is
that of all of the program's threads."""

import json
import os
import socket
import statistics
import struct
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

from sway_desktop import SwayDesktop  # noqa: E402

IPC_MAGIC = b"i3-ipc"
IPC_SUBSCRIBE = 2
IPC_WINDOW_EVENT = 0x80000003
TARGET = 1.05  # processor time and key-to-wire
STARTUP_TARGET = 1.10


class WindowNews:
    """The compositor's window events, as its IPC socket sends them."""

    def __init__(self, path):
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.connect(path)
        payload = json.dumps(["window"]).encode()
        self.socket.sendall(IPC_MAGIC + struct.pack("=II", len(payload), IPC_SUBSCRIBE) + payload)
        _, reply = self._message()
        if not json.loads(reply).get("success"):
            raise RuntimeError("the compositor refused the subscription to its window events")

    def _exactly(self, size):
        data = b""
        while len(data) < size:
            chunk = self.socket.recv(size - len(data))
            if not chunk:
                raise RuntimeError("the compositor closed its IPC socket")
            data += chunk
        return data

    def _message(self):
        header = self._exactly(len(IPC_MAGIC) + 8)
        size, kind = struct.unpack("=II", header[len(IPC_MAGIC):])
        return kind, self._exactly(size)

    def wait_for_new_window(self, pid, timeout=30):
        """The time the compositor told of a new window of the process."""
        self.socket.settimeout(timeout)
        while True:
            kind, body = self._message()
            if kind != IPC_WINDOW_EVENT:
                continue
            event = json.loads(body)
            if event.get("change") == "new" and event["container"].get("pid") == pid:
                return time.monotonic()

    def close(self):
        self.socket.close()


def cpu_seconds(pid):
    """The processor time that all of the process's threads have had, from their schedstat."""
    total = 0
    tasks = f"/proc/{pid}/task"
    for task in os.listdir(tasks):
        try:
            with open(f"{tasks}/{task}/schedstat") as stat:
                total += int(stat.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total / 1e9


class Bench:
    def __init__(self, desktop, programs, keys):
        self.desktop = desktop
        self.programs = programs  # ours, then the bare program, as the desktop's user reaches them
        self.keys = keys
        self.news = WindowNews(desktop.ipc_socket)
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.listener.bind(("127.0.0.1", 6001))
        self.listener.settimeout(5)

    def start(self, program):
        """Starts the program; returns its process and the milliseconds to its window's news."""
        started = time.monotonic()
        process = self.desktop.start([program], os.path.basename(program) + ".log")
        shown = self.news.wait_for_new_window(process.pid)
        return process, (shown - started) * 1000

    def stop(self, process):
        process.kill()
        process.wait()

    def press(self):
        """Space through the virtual keyboard; the microseconds until its datagram arrives."""
        started = time.monotonic()
        self.desktop.key("space")
        self.listener.recv(65536)
        return (time.monotonic() - started) * 1e6

    def startups(self):
        times = {program: [] for program in self.programs}
        runs = int(self.keys.get("runs", 20))
        for run in range(2 + runs):  # the first two of each warm up
            for program in self.programs:
                process, ms = self.start(program)
                self.stop(process)
                if run >= 2:
                    times[program].append(ms)
        return times

    def block(self, process, cpu, wire):
        self.desktop.swaymsg(f"[pid={process.pid}]", "focus")
        gap = float(self.keys.get("gap", 0.001))
        for _ in range(20):
            self.press()
            time.sleep(gap)
        presses = int(self.keys.get("presses", 200))
        before = cpu_seconds(process.pid)
        times = []
        for _ in range(presses):
            times.append(self.press())
            time.sleep(gap)
        cpu.append((cpu_seconds(process.pid) - before) / presses * 1e6)
        wire.append(statistics.median(times))

    def presses(self):
        cpu = {program: [] for program in self.programs}
        wire = {program: [] for program in self.programs}
        processes = []
        try:
            for program in self.programs:
                process, _ = self.start(program)
                processes.append(process)
                # The box has the focus at start; Tab gives it to the button.
                self.desktop.swaymsg(f"[pid={process.pid}]", "focus")
                self.desktop.key("Tab")
            for block in range(int(self.keys.get("blocks", 16))):
                order = range(len(processes)) if block % 2 == 0 else reversed(range(len(processes)))
                for at in order:
                    self.block(processes[at], cpu[self.programs[at]], wire[self.programs[at]])
        finally:
            for process in processes:
                self.stop(process)
        return cpu, wire


def row(what, ours, bare, ratio, target):
    cell = f"≤ {target:.2f}: " + ("met" if ratio <= target else "**over**")
    print(f"| 7. {what} (Wayland, sway) | {ours} | {bare} (bare Qt program) | {ratio:.2f} "
          f"| {cell} |", flush=True)


def spread(values):
    """The median, with the least and the greatest block."""
    return f"{statistics.median(values):.1f} µs ({min(values):.0f}–{max(values):.0f})"


def paired(ours, bare):
    """The median of the blocks' own ratios, each of ours against the bare block beside it."""
    return statistics.median(o / b for o, b in zip(ours, bare))


def main():
    ours, bare = sys.argv[1:3]
    keys = dict(argument.split("=", 1) for argument in sys.argv[3:])
    folder = tempfile.mkdtemp(prefix="udpline-wayland-bench-")
    desktop = SwayDesktop(folder)
    try:
        programs = [desktop.reachable(ours), desktop.reachable(bare)]
        bench = Bench(desktop, programs, keys)
        times = bench.startups()
        a, b = (statistics.median(times[program]) for program in programs)
        row(f"start-up to first frame shown, median of {len(times[programs[0]])}",
            f"{a:.1f} ms", f"{b:.1f} ms", a / b, STARTUP_TARGET)
        cpu, wire = bench.presses()
        blocks = f"median of {len(cpu[programs[0]])} blocks of {keys.get('presses', 200)}"
        row(f"processor time per Space press, {blocks}", spread(cpu[programs[0]]),
            spread(cpu[programs[1]]), paired(cpu[programs[0]], cpu[programs[1]]), TARGET)
        row(f"key-to-wire through the virtual keyboard, {blocks}", spread(wire[programs[0]]),
            spread(wire[programs[1]]), paired(wire[programs[0]], wire[programs[1]]),
            TARGET)
    finally:
        desktop.close()


if __name__ == "__main__":
    main()
