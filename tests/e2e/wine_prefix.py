"""Wine prefixes for the Windows program: one set up once per architecture and copied for each
case, which so gets a Wine server of its own, in its network namespace and on its desktop."""

import fcntl
import os
import shutil

from checks import run

# The system code page follows the locale: Windows-1252, in which "é" is one byte.
LOCALE = "en_US.UTF-8"
# Locales by the ANSI code page that Wine gives their programs.
CODE_PAGE_LOCALES = {932: "ja_JP.UTF-8"}
# No Mono and Gecko, which Wine would offer to download, and no menu entries on the host.
DLL_OVERRIDES = "mscoree,mshtml=;winemenubuilder.exe=d"
ENV = {"WINEDEBUG": "-all", "LANG": LOCALE, "LC_ALL": LOCALE, "WINEDLLOVERRIDES": DLL_OVERRIDES}

# Where the test command keeps the prefix that it set up, by WINEARCH.
GIVEN = {"win32": "WINEPREFIX", "win64": "UDPLINE_WINEPREFIX64"}


def wine64_loader():
    """The 64-bit loader, which alone makes a 64-bit prefix; Debian keeps it out of the PATH.
    Programs then start in such a prefix with the plain "wine", 32-bit ones in WoW64."""
    return shutil.which("wine64") or "/usr/lib/wine/wine64"


def prepared_prefix(output, arch):
    """A set-up Wine prefix of the architecture ("win32" or "win64") to copy from: the test
    command's, else one made once in the output folder."""
    given = os.environ.get(GIVEN[arch])
    if given and os.path.exists(os.path.join(given, ".ready")):
        return given
    prefix = os.path.join(output, f"wine-prefix-{arch}")
    with open(f"{prefix}.lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)  # cases in parallel make it once
        if not os.path.exists(os.path.join(prefix, ".ready")):
            shutil.rmtree(prefix, ignore_errors=True)
            env = dict(os.environ, WINEPREFIX=prefix, WINEARCH=arch, **ENV)
            loader = "wine" if arch == "win32" else wine64_loader()
            run(loader, "wineboot", "--init", env=env, timeout=300)
            run("wineserver", "-w", env=env, timeout=300)
            open(os.path.join(prefix, ".ready"), "w").close()
    return prefix


def copy_prefix(source, target):
    """Links the prefix's files into a copy of its folders, but copies the registry, which the
    Wine server writes."""
    shutil.copytree(source, target, symlinks=True, copy_function=link_or_copy)
    for name in os.listdir(target):
        if name.endswith(".reg"):
            path = os.path.join(target, name)
            os.remove(path)
            shutil.copy2(os.path.join(source, name), path)


def link_or_copy(source, target):
    try:
        os.link(source, target)
    except OSError:
        shutil.copy2(source, target)
