"""Input devices for a headless Wayland compositor's seat, which has none of its own:

    wayland_seat.py

Run as the compositor's user with WAYLAND_DISPLAY set. It adds a virtual pointer, so that the
seat offers a pointer to the clients and the compositor's own cursor commands reach them, and a
virtual keyboard that types everything the tests type. It prints "ready" once both are in place,
then reads commands from standard input, one a line, and answers each with "done" once the
compositor has taken it:

    keys MASK:KEYSYM ...   presses and releases each key with the modifiers of MASK held
                           (1 Shift, 4 Control, 8 Alt, 64 Super); KEYSYM as xkbcommon names it

One keyboard with one keymap serves the whole session: a new keyboard, or a new keymap, reaches
each client as a keymap in a new descriptor, which a client without one free loses its
connection over, and which the client may not have taken yet when the next key comes. The
keymap has a key for every keysym; a keysym it lacks gets a key in a new keymap.

It ends, and the devices go, when standard input closes. Speaks the Wayland wire protocol
itself, so that the tests need no client library."""

import os
import socket
import struct
import sys
import tempfile
import time

DISPLAY = 1  # wl_display's object id
XKB_V1 = 1  # wl_keyboard keymap format
NAMED_KEYS = ["Tab", "ISO_Left_Tab", "Return", "KP_Enter", "space", "BackSpace", "Delete",
              "Escape", "Insert", "Home", "End", "Prior", "Next", "Left", "Right", "Up", "Down",
              "Menu", *(f"F{number}" for number in range(1, 13))]
# Printable ASCII, Latin-1 and the rest of Windows-1252: what the cases type.
CHARACTERS = [*range(0x20, 0x7F), *range(0xA0, 0x100), *map(ord, "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ")]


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


class Keyboard:
    """A virtual keyboard whose keymap gives each keysym a key of its own, with one level; the
    modifiers are set apart from the keys."""

    def __init__(self, connection, manager, seat):
        self.connection = connection
        self.id = connection.new_id()
        connection.send(manager, 0, struct.pack("=II", seat, self.id))
        self.keysyms = NAMED_KEYS + [f"U{code:04X}" for code in CHARACTERS]
        self.upload()

    def upload(self):
        keycodes = "".join(f"<K{index}> = {index + 9};\n"
                           for index in range(len(self.keysyms)))
        symbols = "".join(f"key <K{index}> {{[ {keysym} ]}};\n"
                          for index, keysym in enumerate(self.keysyms))
        keymap = (f"xkb_keymap {{\nxkb_keycodes {{ minimum = 8; maximum = "
                  f"{len(self.keysyms) + 9};\n{keycodes}}};\n"
                  f"xkb_types {{ include \"complete\" }};\n"
                  f"xkb_compat {{ include \"complete\" }};\n"
                  f"xkb_symbols {{\n{symbols}}};\n}};\n").encode() + b"\0"
        with tempfile.TemporaryFile() as file:
            file.write(keymap)
            file.flush()
            self.connection.send(self.id, 0, struct.pack("=II", XKB_V1, len(keymap)),
                                 fds=(file.fileno(),))
            self.connection.roundtrip()

    def modifiers(self, mask):
        self.connection.send(self.id, 2, struct.pack("=IIII", mask, 0, 0, 0))

    def key(self, keysym):
        if keysym not in self.keysyms:
            self.keysyms.append(keysym)
            self.upload()
        code = self.keysyms.index(keysym) + 1  # evdev's, 8 below xkb's
        for state in (1, 0):
            milliseconds = time.monotonic_ns() // 1000000 & 0xFFFFFFFF
            self.connection.send(self.id, 1, struct.pack("=III", milliseconds, code, state))


def main():
    path = os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ["WAYLAND_DISPLAY"])
    connection = Connection(path)
    registry, found = connection.globals()
    seat = connection.bind(registry, found, "wl_seat")
    pointers = connection.bind(registry, found, "zwlr_virtual_pointer_manager_v1")
    keyboards = connection.bind(registry, found, "zwp_virtual_keyboard_manager_v1")
    connection.send(pointers, 0, struct.pack("=II", 0, connection.new_id()))  # the default seat
    keyboard = Keyboard(connection, keyboards, seat)
    print("ready", flush=True)
    for line in sys.stdin:
        command, *words = line.split()
        if command == "keys":
            for word in words:
                mask, keysym = word.split(":")
                if int(mask):
                    keyboard.modifiers(int(mask))
                keyboard.key(keysym)
                if int(mask):
                    keyboard.modifiers(0)
        connection.roundtrip()
        print("done", flush=True)


if __name__ == "__main__":
    main()
