"""A stand-in desktop notification service for end-to-end tests.

Owns org.freedesktop.Notifications on the session bus named by
DBUS_SESSION_BUS_ADDRESS and prints one JSON line per Notify call
({"app_name", "summary", "body"}) on standard output. Prints "ready" once
the name is owned. Runs until terminated. Answers GetCapabilities with the
capabilities given as its second argument (comma-separated; "body" when
none) after the delay given as its first (seconds), as a busy desktop may.

    NotificationServer(env, capabilities_delay=0.0, capabilities=("body",))
    as a context manager starts it as a child process; .shown is the list of
    notifications seen so far.
"""
import json
import subprocess
import sys
import threading

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
INTERFACE_XML = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
</node>
"""


def serve(capabilities_delay, capabilities):
    import gi
    gi.require_version("Gio", "2.0")
    from gi.repository import Gio, GLib

    counter = [0]

    def on_call(connection, sender, path, interface, method, params, invocation):
        if method == "GetCapabilities":
            def answer():
                invocation.return_value(GLib.Variant("(as)", (capabilities,)))
                return GLib.SOURCE_REMOVE
            GLib.timeout_add(int(capabilities_delay * 1000), answer)
        elif method == "GetServerInformation":
            invocation.return_value(GLib.Variant("(ssss)", ("fake", "tests", "1", "1.2")))
        elif method == "Notify":
            app_name, _replaces, _icon, summary, body = params.unpack()[:5]
            print(json.dumps({"app_name": app_name, "summary": summary, "body": body}, ensure_ascii=False),
                  flush=True)
            counter[0] += 1
            invocation.return_value(GLib.Variant("(u)", (counter[0],)))
        else:
            invocation.return_value(None)

    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    info = Gio.DBusNodeInfo.new_for_xml(INTERFACE_XML).interfaces[0]
    bus.register_object(PATH, info, on_call, None, None)
    loop = GLib.MainLoop()

    def acquired(*_):
        print("ready", flush=True)

    Gio.bus_own_name_on_connection(bus, NAME, Gio.BusNameOwnerFlags.NONE, acquired, lambda *_: loop.quit())
    loop.run()


class NotificationServer:
    def __init__(self, env, capabilities_delay=0.0, capabilities=("body",)):
        self.env = env
        self.delay = capabilities_delay
        self.capabilities = capabilities
        self.shown = []

    def __enter__(self):
        self.proc = subprocess.Popen(["/usr/bin/python3", __file__, str(self.delay), ",".join(self.capabilities)],
                                     env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                     encoding="utf-8")
        if self.proc.stdout.readline().strip() != "ready":
            self.proc.kill()
            raise RuntimeError("the fake notification service did not start")
        threading.Thread(target=self._read, daemon=True).start()
        return self

    def _read(self):
        for line in self.proc.stdout:
            self.shown.append(json.loads(line))

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait(timeout=10)


if __name__ == "__main__":
    sys.exit(serve(float(sys.argv[1]) if len(sys.argv) > 1 else 0.0,
                   sys.argv[2].split(",") if len(sys.argv) > 2 else ["body"]))
