"""The settings card in the real program: recording the quick hotkey with a
real key press, a combination another X client holds, and the login
autostart entry; the gear, Escape and a click outside put the card away
(pointer and keys through xdotool, auto-collapse on)."""
import os
import time
import unittest

import hand
from program import Program, SharedProgram
from test_quick import quick_visible, stored
from x_grab import ALT, CONTROL, HeldKey

CHIP = "//div[@class='settings-row'][.//span[@class='settings-label' and text()='{}']]//button"


class SettingsCard(unittest.TestCase):
    def start(self):
        program = Program(config={"autoCollapse": False})
        p = program.__enter__()
        self.addCleanup(program.__exit__, None, None, None)
        p.switch("main")
        p.find(".title-bar", timeout=30)
        p.find("button[aria-label='設定']").click()
        p.find(".settings-card")
        return p

    def chip(self, p, label):
        return p.find_xpath(CHIP.format(label))

    def assert_quick_opens_with(self, p, keys):
        p.xdotool("key", keys)
        p.wait(lambda: quick_visible(p), what=f"{keys} to open the quick window")
        p.xdotool("key", "Escape")
        p.wait(lambda: not quick_visible(p), what="the quick window to hide")

    def test_recorded_hotkey_replaces_the_old_one(self):
        p = self.start()
        self.chip(p, "クイック入力").click()
        p.wait(lambda: self.chip(p, "クイック入力").text == "キーを押す…", what="recording")
        p.xdotool("key", "ctrl+alt+k")
        p.wait(lambda: self.chip(p, "クイック入力").text == "Ctrl+Alt+K", what="the new key on the chip")
        p.wait(lambda: stored(p, "load_config").get("quickKey") == "Ctrl+Alt+K", what="config.yaml to hold the key")

        self.assert_quick_opens_with(p, "ctrl+alt+k")
        p.xdotool("key", "ctrl+shift+n")
        time.sleep(1.5)  # nothing is to happen; give it the time it would take
        self.assertFalse(quick_visible(p), "the old hotkey still opens the quick window")

    def test_a_combination_held_elsewhere_is_refused_and_the_old_key_stays(self):
        p = self.start()
        with HeldKey(p.env, "t", CONTROL | ALT):
            chip = self.chip(p, "クイック入力")
            chip.click()
            p.wait(lambda: self.chip(p, "クイック入力").text == "キーを押す…", what="recording")
            # The other client takes Ctrl+Alt+T from the X server, so the press
            # reaches the chip through the web view's own input instead.
            chip.type("\ue009\ue00at")
            message = p.wait(lambda: self.note(p), what="the back end's refusal under the row")
            self.assertRegex(message, r"^このキーは他のアプリが使用中の可能性があります \(.*Ctrl\+Alt\+T.*\)$")
            self.assertEqual(self.chip(p, "クイック入力").text, "キーを押す…")
            self.assertEqual(stored(p, "load_config").get("quickKey", "Ctrl+Shift+N"), "Ctrl+Shift+N")
            self.assert_quick_opens_with(p, "ctrl+shift+n")

    def note(self, p):
        """The message under the hotkey row, or the empty text."""
        return p.script(
            "const row = [...document.querySelectorAll('.settings-row')]"
            ".find((r) => r.querySelector('.settings-label')?.textContent === 'クイック入力');"
            "return row?.querySelector('p')?.textContent ?? ''")

    def test_login_chip_creates_and_removes_the_autostart_entry(self):
        p = self.start()
        entry = os.path.join(p.home, ".config", "autostart", "tessarindo.desktop")
        p.wait(lambda: self.chip(p, "ログイン時").text == "自動起動 OFF", what="the entry's state")
        self.assertFalse(os.path.exists(entry))
        self.chip(p, "ログイン時").click()
        p.wait(lambda: os.path.exists(entry), what="the autostart entry to be written")
        p.wait(lambda: self.chip(p, "ログイン時").text == "自動起動 ON", what="the chip to turn on")
        self.chip(p, "ログイン時").click()
        p.wait(lambda: not os.path.exists(entry), what="the autostart entry to be removed")
        p.wait(lambda: self.chip(p, "ログイン時").text == "自動起動 OFF", what="the chip to turn off")


class CardClosing(SharedProgram):
    config = {"autoCollapse": True, "mode": "tasks"}
    GEAR = ".title-bar button[aria-label='設定']"

    def setUp(self):
        self.p.switch("main")
        self.p.find(".window", timeout=60)
        hand.rest_on(self.p)
        self.p.gone(".settings-card")

    def open_card(self):
        hand.click(self.p, self.p.find(self.GEAR))
        return self.p.find(".settings-card")

    def test_the_gear_closes_the_card_it_opened(self):
        p = self.p
        card = self.open_card()
        # The hand travels over the card and back up to the gear.
        p.xdotool("mousemove", *map(str, hand.screen_point(p, card)))
        hand.click(p, p.find(self.GEAR))
        p.gone(".settings-card")
        self.assertEqual(p.find(self.GEAR).attr("aria-expanded"), "false")

    def test_escape_closes_the_card(self):
        p = self.p
        self.open_card()
        p.xdotool("key", "Escape")
        p.gone(".settings-card")

    def test_a_click_outside_closes_the_card_and_leaving_it_does_not(self):
        p = self.p
        card = self.open_card()
        p.xdotool("mousemove", *map(str, hand.screen_point(p, card)))
        outside = hand.screen_point(p, p.find(".tasks-view"), dx=20)
        p.xdotool("mousemove", *map(str, outside))
        time.sleep(1)  # nothing is to happen; give it the time it would take
        p.find(".settings-card", timeout=0)
        p.xdotool("click", "1")
        p.gone(".settings-card")


if __name__ == "__main__":
    unittest.main(verbosity=2)
