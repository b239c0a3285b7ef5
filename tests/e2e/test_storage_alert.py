"""A write that fails in the real program shows the storage alert, and the
file it could not write is left as it was; the board's save button says
"保存済" only once its write succeeded (clicked through xdotool, with
auto-collapse on)."""
import os
import unittest

import hand
from program import Program, SharedProgram


class StorageAlert(unittest.TestCase):
    def test_read_only_data_folder_shows_the_alert(self):
        with Program(config={"autoCollapse": False, "alwaysOnTop": True}) as p:
            p.find(".title-bar", timeout=60)
            before = p.read("config.yaml")
            entries = sorted(os.listdir(p.data_dir))
            p.make_read_only(p.data_dir)
            p.click(".title-bar button[aria-label='常に最前面'][aria-pressed='true']")
            alert = p.find(".storage-alert .storage-alert-text", timeout=15)
            self.assertRegex(alert.attr("title"), r"^保存できませんでした: .+ \(os error \d+\)")
            self.assertEqual(p.read("config.yaml"), before)
            self.assertEqual(sorted(os.listdir(p.data_dir)), entries, "no temporary file left behind")

            p.click(".storage-alert button[aria-label='閉じる']")
            # The failed save is tried again by itself: once the folder is
            # writable the alert (which a retry may have shown again) goes.
            p.make_writable(p.data_dir)
            p.gone(".storage-alert", timeout=30)


class SaveButton(SharedProgram):
    config = {"autoCollapse": True, "mode": "board"}
    files = {"boards/board-1.md": "page"}
    SAVE = "//div[@class='board-top']/button[starts-with(text(), '保存')]"

    def setUp(self):
        self.p.switch("main")
        self.p.find(".window", timeout=60)
        hand.rest_on(self.p)

    def test_a_failed_save_shows_the_alert_and_no_saved_flash(self):
        p = self.p
        boards = os.path.join(p.data_dir, "boards")
        p.make_read_only(boards)
        try:
            hand.click(p, p.find_xpath(self.SAVE))
            alert = p.find(".storage-alert .storage-alert-text", timeout=15)
            self.assertRegex(alert.attr("title"), r"^保存できませんでした: ")
            self.assertEqual(p.find_xpath(self.SAVE).text, "保存")
            hand.click(p, p.find(".storage-alert button[aria-label='閉じる']"))
        finally:
            p.make_writable(boards)
        hand.click(p, p.find_xpath(self.SAVE))
        p.wait(lambda: p.find_xpath(self.SAVE).text == "保存済", what="保存済 after the write succeeded")
        self.assertEqual(p.find_all(".storage-alert"), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
