"""The main frame in the real program: start-up, modes from the pen tray and
the global hotkey, the privacy lock, and a setting written to config.yaml."""
import re
import unittest

from program import SharedProgram

MARKERS = [  # accessible name, mode, section
    ("タスクリスト", "tasks", "tasks-section"),
    ("AIモード", "ai", "ai-section"),
    ("ホワイトボード", "board", "board-section"),
]


class Frame(SharedProgram):
    """One running program; each test leaves the frame unlocked, expanded."""

    config = {"autoCollapse": False, "alwaysOnTop": True}

    def shows_section(self, mode, section):
        p = self.p
        p.find(f".window.mode-{mode} .{section}.is-active")
        # Shown once its fade has run; the other two stay hidden and inert.
        p.wait(lambda: p.script(
            "const s = document.querySelector(arguments[0]);"
            "return getComputedStyle(s).opacity === '1' && !s.inert"
            " && document.querySelectorAll('.mode-section[inert]').length === 2", f".{section}"),
            what=f"only the {mode} section shown")

    def test_start_up_ends_in_the_frame(self):
        p = self.p
        self.assertEqual(p.find(".title-bar .title-name").text, "TESSARINDO")
        p.gone(".startup")
        p.find(".window .surface")
        p.find(".window .pen-tray")
        self.assertEqual(p.script("return document.title"), "Tessarindo")
        # The program names itself to the session (WebKit drops a zero micro
        # version: 1.3.0 reads "1.3").
        self.assertEqual(p.capabilities.get("browserName"), "Tessarindo")
        self.assertRegex(p.capabilities.get("browserVersion", ""), r"^1\.3(\.0)?$")

    def test_markers_switch_the_visible_section(self):
        p = self.p
        for name, mode, section in MARKERS:
            with self.subTest(mode=mode):
                p.click(f".pen-tray button[aria-label='{name}']")
                self.shows_section(mode, section)
                p.find(f".pen-tray button[aria-label='{name}'][aria-pressed='true']")

    def test_global_hotkey_switches_to_tasks(self):
        p = self.p
        p.click(".pen-tray button[aria-label='ホワイトボード']")
        self.shows_section("board", "board-section")
        p.xdotool("key", "--clearmodifiers", "ctrl+shift+2")
        self.shows_section("tasks", "tasks-section")
        p.click(".pen-tray button[aria-label='ホワイトボード']")
        self.shows_section("board", "board-section")

    def test_privacy_lock_hides_the_content_and_unlocks(self):
        p = self.p
        p.click(".title-bar button[aria-label='内容を隠す']")
        self.assertEqual(p.find(".lock-panel .lock-heading").text, "TESSARINDO LOCKED")
        p.find(".window.is-privacy-locked")
        p.gone(".surface, .pen-tray")
        p.click(".lock-panel .lock-show")
        p.gone(".lock-panel")
        p.find(".window:not(.is-privacy-locked) .surface")
        # The global hotkey locks and unlocks as well.
        p.xdotool("key", "--clearmodifiers", "ctrl+shift+l")
        p.find(".lock-panel")
        p.xdotool("key", "--clearmodifiers", "ctrl+shift+l")
        p.gone(".lock-panel")
        p.find(".surface")

    def test_changed_setting_reaches_config_yaml(self):
        p = self.p
        button = ".title-bar button[aria-label='常に最前面']"
        was_on = p.find(button).attr("aria-pressed") == "true"
        p.click(button)
        now = "false" if was_on else "true"
        p.find(f"{button}[aria-pressed='{now}']")
        p.wait(lambda: re.search(rf"^alwaysOnTop: {now}$", p.read("config.yaml") or "", re.M),
               what=f"alwaysOnTop: {now} in config.yaml")
        # The hand-written settings are kept.
        self.assertRegex(p.read("config.yaml"), r"(?m)^autoCollapse: false$")


if __name__ == "__main__":
    unittest.main(verbosity=2)
