"""tasks.yaml of a running program, read as the tests wait for it."""
import yaml


def stored_tasks(p):
    """The task list in tasks.yaml, or None while there is no file."""
    text = p.read("tasks.yaml")
    return yaml.safe_load(text) if text else None


def wait_stored_tasks(p, check, what):
    """Waits until tasks.yaml holds a list that passes `check`; answers that list."""
    def look():
        tasks = stored_tasks(p)
        return (tasks,) if tasks is not None and check(tasks) else None
    return p.wait(look, timeout=15, what=what)[0]
