#!/usr/bin/python3
"""A stand-in for the desktop's global-shortcuts portal on the session bus
named by DBUS_SESSION_BUS_ADDRESS.

It owns org.freedesktop.portal.Desktop and answers GlobalShortcuts'
CreateSession and BindShortcuts the way the portal does (a request handle at
once, the answer as the request's Response signal), and Session.Close. Every
call is written to standard output as one JSON line; the first line is
{"ready": true} once the name is owned. A line "activate ID TOKEN" on
standard input emits Activated for ID in the newest bound session, with
TOKEN as its activation token ("-" for none).
"""
import json
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

IFACE = "org.freedesktop.portal.GlobalShortcuts"
PATH = "/org/freedesktop/portal/desktop"

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()


def log(**record):
    print(json.dumps(record, ensure_ascii=False), flush=True)


def plain(value):
    """dbus-python values as plain JSON-able ones."""
    if isinstance(value, (dbus.Array, list, dbus.Struct, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, (dbus.Dictionary, dict)):
        return {str(k): plain(v) for k, v in value.items()}
    if isinstance(value, (dbus.String, dbus.ObjectPath, str)):
        return str(value)
    return int(value)


class Request(dbus.service.Object):
    def __init__(self, path):
        super().__init__(bus, path)

    @dbus.service.signal("org.freedesktop.portal.Request", signature="ua{sv}")
    def Response(self, code, results):
        pass

    def answer(self, results):
        def send():
            self.Response(dbus.UInt32(0), dbus.Dictionary(results, signature="sv"))
            self.remove_from_connection()
            return False
        GLib.timeout_add(20, send)


class Session(dbus.service.Object):
    def __init__(self, path):
        super().__init__(bus, path)
        self.path = path

    @dbus.service.method("org.freedesktop.portal.Session", in_signature="", out_signature="")
    def Close(self):
        log(call="Close", session=self.path)
        portal.bound.pop(self.path, None)
        self.remove_from_connection()


def sender_part(sender):
    return sender.lstrip(":").replace(".", "_")


class Portal(dbus.service.Object):
    def __init__(self):
        super().__init__(bus, PATH)
        self.bound = {}  # session path -> shortcut ids
        self.newest = None

    @dbus.service.method("org.freedesktop.DBus.Properties", in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface == IFACE and name == "version":
            return dbus.UInt32(1)
        raise dbus.exceptions.DBusException("no such property", name="org.freedesktop.DBus.Error.InvalidArgs")

    @dbus.service.method(IFACE, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender=None):
        who = sender_part(sender)
        request = Request(f"{PATH}/request/{who}/{options['handle_token']}")
        session = f"{PATH}/session/{who}/{options['session_handle_token']}"
        Session(session)
        log(call="CreateSession", session=session)
        request.answer({"session_handle": dbus.String(session)})
        return request.__dbus_object_path__

    @dbus.service.method(IFACE, in_signature="oa(sa{sv})sa{sv}", out_signature="o", sender_keyword="sender")
    def BindShortcuts(self, session, shortcuts, parent_window, options, sender=None):
        request = Request(f"{PATH}/request/{sender_part(sender)}/{options['handle_token']}")
        listed = plain(shortcuts)
        log(call="BindShortcuts", session=str(session), shortcuts=listed)
        self.bound[str(session)] = [s[0] for s in listed]
        self.newest = str(session)
        bound = dbus.Array([dbus.Struct((s[0], dbus.Dictionary({
            "description": s[1]["description"],
            "trigger_description": s[1].get("preferred_trigger", "")}, signature="sv")))
            for s in listed], signature="(sa{sv})")
        request.answer({"shortcuts": bound})
        return request.__dbus_object_path__

    @dbus.service.signal(IFACE, signature="osta{sv}")
    def Activated(self, session, shortcut_id, timestamp, options):
        pass


def on_input(source, _condition):
    line = source.readline()
    if not line:
        loop.quit()
        return False
    words = line.split()
    if words and words[0] == "activate" and portal.newest:
        options = {} if len(words) < 3 or words[2] == "-" else {"activation_token": words[2]}
        portal.Activated(dbus.ObjectPath(portal.newest), words[1], dbus.UInt64(0),
                         dbus.Dictionary(options, signature="sv"))
        log(call="Activated", session=portal.newest, id=words[1])
    return True


portal = Portal()
name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus, do_not_queue=True)
loop = GLib.MainLoop()
GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_input)
log(ready=True)
loop.run()
