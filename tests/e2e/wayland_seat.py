"""Input devices for a headless Wayland compositor's seat, which has none of its own:

    wayland_seat.py

Run as the compositor's user with WAYLAND_DISPLAY set. It adds a virtual pointer, so that the
seat offers a pointer to the clients and the compositor's own cursor commands reach them, and a
virtual keyboard that holds modifiers while a button is pressed. It prints "ready" once both are
in place, then reads commands from standard input, one a line, and answers each with "done"
once the compositor has taken it:

    modifiers MASK    the keyboard's depressed modifiers (1 Shift, 4 Control, 8 Alt, 64 Super)

It ends, and the devices go, when standard input closes. Speaks the Wayland wire protocol
itself, so that the tests need no client library."""

import os
import socket
import struct
import sys
import tempfile

DISPLAY = 1  # wl_display's object id
KEYMAP = b"""xkb_keymap {
    xkb_keycodes { include "evdev+aliases(qwerty)" };
    xkb_types { include "complete" };
    xkb_compat { include "complete" };
    xkb_symbols { include "pc+us+inet(evdev)" };
};\0"""
XKB_V1 = 1  # wl_keyboard keymap format


def string(text):
    data = text.encode() + b"\0"
    return struct.pack("=I", len(data)) + data + b"\0" * (-len(data) % 4)


class Connection:
    def __init__(self, path):
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.connect(path)
        self.next_id = DISPLAY + 1
        self.buffer = b""

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, target, opcode, arguments=b"", fds=()):
        message = struct.pack("=II", target, (8 + len(arguments)) << 16 | opcode) + arguments
        control = [(socket.SOL_SOCKET, socket.SCM_RIGHTS, struct.pack(f"={len(fds)}i", *fds))]
        self.socket.sendmsg([message], control if fds else [])

    def events(self):
        """(object, opcode, arguments) of the events that come, for ever."""
        while True:
            while len(self.buffer) >= 8:
                target, word = struct.unpack_from("=II", self.buffer)
                size = word >> 16
                if len(self.buffer) < size:
                    break
                arguments, self.buffer = self.buffer[8:size], self.buffer[size:]
                if target == DISPLAY and word & 0xFFFF == 0:
                    message = arguments[12:].rstrip(b"\0")
                    raise SystemExit(f"protocol error: {message!r}")
                yield target, word & 0xFFFF, arguments
            data = self.socket.recv(65536)
            if not data:
                raise SystemExit("the compositor closed the connection")
            self.buffer += data

    def roundtrip(self):
        """Returns once the compositor has handled every request sent before."""
        callback = self.new_id()
        self.send(DISPLAY, 0, struct.pack("=I", callback))  # wl_display.sync
        for target, _, _ in self.events():
            if target == callback:
                return

    def globals(self):
        """{interface: (name, version)} of the compositor's globals."""
        registry = self.new_id()
        self.send(DISPLAY, 1, struct.pack("=I", registry))  # wl_display.get_registry
        callback = self.new_id()
        self.send(DISPLAY, 0, struct.pack("=I", callback))
        found = {}
        for target, opcode, arguments in self.events():
            if target == callback:
                return registry, found
            if target == registry and opcode == 0:  # wl_registry.global
                name, length = struct.unpack_from("=II", arguments)
                interface = arguments[8:8 + length - 1].decode()
                version = struct.unpack_from("=I", arguments, 8 + length + (-length % 4))[0]
                found[interface] = (name, version)

    def bind(self, registry, found, interface, version=1):
        name, _ = found[interface]
        new = self.new_id()
        self.send(registry, 0, struct.pack("=I", name) + string(interface) +
                  struct.pack("=II", version, new))  # wl_registry.bind
        return new


def main():
    path = os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ["WAYLAND_DISPLAY"])
    connection = Connection(path)
    registry, found = connection.globals()
    seat = connection.bind(registry, found, "wl_seat")
    pointers = connection.bind(registry, found, "zwlr_virtual_pointer_manager_v1")
    keyboards = connection.bind(registry, found, "zwp_virtual_keyboard_manager_v1")
    connection.send(pointers, 0, struct.pack("=II", 0, connection.new_id()))  # the default seat
    keyboard = connection.new_id()
    connection.send(keyboards, 0, struct.pack("=II", seat, keyboard))
    with tempfile.TemporaryFile() as keymap:
        keymap.write(KEYMAP)
        keymap.flush()
        connection.send(keyboard, 0, struct.pack("=II", XKB_V1, len(KEYMAP)),
                        fds=(keymap.fileno(),))
        connection.roundtrip()
    print("ready", flush=True)
    for line in sys.stdin:
        command, *words = line.split()
        if command == "modifiers":
            connection.send(keyboard, 2, struct.pack("=IIII", int(words[0]), 0, 0, 0))
        connection.roundtrip()
        print("done", flush=True)


if __name__ == "__main__":
    main()
