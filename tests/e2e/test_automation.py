"""Automation is possible only when asked for: without --automation the
program's web context refuses the driver, which never gets a session."""
import unittest

from program import Program


class WithoutTheFlag(unittest.TestCase):
    def test_no_session_without_the_flag(self):
        # With the flag a session comes within seconds (every other test).
        with self.assertRaisesRegex(RuntimeError, "no WebDriver session"):
            with Program(automation=False, session_timeout=40):
                pass


if __name__ == "__main__":
    unittest.main(verbosity=2)
