"""The program under test: started on a desktop, with its windows, exit code and UDP sockets."""

import os
import subprocess

from checks import Failure, poll, stop, WAIT
from message_box import MessageBox


class Program:
    def __init__(self, desktop, command, log_path, env, read_box, cwd=None, path=None):
        """path: the program's file, where the command starts it through another."""
        self.desktop = desktop
        self.path = path
        self.read_box = read_box
        self.log_path = log_path
        with open(log_path, "wb") as log:
            self.process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=log,
                                            stderr=log, env=env, cwd=cwd)

    @property
    def pid(self):
        return self.process.pid

    def main_window(self):
        self.window = self.desktop.find_window(self.pid, "Form1")
        return self.window

    def wait_for_focus(self):
        """Until the main window has the keyboard, as after a message box."""
        poll(lambda: self.desktop.focused_window() == self.window, "the main window's focus")

    def windows_named(self, name):
        return self.desktop.windows(self.pid, name)

    def message_box(self, caption, timeout=WAIT):
        return MessageBox(self.desktop, self.pid, caption, self.read_box, timeout)

    def exit_code(self, timeout=WAIT):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not exit within {timeout:g} s") from None

    def output(self):
        """What the program wrote to its standard output and error."""
        with open(self.log_path, "rb") as log:
            return log.read().decode(errors="replace")

    def lowest_free_descriptor(self):
        used = {int(name) for name in os.listdir(f"/proc/{self.pid}/fd")}
        return min(set(range(len(used) + 1)) - used)

    def udp_sockets(self):
        """The program's UDP sockets as {inode: local port}, the port 0 while unbound."""
        ports = bound_udp_ports()
        found = {}
        folder = f"/proc/{self.pid}/fd"
        for name in os.listdir(folder):
            path = os.path.join(folder, name)
            try:
                target = os.readlink(path)
                # Unbound UDP sockets are in no table of /proc/net: the socket names its kind.
                kind = os.getxattr(path, "system.sockprotoname")
            except OSError:
                continue  # closed meanwhile, or no socket
            if kind.rstrip(b"\0") in (b"UDP", b"UDPv6"):
                inode = int(target[len("socket:["):-1])
                found[inode] = ports.get(inode, 0)
        return found

    def close(self):
        stop(self.process)


def bound_udp_ports():
    """{socket inode: local port} of the bound UDP sockets in this network namespace."""
    ports = {}
    for table in ("/proc/net/udp", "/proc/net/udp6"):
        with open(table) as lines:
            next(lines)
            for line in lines:
                fields = line.split()
                ports[int(fields[9])] = int(fields[1].rsplit(":", 1)[1], 16)
    return ports
