#!/usr/bin/env python3
"""The launcher entry's desktop actions: each runs the program with one of
its command-line actions, and desktop-file-validate finds nothing wrong with
them.

    desktop_actions_test.py data/tessarindo.desktop
"""
import configparser
import shlex
import subprocess
import sys
import unittest

DESKTOP_FILE = None

EXPECTED = {
    "toggle": ["tessarindo", "--toggle"],
    "quick": ["tessarindo", "--quick"],
    "board": ["tessarindo", "--mode", "board"],
    "task": ["tessarindo", "--mode", "task"],
    "ai": ["tessarindo", "--mode", "ai"],
    "quit": ["tessarindo", "--quit"],
}


class DesktopActions(unittest.TestCase):
    def setUp(self):
        self.entry = configparser.ConfigParser(interpolation=None, strict=True)
        self.entry.optionxform = str  # keys are case-sensitive
        with open(DESKTOP_FILE, encoding="utf-8") as f:
            self.entry.read_file(f)

    def test_each_action_runs_its_command_line(self):
        listed = [a for a in self.entry["Desktop Entry"]["Actions"].split(";") if a]
        self.assertEqual(listed, list(EXPECTED))
        for action, argv in EXPECTED.items():
            with self.subTest(action=action):
                group = self.entry[f"Desktop Action {action}"]
                self.assertEqual(shlex.split(group["Exec"]), argv)
                self.assertTrue(group["Name"].strip())
                self.assertTrue(group["Name[ja]"].strip())

    def test_validator_finds_nothing_wrong_with_the_actions(self):
        result = subprocess.run(["desktop-file-validate", DESKTOP_FILE], capture_output=True, text=True)
        complaints = [line for line in (result.stdout + result.stderr).splitlines()
                      if ("error" in line or "warning" in line) and "Action" in line]
        self.assertEqual(complaints, [])


if __name__ == "__main__":
    DESKTOP_FILE = sys.argv.pop(1)
    unittest.main(verbosity=2)
