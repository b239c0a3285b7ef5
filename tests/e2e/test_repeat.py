"""A repeating task in the real program: 毎週木曜 燃えるゴミ filed from the quick
window (typed through WebDriver), ticked in TASK mode with the pointer, and
the next Thursday's task in tasks.yaml with the same rule; unticking takes
it back. The due panel of the TASK mode sets a repeat and removes the one a
phrase names."""
import datetime
import unittest

from program import Program
from task_file import wait_stored_tasks

RULE = "FREQ=WEEKLY;BYDAY=TH"
INPUT = ".tasks-view .task-input input"


def row(title, checked):
    return (f"//li[contains(@class,'task-row')][.//span[@class='task-title' and text()='{title}']]"
            f"//button[@role='checkbox'][@aria-checked='{checked}']")


def coming_thursday():
    """Today when it is a Thursday (an all-day occurrence of today is not past), else the next one."""
    today = datetime.date.today()
    return today + datetime.timedelta(days=(3 - today.weekday()) % 7)


class RepeatingTask(unittest.TestCase):

    def test_filed_from_the_quick_window_and_ticked_in_task_mode(self):
        program = Program(config={"autoCollapse": False, "mode": "tasks", "quickTarget": "task"})
        p = program.__enter__()
        self.addCleanup(program.__exit__, None, None, None)
        p.find(".tasks-section.is-active .tasks-view", timeout=60)

        p.xdotool("key", "ctrl+shift+n")
        p.wait(lambda: p.is_mapped("quick"), what="the quick window to show")
        p.switch("quick")
        p.wait(lambda: p.script("return document.hasFocus() && document.activeElement"
                                " === document.querySelector('.quick-input')"), what="the input to hold the focus")
        p.find(".quick-input").type("毎週木曜 燃えるゴミ")
        p.wait(lambda: p.script("return document.querySelector('.quick-due')?.textContent ?? ''").endswith("↻ 毎週 木"),
               what="the preview to name the repeat")
        p.find(".quick-input").type("\ue007")

        thursday = coming_thursday()
        [filed] = wait_stored_tasks(p, lambda t: len(t) == 1, "the repeating task in tasks.yaml")
        self.assertEqual({k: v for k, v in filed.items() if k != "id"},
                         {"title": "燃えるゴミ", "done": False, "due": thursday.isoformat(), "allDay": True,
                          "order": 1, "repeat": RULE})

        p.switch("main")
        p.wait(lambda: p.script("return document.querySelector('.task-row .repeat')?.textContent.trim()") == "↻ 毎週 木",
               what="the row's repeat mark and rule")
        p.find_xpath(row("燃えるゴミ", "false")).click()
        tasks = wait_stored_tasks(p, lambda t: len(t) == 2, "the next occurrence in tasks.yaml")
        done, nxt = tasks
        self.assertEqual((done["id"], done["done"]), (filed["id"], True))
        self.assertNotEqual(nxt["id"], filed["id"])
        self.assertEqual({k: v for k, v in nxt.items() if k != "id"},
                         {"title": "燃えるゴミ", "done": False, "due": (thursday + datetime.timedelta(days=7)).isoformat(),
                          "allDay": True, "order": 2, "repeat": RULE})

        with self.subTest("unticking takes the next occurrence back"):
            p.click(".done-toggle")
            p.find_xpath(row("燃えるゴミ", "true")).click()
            tasks = wait_stored_tasks(p, lambda t: len(t) == 1, "the next occurrence gone from tasks.yaml")
            self.assertEqual(tasks, [filed])

    def test_due_panel_sets_and_removes_the_repeat(self):
        program = Program(config={"autoCollapse": False, "mode": "tasks"})
        p = program.__enter__()
        self.addCleanup(program.__exit__, None, None, None)
        p.find(".tasks-section.is-active .tasks-view", timeout=60)
        today = datetime.date.today()
        code = ["MO", "TU", "WE", "TH", "FR", "SA", "SU"][today.weekday()]

        # Set: a plain title, the panel opened on today, every week on today's weekday.
        p.find(INPUT).type("定例")
        p.click(".due-button")
        p.find(f".due-panel select option[value='FREQ=WEEKLY;BYDAY={code}']").click()
        p.wait(lambda: "↻ 毎週" in p.find(".due-button").text, what="the due button to show the repeat")
        p.find(INPUT).type("\ue007")
        [first] = wait_stored_tasks(p, lambda t: len(t) == 1, "the task with the panel's repeat")
        self.assertEqual((first["title"], first["due"], first.get("repeat")), ("定例", today.isoformat(), f"FREQ=WEEKLY;BYDAY={code}"))

        # Remove: the phrase names a repeat, the panel says none.
        p.find(INPUT).type("毎日 日記")
        p.click(".due-button")
        p.find(".due-panel select option[value='']").click()
        p.wait(lambda: "↻" not in p.find(".due-button").text, what="the due button without the repeat")
        p.find(INPUT).type("\ue007")
        tasks = wait_stored_tasks(p, lambda t: len(t) == 2, "the task without a repeat")
        self.assertEqual(tasks[1]["title"], "日記")
        self.assertNotIn("repeat", tasks[1])


if __name__ == "__main__":
    unittest.main()
