"""Stored files stay live in the real program: an edit another process makes
to tasks.yaml and to the open page shows in the document, and the program's
next save keeps it. Auto-collapse is on, as users have it."""
import os
import unittest

import yaml

from program import Program

PAGE = "boards/board-1.md"
TASKS_INPUT = ".tasks-view .task-input input"


def write_elsewhere(path, text):
    """Writes the way editors and sync engines do: a temporary file, renamed over the old one."""
    temp = os.path.join(os.path.dirname(path), ".elsewhere.tmp")
    with open(temp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(temp, path)


class LiveFiles(unittest.TestCase):
    def test_edits_from_another_process_show_and_survive_the_next_save(self):
        tasks = [{"id": "5b1c2c43-6b0a-4c38-9a53-2d1d1e0f0a01", "title": "牛乳", "done": False, "order": 1}]
        files = {PAGE: "一行目\n二行目", "tasks.yaml": yaml.safe_dump(tasks, allow_unicode=True)}
        with Program(config={"autoCollapse": True}, files=files) as p:
            # Loaded with the pointer elsewhere it folds; a click brings it back and the pointer stays.
            p.wait(lambda: p.window_geometry("main")[2:] == (58, 58), timeout=30, what="the folded launcher")
            x, y, w, h = p.window_geometry("main")
            p.xdotool("mousemove", str(x + w // 2), str(y + h // 2))
            p.xdotool("click", "1")
            p.wait(lambda: p.window_geometry("main")[2:] == (342, 480), what="the expanded window")
            editor = p.find(".cm-content", timeout=30)

            # The open page, changed elsewhere without unsaved typing here: the new text shows.
            write_elsewhere(p.path(PAGE), "一行目\n二行目\nよそで追加")
            p.wait(lambda: p.editor() == "一行目\n二行目\nよそで追加",
                   what="the page changed elsewhere in the editor")

            # A line typed at the end here, and another process puts a line at the top of the file
            # at about the same time (before or after the page delay ran out): both stay.
            p.editor("view.focus(); view.dispatch({ selection: { anchor: view.state.doc.length } });")
            editor.type("\ue007末尾")
            write_elsewhere(p.path(PAGE), "先頭行\n" + p.read(PAGE))
            expected = "先頭行\n一行目\n二行目\nよそで追加\n末尾"
            p.wait(lambda: p.read(PAGE) == expected or None, timeout=15,
                   what=f"the typed text and the other edit in the page file, {expected!r}")
            p.wait(lambda: p.editor() == p.read(PAGE), what="the editor showing the file")

            # tasks.yaml: a task added elsewhere shows; one added here keeps it.
            p.click("button[aria-label='タスクリスト']")
            tasks.append({"id": "0e6f7a1b-2c3d-4e5f-8a9b-0c1d2e3f4a5b", "title": "よその仕事", "done": False, "order": 2})
            write_elsewhere(p.path("tasks.yaml"), yaml.safe_dump(tasks, allow_unicode=True))
            p.find_xpath("//span[@class='task-title' and text()='よその仕事']", timeout=10)
            p.find(TASKS_INPUT).type("こちらの仕事\ue007")

            def stored_titles():
                stored = yaml.safe_load(p.read("tasks.yaml") or "[]")
                return sorted(t["title"] for t in stored)

            p.wait(lambda: stored_titles() == sorted(["牛乳", "よその仕事", "こちらの仕事"]), timeout=15,
                   what="all three tasks in tasks.yaml")


if __name__ == "__main__":
    unittest.main(verbosity=2)
