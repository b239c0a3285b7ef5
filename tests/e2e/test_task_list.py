"""A long task list in the real program under a real keyboard and pointer
(xdotool), with auto-collapse on: with 2,000 tasks every open task is drawn,
reached by the keyboard and dragged to any place, every group shows its
rows; the row buttons take clicks on their right edge with the list
scrolled; a cancelled drag leaves nothing behind for a later drop."""
import datetime
import json
import unittest

import hand
from program import SharedProgram
from test_quick import stored

OPEN = 1000


def long_list():
    """2,000 tasks, every other one done, the open ones spread over the five groups."""
    today = datetime.date.today()
    dues = [None, -1, 0, 3, 30]
    tasks = []
    for i in range(2 * OPEN):
        task = {"id": f"00000000-0000-4000-8000-{i:012x}", "title": f"task {i + 1}", "done": i % 2 == 1,
                "order": i + 1}
        if task["done"]:
            task["doneAt"] = (datetime.datetime.now(datetime.timezone.utc) - datetime.timedelta(hours=1)) \
                .strftime("%Y-%m-%dT%H:%M:%S.000Z")
        offset = dues[(i // 2) % len(dues)]
        if offset is not None:
            task["due"] = (today + datetime.timedelta(days=offset)).isoformat()
            task["allDay"] = True
        tasks.append(task)
    return tasks


TASKS = long_list()
OPEN_IDS = [t["id"] for t in TASKS if not t["done"]]
ROW = ".tasks-view .task-list .task-row[data-id='{}']"


class LongTaskList(SharedProgram):
    config = {"autoCollapse": True, "mode": "tasks"}
    files = {"tasks.yaml": json.dumps(TASKS)}

    def setUp(self):
        self.p.switch("main")
        self.p.find(".window", timeout=60)
        hand.rest_on(self.p)
        self.p.find(".tasks-section.is-active .tasks-view .task-row", timeout=30)

    def scroll_to(self, task_id, block="center"):
        """Brings the row into view; answers its element once it stands still."""
        p = self.p
        p.wait(lambda: p.find_all(ROW.format(task_id)), what=f"the row of {task_id}")
        p.script("document.querySelector(arguments[0]).scrollIntoView({block: arguments[1]})",
                 ROW.format(task_id), block)
        row = p.find(ROW.format(task_id))
        p.wait(lambda: (r := row.rect) == row.rect and r, what="the row at rest")
        return row

    def open_order(self):
        return [t["id"] for t in sorted(stored(self.p, "load_tasks"), key=lambda t: t["order"]) if not t["done"]]

    def test_every_open_task_is_reached_by_the_keyboard(self):
        p = self.p
        p.wait(lambda: len(p.find_all(".tasks-view .task-list .task-row")) == OPEN, timeout=30,
               what=f"all {OPEN} open rows drawn")
        p.script("const toggle = document.querySelector('.done-toggle');"
                 "toggle.scrollIntoView({block: 'center'}); toggle.focus();")
        p.xdotool("key", "shift+Tab")
        last = OPEN_IDS[-1]
        p.wait(lambda: p.script("return document.activeElement.closest('.task-row')?.dataset.id") == last,
               what="Shift+Tab from the done section on the last open task")

    def test_every_group_shows_its_rows(self):
        p = self.p
        hand.click(p, p.find(".group-toggle"))
        p.find(".task-group")
        counts = p.wait(lambda: (c := p.script(
            "return [...document.querySelectorAll('.task-group')].map((g) =>"
            " [Number(g.querySelector('.count').textContent), g.querySelectorAll('.task-row').length])"))
            and all(header == rows for header, rows in c) and c, timeout=30,
            what="as many rows in every group as its header counts")
        self.assertEqual(sum(header for header, _ in counts), OPEN)
        self.assertEqual(len(counts), 5)
        hand.click(p, p.find(".group-toggle"))
        p.gone(".task-group")

    def test_the_last_task_is_dragged_onto_the_first(self):
        p = self.p
        first, last = OPEN_IDS[0], OPEN_IDS[-1]
        source = self.scroll_to(last, "end")
        # The row is carried up the list: the list scrolls under the held pointer.
        hand.drag(p, hand.screen_point(p, source, dx=40), hand.screen_point(p, source, dx=40, dy=-6), release=False)
        p.script("document.querySelector('.task-scroll').scrollTop = 0")
        x, y = hand.screen_point(p, p.find(ROW.format(first)), dx=40)
        p.xdotool("mousemove", str(x), str(y - 2), "sleep", "0.1", "mousemove", str(x), str(y), "sleep", "0.1",
                  "mouseup", "1")
        p.wait(lambda: self.open_order()[:2] == [last, first], timeout=15, what="the last task first in the file")

    def test_row_buttons_take_clicks_on_their_right_edge_with_the_list_scrolled(self):
        p = self.p
        task_id = OPEN_IDS[200]
        row = self.scroll_to(task_id)
        p.wait(lambda: p.script("return document.querySelector('.task-scroll').scrollTop") > 0,
               what="the list scrolled")
        p.xdotool("mousemove", *map(str, hand.screen_point(p, row, dx=60)))
        tools = ROW.format(task_id) + " .row-tools"
        p.wait(lambda: p.script("return getComputedStyle(document.querySelector(arguments[0])).display", tools)
               != "none", what="the row's buttons under the pointer")
        delete = ROW.format(task_id) + " button[title='削除']"
        width = p.script("return document.querySelector(arguments[0]).getBoundingClientRect().width", delete)
        p.xdotool("mousemove", *map(str, hand.screen_point(p, delete, dx=width - 1)))
        p.xdotool("click", "1")
        p.wait(lambda: p.script("return document.querySelector('.undo-toast .undo-text')?.textContent")
               == "「task 401」を削除", what="the task deleted by a click on the button's right edge")
        hand.click(p, p.find(".undo-toast button"))
        p.wait(lambda: p.find_all(ROW.format(task_id)), what="the task back")

    def test_a_cancelled_row_drag_does_not_move_a_task_on_a_later_drop(self):
        p = self.p
        first, second = OPEN_IDS[0], OPEN_IDS[1]
        self.scroll_to(first, "start")
        row = p.find(ROW.format(first))
        p.script("window.__drops = 0; document.addEventListener('drop', () => window.__drops++, true);"
                 "window.__ends = 0; document.addEventListener('dragend', () => window.__ends++, true);")
        # A drag of the first row, released where nothing takes it.
        hand.drag(p, hand.screen_point(p, row, dx=40), hand.screen_point(p, p.find(".tasks-view .task-summary")))
        p.wait(lambda: p.script("return window.__ends") == 1, what="the row drag ended")
        self.assertEqual(p.script("return window.__drops"), 0)
        before = self.open_order()
        # Then text from the input line, dropped on the second row.
        field = p.find(".tasks-view .task-input input")
        hand.click(p, field)
        p.wait(lambda: p.script("return document.activeElement.matches('.task-input input')"), what="the input focused")
        p.xdotool("type", "--delay", "20", "note")
        p.wait(lambda: p.script("return document.querySelector('.task-input input').value") == "note",
               what="the typed text")
        p.script("document.querySelector('.tasks-view .task-input input').select()")
        hand.drag(p, hand.screen_point(p, field, dx=8), hand.screen_point(p, p.find(ROW.format(second)), dx=40))
        p.wait(lambda: p.script("return window.__drops") == 1, what="the text dropped on the row")
        p.async_script("const done = arguments[0]; requestAnimationFrame(() => setTimeout(done, 400));")
        self.assertEqual(p.script("return [...document.querySelectorAll('.tasks-view .task-list .task-row')]"
                                  ".slice(0, 2).map((r) => r.dataset.id)"), [first, second])
        self.assertEqual(self.open_order(), before)
        p.script("const f = document.querySelector('.tasks-view .task-input input'); f.focus(); f.select();")
        p.xdotool("key", "BackSpace")


if __name__ == "__main__":
    unittest.main(verbosity=2)
