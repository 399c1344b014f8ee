"""Makes, once and before a target's cases start, what its cases share on this machine and
would otherwise each make at their start, all at the same moment on a new machine:

    prepare.py --target TARGET --output FOLDER

wayland, kwin and gnome, as root: the tests' own user; wine32 and wine64: the Wine prefix that each case copies
(unless the test command has set one up). The cases still make these themselves when run
alone, each under a lock, and find them made."""

import argparse
import os

import wine_prefix
from targets import TARGETS
from wayland_desktop import test_user


def prepare_wayland(output):
    del output  # the user is the machine's
    if os.geteuid() == 0:
        print(f"user {test_user().pw_name}")


def prepare_wine(arch):
    return lambda output: print(f"prefix {wine_prefix.prepared_prefix(output, arch)}")


PREPARE = {"wayland": prepare_wayland, "kwin": prepare_wayland, "gnome": prepare_wayland,
           "wine32": prepare_wine("win32"), "wine64": prepare_wine("win64")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--target", required=True, choices=sorted(PREPARE))
    parser.add_argument("--output", required=True)
    arguments = parser.parse_args()
    output = os.path.abspath(arguments.output)
    os.makedirs(output, exist_ok=True)
    missing = TARGETS[arguments.target].missing()
    if missing:
        # The cases say so themselves, each skipped.
        print(f"nothing to prepare: {arguments.target} needs {', '.join(missing)}")
        return
    PREPARE[arguments.target](output)


if __name__ == "__main__":
    main()
