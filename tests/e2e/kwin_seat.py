"""The keyboard, the pointer and the window list of a KWin session, as its own tools reach them
over Wayland:

    kwin_seat.py

Run as the compositor's user with WAYLAND_DISPLAY set, in a session that lets any client use
KWin's privileged protocols. Keys, the pointer and its buttons go through KWin's fake input
(org_kde_kwin_fake_input); the windows are read as a taskbar reads them
(org_kde_plasma_window_management). It prints "ready", then reads commands from standard input,
one a line, and answers each once KWin has taken it:

    keys [+-]CODE ...   presses (+) or releases (-) each key, by its evdev code
    move X Y            the pointer to a point of the layout
    button CODE STATE   a button (evdev code) pressed (1) or released (0)
    state UUID MASK ON  sets the state flags of MASK of the window to those of ON, as a taskbar
                        minimizes or activates a window
    windows             answers with one line of JSON: every window that is mapped, with its
                        title, app id, process, state flags, frame rectangle and icon name

Every other command is answered with "done"."""

import json
import os
import struct
import sys

from wayland_seat import Connection, string

FAKE_INPUT_VERSION = 4
WINDOW_MANAGEMENT_VERSION = 16
# org_kde_plasma_window events, by opcode.
TITLE, APP_ID, STATE, ICON_NAME, UNMAPPED, GEOMETRY, PID = 0, 1, 2, 4, 5, 8, 10


def fixed(value):
    return int(value * 256)


def text_argument(arguments):
    length = struct.unpack_from("=I", arguments)[0]
    return arguments[4:4 + length - 1].decode()


class ReusingConnection(Connection):
    """A connection that reuses the ids that the compositor has let go, as Wayland's own
    client library does: a compositor may refuse a new id beyond ones it has freed."""

    def __init__(self, path):
        super().__init__(path)
        self.freed = []

    def new_id(self):
        return self.freed.pop() if self.freed else super().new_id()


class Session:
    def __init__(self, connection):
        self.connection = connection
        self.windows = {}  # object id: facts
        registry, found = connection.globals()
        self.input = connection.bind(registry, found, "org_kde_kwin_fake_input",
                                     FAKE_INPUT_VERSION)
        connection.send(self.input, 0, string("udpline tests") + string("drive the program"))
        self.manager = connection.bind(registry, found, "org_kde_plasma_window_management",
                                       min(found["org_kde_plasma_window_management"][1],
                                           WINDOW_MANAGEMENT_VERSION))
        self.roundtrip()
        self.roundtrip()

    def roundtrip(self):
        callback = self.connection.new_id()
        self.connection.send(1, 0, struct.pack("=I", callback))
        for target, opcode, arguments in self.connection.events():
            if target == callback:
                return
            self.handle(target, opcode, arguments)

    def handle(self, target, opcode, arguments):
        if target == 1 and opcode == 1:  # wl_display.delete_id
            self.connection.freed.append(struct.unpack_from("=I", arguments)[0])
            return
        if target == self.manager and opcode == 4:  # window_with_uuid
            uuid = text_argument(arguments[4:])
            window = self.connection.new_id()
            self.connection.send(self.manager, 2, struct.pack("=I", window) + string(uuid))
            self.windows[window] = {"uuid": uuid, "title": "", "app_id": "", "pid": 0,
                                    "state": 0, "geometry": None, "icon": ""}
            return
        facts = self.windows.get(target)
        if facts is None:
            return
        if opcode == TITLE:
            facts["title"] = text_argument(arguments)
        elif opcode == APP_ID:
            facts["app_id"] = text_argument(arguments)
        elif opcode == STATE:
            facts["state"] = struct.unpack_from("=I", arguments)[0]
        elif opcode == ICON_NAME:
            facts["icon"] = text_argument(arguments)
        elif opcode == GEOMETRY:
            facts["geometry"] = struct.unpack_from("=iiII", arguments)
        elif opcode == PID:
            facts["pid"] = struct.unpack_from("=I", arguments)[0]
        elif opcode == UNMAPPED:
            del self.windows[target]

    def run(self, command, words):
        if command == "keys":
            for word in words:
                self.connection.send(self.input, 10,
                                     struct.pack("=II", int(word[1:]), word[0] == "+"))
        elif command == "move":
            x, y = (float(word) for word in words)
            self.connection.send(self.input, 9, struct.pack("=ii", fixed(x), fixed(y)))
        elif command == "state":
            window = next(id for id, facts in self.windows.items() if facts["uuid"] == words[0])
            self.connection.send(window, 0, struct.pack("=II", int(words[1]), int(words[2])))
        elif command == "button":
            self.connection.send(self.input, 2, struct.pack("=II", *map(int, words)))
        self.roundtrip()
        if command == "windows":
            self.roundtrip()  # the facts of the windows that the one before made
            return json.dumps(list(self.windows.values()))
        return "done"


def main():
    path = os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ["WAYLAND_DISPLAY"])
    session = Session(ReusingConnection(path))
    print("ready", flush=True)
    for line in sys.stdin:
        command, *words = line.split()
        print(session.run(command, words), flush=True)


if __name__ == "__main__":
    main()
