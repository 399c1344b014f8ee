"""GNOME Shell on Wayland, headless and private to one case: keys and the pointer through
mutter's remote desktop service, the windows and the screen through the shell itself, which a
small extension of the tests' own puts in its unsafe mode (gnome_seat.py holds both).

The shell needs a system bus, for which a bus of the case's own stands in, and pipewire with
its session manager for the remote desktop's screen stream. It starts in the Overview, where
a new window gets no focus: the Overview is hidden first, as the session's first minute hides
it for a user. Qt draws the windows' decorations itself here."""

import json
import os
import shutil
import subprocess

from checks import expect, poll, WAIT
from message_box import program_has_focus_in
from desktop import MUTTER_KEEPS_THE_CLIPBOARD
from wayland_desktop import WindowListDesktop

HERE = os.path.dirname(os.path.abspath(__file__))
EXTENSION = "udpline-tests@udpline"
EXTENSION_CODE = """\
function init() {
    return {
        enable() { global.context.unsafe_mode = true; },
        disable() { global.context.unsafe_mode = false; },
    };
}
"""
# X keysyms of the keys the cases name, of the modifiers, and of the function keys.
KEYSYMS = {
    "Tab": 0xFF09, "ISO_Left_Tab": 0xFE20, "Return": 0xFF0D, "KP_Enter": 0xFF8D,
    "space": 0x20, "BackSpace": 0xFF08, "Delete": 0xFFFF, "Escape": 0xFF1B, "Home": 0xFF50,
    "Left": 0xFF51, "Up": 0xFF52, "Right": 0xFF53, "Down": 0xFF54, "Prior": 0xFF55,
    "Next": 0xFF56, "End": 0xFF57, "Insert": 0xFF63, "Menu": 0xFF67,
    "shift": 0xFFE1, "ctrl": 0xFFE3, "control": 0xFFE3, "alt": 0xFFE9, "super": 0xFFEB,
    **{f"F{number}": 0xFFBD + number for number in range(1, 13)},
    "\n": 0xFF0D, "\t": 0xFF09,
}
BUTTONS = {1: 0x110, 2: 0x112, 3: 0x111}  # BTN_LEFT, BTN_MIDDLE, BTN_RIGHT
# How the shell's pointer shows each of them held, as its modifier mask has them.
BUTTON_MASKS = {1: 0x100, 2: 0x400, 3: 0x200}
# Qt's own decoration around a window's client area: (left, top, right, bottom), in the
# window's own pixels. The shell lays its monitors out in device pixels (its layout mode is
# physical), so frames, points and the pointer are in device pixels, the decoration scaled.
QT_DECORATION = (3, 30, 3, 3)
# The centres of the buttons of Qt's own title bar, from the frame's top right corner (its
# width less x, and y), in the window's own pixels.
QT_TITLE_BAR_BUTTONS = {"close": (17, 15), "maximize": (40, 15), "minimize": (63, 15)}
# The dash's icon of the app that the shell takes the window for, in the Overview.
DASH_ICON = (
    "(app => Main.overview.dash._box.get_children().map(c => c.child).find(i => i && i.app"
    " === app))(imports.gi.Shell.WindowTracker.get_default().get_window_app({window}))")
WINDOWS_SCRIPT = (
    "global.get_window_actors().map(a => a.meta_window).map(w => {"
    " const f = w.get_frame_rect(); return {id: w.get_id(), title: w.get_title(),"
    " pid: w.get_pid(), focus: w.has_focus(), minimized: w.minimized,"
    " frame: [f.x, f.y, f.width, f.height], minimize: w.can_minimize(),"
    " maximize: w.can_maximize(), close: w.can_close(), resize: w.resizeable,"
    " taskbar: !w.skip_taskbar, app_id: w.get_wm_class(),"
    " menu: w.get_window_type() == imports.gi.Meta.WindowType.DROPDOWN_MENU,"
    " icon: (info => info ? info.get_icon().to_string() : '')("
    "imports.gi.Shell.WindowTracker.get_default().get_window_app(w).get_app_info())}; })")

# The monitor configuration for the headless shell's one virtual monitor.
MONITORS = """\
<monitors version="2"><configuration><logicalmonitor>
<x>0</x><y>0</y><scale>{scale}</scale><primary>yes</primary>
<monitor><monitorspec><connector>Meta-0</connector><vendor>MetaVendor</vendor>
<product>MetaVirtualMonitor</product><serial>0x00</serial></monitorspec>
<mode><width>{width}</width><height>{height}</height><rate>60.000</rate></mode></monitor>
</logicalmonitor></configuration></monitors>
"""
# Whether the shell has found the window under its pointer, where a press goes to it.
POINTER_OVER = (
    "(actor => actor !== null && global.get_window_actors().some(a =>"
    " a.meta_window.get_id() == {window} && a.contains(actor)))(global.stage.get_device_actor("
    "imports.gi.Clutter.get_default_backend().get_default_seat().get_pointer(), null))")


CLIPBOARD = "imports.gi.St.Clipboard.get_default()"


def selection_kind(selection):
    return f"imports.gi.St.ClipboardType.{selection}"


def keysym(name):
    if name in KEYSYMS or name.lower() in KEYSYMS:
        return KEYSYMS.get(name, KEYSYMS.get(name.lower()))
    expect(len(name) == 1, f"no keysym for {name!r}")
    code = ord(name)
    return code if code < 0x100 else 0x1000000 + code


class GnomeDesktop(WindowListDesktop):
    TARGET = "gnome"
    LACKS = {**WindowListDesktop.LACKS, "clipboard left to its owner": MUTTER_KEEPS_THE_CLIPBOARD}
    SEAT = os.path.join(HERE, "gnome_seat.py")
    # The shell's window menu, whose keyboard leaves the window and comes back as a new arrival,
    # and its next window; with one window its Alt+Tab reaches the program.
    KEYS_OF_ITS_OWN = frozenset({"alt+space", "alt+Escape"})
    # The dash's icons in the Overview, and the shell's switcher of apps.
    WAYS_BACK = ("click", "activation", "icon", "alt+Tab")
    PROGRAM_DRAWS_TITLE_BARS = True
    PROGRAMS = (*WindowListDesktop.PROGRAMS, "gnome-shell", "pipewire", "wireplumber")
    MODULES = ("jeepney",)

    def _start_compositor(self):
        home = self.env["HOME"]
        self._install_extension(home)
        self.env.update(XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                        GSETTINGS_BACKEND="keyfile")
        system_bus = os.path.join(self.runtime, "system-bus")
        self.start(["dbus-daemon", "--session", "--nofork", f"--address=unix:path={system_bus}"],
                   "system-bus.log")
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = f"unix:path={system_bus}"
        self.start(["pipewire"], "pipewire.log")
        self.start(["wireplumber"], "wireplumber.log")
        name = "wayland-udpline"
        self._write_monitor_scale()
        self.display_server = self.start(
            ["gnome-shell", "--headless", "--wayland", "--no-x11", "--virtual-monitor",
             "{}x{}".format(*self.screen_size),
             f"--wayland-display={name}"], "gnome-shell.log")

        def unsafe():
            expect(self.display_server.poll() is None, "gnome-shell ended at start")
            return self._bus_eval("global.context.unsafe_mode") == "true"

        poll(unsafe, "the shell in its unsafe mode", timeout=30)
        return name

    @property
    def whole_scale(self):
        return round(self.scale)

    @property
    def screen_size(self):
        """The virtual monitor's size in device pixels: the room of a 1280 x 1024 screen."""
        return 1280 * self.whole_scale, 1024 * self.whole_scale

    def _write_monitor_scale(self):
        """The virtual monitor scaled by the whole number nearest to the screen's dpi / 96: mutter
        reads the scale from the user's monitor configuration, and offers scale 2 only to a
        monitor of twice the 1280 x 1024 size."""
        if self.whole_scale == 1:
            return
        width, height = self.screen_size
        with open(os.path.join(self.env["XDG_CONFIG_HOME"], "monitors.xml"), "w") as out:
            out.write(MONITORS.format(scale=self.whole_scale, width=width, height=height))
        os.chown(out.name, self.user.pw_uid, self.user.pw_gid)

    def _install_extension(self, home):
        folder = os.path.join(home, ".local", "share", "gnome-shell", "extensions", EXTENSION)
        settings = os.path.join(home, ".config", "glib-2.0", "settings")
        for path in (folder, settings):
            os.makedirs(path, exist_ok=True)
        with open(os.path.join(folder, "metadata.json"), "w") as out:
            json.dump({"uuid": EXTENSION, "name": "udpline tests",
                       "description": "Lets the tests read the shell's windows",
                       "shell-version": ["43", "44", "45"]}, out)
        with open(os.path.join(folder, "extension.js"), "w") as out:
            out.write(EXTENSION_CODE)
        with open(os.path.join(settings, "keyfile"), "w") as out:
            out.write(f"[org/gnome/shell]\nenabled-extensions=['{EXTENSION}']\n"
                      "disable-user-extensions=false\n"
                      f"[org/gnome/desktop/input-sources]\nsources=[('xkb', '{self.layout}')]\n"
                      # A loaded shell may pass a key's release on after the delay at which
                      # the program would repeat the key.
                      "[org/gnome/desktop/peripherals/keyboard]\nrepeat=false\n")
        for root, folders, files in os.walk(os.path.join(home)):
            for entry in folders + files:
                os.chown(os.path.join(root, entry), self.user.pw_uid, self.user.pw_gid)

    def _bus_eval(self, code):
        """The shell's answer to the code, or None where it failed, over a call of its own. A
        call that a starting shell has not answered in time failed too: a loaded machine made
        the first one wait past it."""
        try:
            result = self.client("busctl", f"--address={self.env['DBUS_SESSION_BUS_ADDRESS']}",
                                 "--json=short", "call", "org.gnome.Shell", "/org/gnome/Shell",
                                 "org.gnome.Shell", "Eval", "s", code, check=False)
        except subprocess.TimeoutExpired:
            return None
        if result.returncode != 0:
            return None
        succeeded, answer = json.loads(result.stdout)["data"]
        return answer if succeeded else None

    def _wait_until_ready(self):
        # The shell shows the Overview as the last step of its start-up animation, even where it
        # was hidden before; so once that has ended.
        poll(lambda: self.eval("Main.layoutManager._startingUp") is False,
             "the shell's start-up", timeout=30)
        poll(lambda: self.eval("Main.overview.hide(), Main.overview.visible") is False,
             "the Overview to hide")
        # The shell's banner that its unsafe mode is on would lie over the windows' top right.
        poll(lambda: self.eval("Main.messageTray.getSources().forEach(s => s.destroy()),"
                               " Main.messageTray.getSources().length") == 0,
             "the shell's banners to go")
        # The first key of the remote desktop's keyboard makes the shell set up its keymap, and
        # a program that has the focus meanwhile loses that key and those that follow it: so
        # Shift goes first, before any program, until the shell has seen a key.
        self.eval("global._udplineKeys = 0, global.stage.connect('captured-event', (actor, event)"
                  " => { if (event.type() == imports.gi.Clutter.EventType.KEY_PRESS)"
                  " global._udplineKeys++; return false; }), 0")

        def key_seen():
            self.key("shift")
            return poll(lambda: self.eval("global._udplineKeys") > 0, "the shell to see a key",
                        timeout=0.5)

        poll(key_seen, "the shell's keyboard")
        # The remote desktop's pointer comes into being with its first motion, and a program
        # that starts before then binds its pointer only when told of it, while the first press
        # is on its way: the shell sends that press before the pointer's entry, which loses it.
        # A user's seat has its mouse from the start.
        corner = [length - 1 for length in self.screen_size]
        self._seat_command(f"move {corner[0]} {corner[1]}")
        poll(lambda: self.eval("global.get_pointer()")[:2] == corner, "the shell's pointer")

    def eval(self, code):
        """The value of the JavaScript code in the shell."""
        answer = json.loads(self._seat_command(f"eval {code}", answer=None))
        expect(answer["ok"], f"the shell failed {code!r}: {answer['result']}")
        return json.loads(answer["result"]) if answer["result"] else None

    def _windows(self):
        return self.eval(WINDOWS_SCRIPT)

    def _window(self, window):
        return next((facts for facts in self._windows() if facts["id"] == window), None)

    def windows(self, pid, name):
        return [facts["id"] for facts in self._windows()
                if facts["pid"] == pid and facts["title"] == name and not facts["minimized"]]

    def find_window(self, pid, name, timeout=WAIT):
        """The window, once the shell has focused it and the program has taken the keyboard
        focus in it (see KWinDesktop.find_window)."""
        window = super().find_window(pid, name, timeout)
        poll(lambda: program_has_focus_in(self, pid, name), f"the program's focus in {name!r}")
        return window

    def visible(self, window):
        facts = self._window(window)
        return bool(facts and not facts["minimized"])

    def focused_window(self):
        return next((facts["id"] for facts in self._windows() if facts["focus"]), None)

    def menus(self, pid):
        """The process's open menus, which the shell keeps as windows of their own."""
        return [facts["id"] for facts in self._windows() if facts["pid"] == pid and facts["menu"]]

    def open_context_menu(self, program, x, y):
        self.click(program.window, x, y, button=3)
        poll(lambda: self.menus(program.pid), "the context menu")
        self.menu_of = program

    def menu_closed(self):
        return not self.menus(self.menu_of.pid)

    def window_actions(self, window):
        facts = self._window(window)
        return {action for action in ("minimize", "maximize", "close") if facts[action]}

    def window_traits(self, window):
        facts = self._window(window)
        return {trait for trait in ("minimize", "maximize", "close", "resize", "taskbar")
                if facts[trait]}

    def _meta_window(self, window):
        return f"global.get_window_actors().map(a => a.meta_window).find(w => w.get_id() == {window})"

    def minimize(self, window):
        self.eval(f"{self._meta_window(window)}.minimize()")

    def activate(self, window):
        self.eval(f"{self._meta_window(window)}.activate(global.get_current_time())")

    def _client_area(self, window):
        facts = self._window(window)
        expect(facts, f"no window {window}")
        left, top, width, height = facts["frame"]
        inset_left, inset_top, inset_right, inset_bottom = (
            inset * self.whole_scale for inset in QT_DECORATION)
        return (left + inset_left, top + inset_top, width - inset_left - inset_right,
                height - inset_top - inset_bottom)

    def client_size(self, window):
        return self._client_area(window)[2:]

    def key(self, *keys):
        words = []
        for key in keys:
            *modifiers, name = key.split("+") if len(key) > 1 else [key]
            held = [keysym(modifier) for modifier in modifiers]
            words += [f"+{code}" for code in held]
            words += [f"+{keysym(name)}", f"-{keysym(name)}"]
            words += [f"-{code}" for code in reversed(held)]
        self._seat_command("keys " + " ".join(words))

    def type(self, text):
        self.key(*text)

    def click(self, window, x, y, button=1):
        left, top, _, _ = self._client_area(window)
        self._click_at(window, [round(left + x), round(top + y)], button)

    def frame_size(self, window):
        """(width, height) of the window's frame: all that the program draws of it."""
        return tuple(self._window(window)["frame"][2:])

    def watch_states(self, window):
        """From now on, notes each state among minimized and maximized that the window takes;
        returns a function that gives them."""
        noted = f"global._udplineStates{window}"
        self.eval(f"(w => {{ {noted} = []; for (const state of ['minimized',"
                  " 'maximized-horizontally', 'maximized-vertically']) w.connect("
                  f"'notify::' + state, () => w[state.replaceAll('-', '_')] &&"
                  f" {noted}.push(state)); }})({self._meta_window(window)}), 0")
        return lambda: set(self.eval(noted))

    def click_title_bar_button(self, window, button):
        """A click where Qt's own title bar has the button ("close", "maximize", "minimize")."""
        left, top, width, _ = self._window(window)["frame"]
        from_right, y = (value * self.whole_scale for value in QT_TITLE_BAR_BUTTONS[button])
        self._click_at(window, [left + width - from_right, top + y])

    def choose_from_window_menu(self, window, item):
        """Close, the last item of the shell's window menu, which a right click on the title
        bar opens."""
        expect(item == "close", f"no {item} known in the window menu")
        left, top, width, _ = self._window(window)["frame"]
        self._click_at(window, [left + width // 2, top + QT_DECORATION[1] * self.whole_scale // 2],
                       button=3)
        menu = "Main.wm._windowMenuManager._manager.activeMenu"
        poll(lambda: self.eval(f"{menu} != null && !{menu}.actor.get_transition('opacity')"),
             "the window menu")
        self._click_on_actor(
            f"{menu}._getMenuItems().find(i => i.label && i.label.text == 'Close')")

    def click_icon(self, window):
        """A click on the icon of the window's app in the Overview's dash."""
        self.eval("Main.overview.show(), 0")
        poll(lambda: self.eval("Main.overview.visible && !Main.overview.animationInProgress"),
             "the Overview")
        self._click_on_actor(DASH_ICON.format(window=self._meta_window(window)))

    def _click_on_actor(self, actor):
        """A click at the middle of one of the shell's own actors, named by a script."""
        x, y = self.eval(f"(i => {{ const [x, y] = i.get_transformed_position(),"
                         f" [w, h] = i.get_transformed_size(); return [Math.round(x + w / 2),"
                         f" Math.round(y + h / 2)]; }})({actor})")
        self._click_at(None, [x, y])

    def _click_at(self, window, target, button=1):
        """A click at a point of the screen, over the window if one is given."""
        self._seat_command(f"move {target[0]} {target[1]}")
        # A press before the shell has moved its pointer there falls where it was; and the shell
        # sends a press to what its last look under the pointer found, which on a loaded
        # machine comes a while after the move.
        poll(lambda: self.eval("global.get_pointer()")[:2] == target, "the pointer to move")
        if window is not None:
            poll(lambda: self.eval(POINTER_OVER.format(window=window)),
                 "the pointer over the window")
        code = BUTTONS[button]
        # The release once the shell has taken the press, or a loaded shell may lose the press.
        self._seat_command(f"button {code} 1")
        poll(lambda: self.eval("global.get_pointer()")[2] & BUTTON_MASKS[button],
             "the button to be down")
        self._seat_command(f"button {code} 0")

    def _shot(self, left, top, width, height, path):
        """A screenshot of a rectangle in device pixels, which the shell's screenshot service
        takes in layout pixels (device pixels divided by the scale) and gives in device pixels."""
        written = os.path.join(self.runtime, "shot.png")
        result = self.client("busctl", f"--address={self.env['DBUS_SESSION_BUS_ADDRESS']}",
                             "call", "org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                             "org.gnome.Shell.Screenshot", "ScreenshotArea", "iiiibs",
                             *(str(round(value / self.whole_scale))
                               for value in (left, top, width, height)),
                             "false", written)
        expect(result.stdout.startswith("bs true"), f"no screenshot: {result.stdout!r}")
        shutil.move(written, path)

    def screenshot(self, window, path):
        self._shot(*self._client_area(window), path)

    def pixels(self, window, x, y, width, height):
        left, top, _, _ = self._client_area(window)
        path = os.path.join(self.folder, "pixels.png")
        self._shot(left + x, top + y, width, height, path)
        with open(path, "rb") as shot:
            return shot.read()

    def _hold(self, selection, text):
        """The shell's own selection holds the text: wl-copy can serve none here without a
        window of its own, which would take the focus. Until the shell reads the text back."""
        self.eval(f"{CLIPBOARD}.set_text({selection_kind(selection)}, {json.dumps(text)}), 0")
        poll(lambda: self._read(selection) == text, f"the shell to hold the {selection}")

    def _read(self, selection):
        """The selection's text as the shell reads it, empty while no one holds it."""
        self.eval(f"global._udplineRead = null, {CLIPBOARD}.get_text({selection_kind(selection)},"
                  " (c, text) => { global._udplineRead = text ?? ''; }), 0")

        def read():
            answer = self.eval("global._udplineRead")
            return None if answer is None else [answer]

        return poll(read, f"the shell to read the {selection}")[0]

    def clipboard_text(self):
        # wl-paste, too, would need a window of its own here, and take the focus for a moment.
        return self._read("CLIPBOARD")

    def hold_clipboard(self, text):
        self._hold("CLIPBOARD", text)
        # The program learns of the new text before it can read the key that pastes it.
        return lambda: True

    def set_primary(self, text):
        self._hold("PRIMARY", text)
