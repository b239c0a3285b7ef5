"""A write that fails in the real program shows the storage alert, and the
file it could not write is left as it was."""
import os
import unittest

from program import Program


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

            p.make_writable(p.data_dir)
            p.click(".storage-alert button[aria-label='閉じる']")
            p.gone(".storage-alert")


if __name__ == "__main__":
    unittest.main(verbosity=2)
