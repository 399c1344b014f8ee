"""Makes, once and before a target's cases start, what its cases share on this machine and
would otherwise each make at their start, all at the same moment on a new machine (the
target's prepare: the tests' own user on a Wayland desktop as root, the Wine prefix that each
case copies):

    prepare.py --target TARGET --output FOLDER

The cases still make these themselves when run alone, each under a lock, and find them made."""

import argparse
import os

from targets import TARGETS


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--target", required=True, choices=sorted(TARGETS))
    parser.add_argument("--output", required=True)
    arguments = parser.parse_args()
    output = os.path.abspath(arguments.output)
    os.makedirs(output, exist_ok=True)
    target = TARGETS[arguments.target]
    missing = target.missing()
    if missing:
        # The cases say so themselves, each skipped.
        print(f"nothing to prepare: {arguments.target} needs {', '.join(missing)}")
        return
    print(target.prepare(output) or "nothing to prepare")


if __name__ == "__main__":
    main()
