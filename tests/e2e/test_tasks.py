"""The TASK mode in the real program: a phrase typed into the input line
reaches tasks.yaml, toggling, deleting and undo reach the file, and a
reminder reaches the desktop notification service on the session bus."""
import datetime
import json
import unittest

from fake_notifications import NotificationServer
from program import Program
from task_file import wait_stored_tasks

INPUT = ".tasks-view .task-input input"


def row(title):
    return f"//li[contains(@class,'task-row')][.//span[@class='task-title' and text()='{title}']]"


class Tasks(unittest.TestCase):

    def start(self, tasks=None):
        files = {"tasks.yaml": json.dumps(tasks, ensure_ascii=False)} if tasks is not None else None
        p = Program(config={"autoCollapse": False, "mode": "tasks"}, files=files).__enter__()
        self.addCleanup(p.close)
        p.find(".tasks-section.is-active .tasks-view", timeout=60)
        return p

    def test_typed_phrase_toggle_delete_and_undo_reach_the_file(self):
        p = self.start()
        p.find(INPUT).type("明日15時 歯医者\ue007")
        tasks = wait_stored_tasks(p, lambda t: len(t) == 1, "the new task in tasks.yaml")
        tomorrow = (datetime.date.today() + datetime.timedelta(days=1)).isoformat()
        task = tasks[0]
        self.assertEqual({k: task[k] for k in ("title", "done", "due", "dueTime", "allDay", "order")},
                         {"title": "歯医者", "done": False, "due": tomorrow, "dueTime": "15:00", "allDay": False,
                          "order": 1})
        self.assertRegex(task["id"], r"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
        p.wait(lambda: p.find(INPUT).prop("value") == "", what="the input line cleared")

        p.find_xpath(row("歯医者") + "//button[@role='checkbox'][@aria-checked='false']").click()
        wait_stored_tasks(p, lambda t: t[0]["done"] is True and t[0].get("doneAt", "").endswith("Z"),
                         "the task done, with doneAt")
        p.click(".done-toggle")
        p.find_xpath(row("歯医者") + "//button[@role='checkbox'][@aria-checked='true']").click()
        wait_stored_tasks(p, lambda t: t[0]["done"] is False and "doneAt" not in t[0], "the task open again")

        # The toast offers undo for 5 s only: delete, read the toast and undo with as few round
        # trips as a loaded machine allows. The row's buttons show while it holds focus.
        p.script("document.querySelector('.task-row .check').focus();"
                 "document.querySelector(\".task-row button[title='削除']\").click()")
        p.wait(lambda: p.script("return document.querySelector('.undo-toast .undo-text')?.textContent")
               == "「歯医者」を削除", what="the undo toast")
        wait_stored_tasks(p, lambda t: t == [], "the task removed from the file")
        p.click(".undo-toast button")
        restored = wait_stored_tasks(p, lambda t: len(t) == 1, "the task back in the file")
        self.assertEqual(restored[0], task)
        p.gone(".undo-toast")

    def test_reminder_reaches_the_notification_service(self):
        p = self.start()
        # The desktop's service answers its capabilities late, as a busy session's may: the
        # reminder still arrives. It reads markup, as GNOME Shell's does: the title shows as written.
        with NotificationServer(p.env, capabilities_delay=0.5, capabilities=("body", "body-markup")) as service:
            # Due on the first whole minute at least 30 s ahead, added through the input line.
            soon = datetime.datetime.now() + datetime.timedelta(seconds=30)
            at = soon.replace(second=0, microsecond=0) + datetime.timedelta(minutes=1)
            day = "今日" if at.date() == datetime.date.today() else "明日"
            p.find(INPUT).type(f"{day}{at:%H:%M} 歯医者の予約 <2F> & 受付\ue007")
            wait_stored_tasks(p, lambda t: len(t) == 1 and t[0]["dueTime"] == f"{at:%H:%M}", "the timed task stored")
            seconds = (at - datetime.datetime.now()).total_seconds()
            shown = p.wait(lambda: service.shown, timeout=seconds + 60, interval=0.5,
                           what="a notification on the session bus")
            self.assertEqual([(n["summary"], n["body"]) for n in shown],
                             [("タスクの時間です", "歯医者の予約 &lt;2F&gt; &amp; 受付")])
            self.assertGreaterEqual(datetime.datetime.now(), at)


if __name__ == "__main__":
    unittest.main()
