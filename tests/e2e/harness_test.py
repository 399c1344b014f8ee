"""The harness's own verdicts, on the real harness: a case whose desktop or tool this machine
lacks is skipped with the reason, and a case that names a file that is not there fails.

    harness_test.py PROGRAM"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from session import SKIP, missing_program
from targets import TARGETS

HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAM = None


def run_case(target, case, program, path=None, wrapper=()):
    env = dict(os.environ)
    if path is not None:
        env["PATH"] = path
    with tempfile.TemporaryDirectory() as output:
        return subprocess.run(
            [*wrapper, sys.executable, "-B", os.path.join(HERE, "run_case.py"), "--target",
             target, "--program", program, "--output", output, case],
            env=env, capture_output=True, text=True, timeout=60)


class MissingProgram(unittest.TestCase):
    def test_only_a_program_started_by_its_name_and_not_installed_is_missing(self):
        for name, missing in (("udpline-no-such-tool", True), ("sh", False),
                              ("/no/such/folder/udpline", False), ("no/such/udpline", False)):
            with self.subTest(name=name):
                error = FileNotFoundError(2, "No such file or directory", name)
                self.assertEqual(missing_program(error), name if missing else None)
        self.assertIsNone(missing_program(OSError(2, "No such file or directory")))


class Verdicts(unittest.TestCase):
    def test_a_target_whose_desktop_is_missing_is_skipped_with_its_programs(self):
        with tempfile.TemporaryDirectory() as empty:
            result = run_case("x11", "sends_the_trimmed_text", PROGRAM, path=empty)
        self.assertEqual(result.returncode, SKIP, result.stdout + result.stderr)
        self.assertRegex(result.stdout, r"^SKIP: x11 needs Xvfb, dbus-daemon, .*openbox, which")

    def test_root_refused_a_network_namespace_is_skipped_with_the_reason(self):
        if os.geteuid() != 0 or shutil.which("setpriv") is None or TARGETS["x11"].missing():
            self.skipTest("needs root, setpriv to take the capability away, and an X desktop")
        refused = ("setpriv", "--bounding-set=-sys_admin", "--inh-caps=-sys_admin")
        result = run_case("x11", "sends_the_trimmed_text", PROGRAM, wrapper=refused)
        self.assertEqual(result.returncode, SKIP, result.stdout + result.stderr)
        self.assertIn("none can be made here: Operation not permitted", result.stdout)

    def test_a_program_under_test_that_is_not_there_fails_the_case(self):
        if TARGETS["x11"].missing():
            self.skipTest("no X desktop here")
        result = run_case("x11", "sends_the_trimmed_text", "/no/such/folder/udpline")
        self.assertNotIn(result.returncode, (0, SKIP), result.stdout)
        self.assertIn("FileNotFoundError", result.stderr)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
