#!/usr/bin/env python3
"""The Debian package, checked without changing the machine.

cpack builds tessarindo_*.deb from the build folder into a temporary folder;
the package must list the program, its launcher entry, AppStream metadata and
icons; apt must resolve every dependency in a simulated install; and the
program unpacked with dpkg-deb -x must start under its own X server and show
its main window.

    package_test.py --build BUILD_DIR
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "shell"))
from e2e_test import Desktop, stop  # noqa: E402  (the end-to-end desktop helpers)

BUILD = None
EXPECTED_FILES = [
    "./usr/bin/tessarindo",
    "./usr/share/applications/tessarindo.desktop",
    "./usr/share/metainfo/app.tessarindo.desktop.metainfo.xml",
    "./usr/share/icons/hicolor/scalable/apps/tessarindo.svg",
    "./usr/share/icons/hicolor/32x32/apps/tessarindo.png",
    "./usr/share/icons/hicolor/128x128/apps/tessarindo.png",
    "./usr/share/icons/hicolor/256x256/apps/tessarindo.png",
]


def run(*args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kwargs).stdout


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="ts-deb-")
        run("cpack", "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", cls.tmp)
        debs = glob.glob(os.path.join(cls.tmp, "tessarindo_*.deb"))
        if len(debs) != 1:
            raise AssertionError(f"expected one package, found {debs}")
        cls.deb = debs[0]

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def test_a_lists_the_program_and_its_desktop_files(self):
        listed = [line.split()[-1] for line in run("dpkg-deb", "-c", self.deb).splitlines()]
        for path in EXPECTED_FILES:
            self.assertIn(path, listed)
        self.assertFalse([p for p in listed if "invoke" in p or "probe" in p or "test" in p], listed)
        self.assertIn("ELF 64-bit", run("file", "-L", self._unpacked("usr/bin/tessarindo")))
        self.assertNotIn("with debug_info", run("file", "-L", self._unpacked("usr/bin/tessarindo")))

    def test_b_dependencies_come_from_the_libraries_and_the_font(self):
        fields = {key: run("dpkg-deb", "-f", self.deb, key).strip() for key in ("Package", "Version", "Depends")}
        self.assertEqual(fields["Package"], "tessarindo")
        depends = fields["Depends"]
        for package in ("libgtk-3-0", "libwebkit2gtk-4.1-0", "libyaml-cpp0.7", "fonts-noto-cjk"):
            self.assertIn(package, depends)

    def test_c_apt_resolves_every_dependency(self):
        # A simulated install only reads the package lists.
        out = subprocess.run(["apt-get", "install", "--simulate", "--no-install-recommends", self.deb],
                             capture_output=True, text=True, env=dict(os.environ, LC_ALL="C"))
        self.assertEqual(out.returncode, 0, out.stdout + out.stderr)
        self.assertRegex(out.stdout, r"(?m)^Inst tessarindo ")
        self.assertNotIn("unmet dependencies", out.stdout + out.stderr)

    def test_d_the_unpacked_program_shows_its_main_window(self):
        program = self._unpacked("usr/bin/tessarindo")
        desk = Desktop()
        try:
            proc = desk.start(program)
            main = desk.window("main")
            self.assertTrue(desk.geometry(main)["mapped"], desk.diagnosis())
            self.assertEqual(stop(proc), 0, desk.diagnosis())
        finally:
            for proc in desk.procs:
                if proc.poll() is None:
                    proc.kill()
                    proc.wait()
            desk.close()

    def _unpacked(self, path):
        root = os.path.join(self.tmp, "root")
        if not os.path.isdir(root):
            run("dpkg-deb", "-x", self.deb, root)
        return os.path.join(root, path)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    options, rest = parser.parse_known_args()
    BUILD = os.path.abspath(options.build)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
