"""The keyboard, the pointer and the shell of a headless GNOME Shell, as remote desktop tools
reach them over the session bus:

    gnome_seat.py

Run as the shell's user with DBUS_SESSION_BUS_ADDRESS set. Keys and the pointer go through
mutter's remote desktop service, a session of which lives as long as the connection that made
it: so one process holds it. It prints "ready" once the session has started, then reads commands
from standard input, one a line, and answers each:

    keys [+-]KEYSYM ...  presses (+) or releases (-) each key, by its X keysym (a number)
    move X Y             the pointer to a point of the screen
    button CODE STATE    a button (evdev code) pressed (1) or released (0)
    eval CODE            runs the JavaScript code in the shell and answers with its result, a
                         line of JSON (the shell must be in its unsafe mode)

Every other command is answered with "done"."""

import json
import sys

from jeepney import DBusAddress, new_method_call
from jeepney.io.blocking import open_dbus_connection

MUTTER = "org.gnome.Mutter"
REMOTE_DESKTOP = DBusAddress("/org/gnome/Mutter/RemoteDesktop", f"{MUTTER}.RemoteDesktop",
                             f"{MUTTER}.RemoteDesktop")
SCREEN_CAST = DBusAddress("/org/gnome/Mutter/ScreenCast", f"{MUTTER}.ScreenCast",
                          f"{MUTTER}.ScreenCast")
SHELL = DBusAddress("/org/gnome/Shell", "org.gnome.Shell", "org.gnome.Shell")


class Seat:
    def __init__(self):
        self.bus = open_dbus_connection(bus="SESSION")
        path, = self.call(REMOTE_DESKTOP, "CreateSession")
        self.session = DBusAddress(path, REMOTE_DESKTOP.bus_name,
                                   f"{MUTTER}.RemoteDesktop.Session")
        properties = DBusAddress(path, REMOTE_DESKTOP.bus_name, "org.freedesktop.DBus.Properties")
        (_, session_id), = self.call(properties, "Get", "ss",
                                     (self.session.interface, "SessionId"))
        cast_path, = self.call(SCREEN_CAST, "CreateSession", "a{sv}",
                               ({"remote-desktop-session-id": ("s", session_id)},))
        cast = DBusAddress(cast_path, SCREEN_CAST.bus_name, f"{MUTTER}.ScreenCast.Session")
        # The pointer's absolute motion is in a stream's coordinates: the whole monitor's.
        self.stream, = self.call(cast, "RecordMonitor", "sa{sv}", ("", {}))
        self.call(self.session, "Start")

    def call(self, address, method, signature=None, body=()):
        reply = self.bus.send_and_get_reply(new_method_call(address, method, signature, body))
        if reply.header.message_type.name == "error":
            raise SystemExit(f"{method}: {reply.body}")
        return reply.body

    def run(self, command, words):
        if command == "keys":
            for word in words:
                self.call(self.session, "NotifyKeyboardKeysym", "ub",
                          (int(word[1:]), word[0] == "+"))
        elif command == "move":
            x, y = (float(word) for word in words)
            self.call(self.session, "NotifyPointerMotionAbsolute", "sdd", (self.stream, x, y))
        elif command == "button":
            self.call(self.session, "NotifyPointerButton", "ib",
                      (int(words[0]), words[1] == "1"))
        elif command == "eval":
            succeeded, result = self.call(SHELL, "Eval", "s", (" ".join(words),))
            return json.dumps({"ok": succeeded, "result": result})
        return "done"


def main():
    seat = Seat()
    print("ready", flush=True)
    for line in sys.stdin:
        command, *words = line.split(" ")
        print(seat.run(command, [word.strip() for word in words]), flush=True)


if __name__ == "__main__":
    main()
