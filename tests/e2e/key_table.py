"""The form's key table, as the programs follow it: read from its one source, ui/KeyTable.cpp,
as rows of (place, key, modifier, action), each key named as the desktops' key() names it."""

import collections
import os
import re

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "ui",
                      "KeyTable.cpp")
KEY_NAMES = {"Enter": "Return", "KeypadEnter": "KP_Enter", "Space": "space", "Tab": "Tab",
             "Left": "Left", "Right": "Right", "Up": "Up", "Down": "Down", "Escape": "Escape"}
# The columns of a row, in order.
MODIFIERS = ("", "shift+", "ctrl+", "alt+")
ROW = re.compile(r"\{(Button|Box),\s*Key::(\w+),\s*\{(\w+),\s*(\w+),\s*(\w+),\s*(\w+)\}\}")

Row = collections.namedtuple("Row", "place key action")


def rows(place):
    """The rows of the place ("Button" or "Box"), each key with its modifier ("alt+Return")."""
    with open(SOURCE) as source:
        found = ROW.findall(source.read())
    if not found:
        raise ValueError(f"no rows of the key table in {SOURCE}")
    return [Row(place, modifier + KEY_NAMES[key], action)
            for row_place, key, *actions in found if row_place == place
            for modifier, action in zip(MODIFIERS, actions)]
