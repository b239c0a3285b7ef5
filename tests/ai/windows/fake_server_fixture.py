#!/usr/bin/env python3
"""Starts or stops fake_messages_server.py for the Windows tests under Wine,
which cannot start the host's Python themselves.

Usage: fake_server_fixture.py start|stop DIR

start: runs the server in the background with DIR as its scenario folder and
writes its port to DIR/port (and its process id to DIR/pid) once it listens.
stop: ends that server and removes DIR.
"""
import os
import shutil
import signal
import subprocess
import sys

SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fake_messages_server.py")


def start(folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    # No handle of CTest's goes to the server, or CTest would wait for it.
    server = subprocess.Popen([sys.executable, SERVER, folder], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=open(os.path.join(folder, "server.log"), "wb"), start_new_session=True)
    port = server.stdout.readline().decode().strip()
    if not port:
        sys.exit("fake server did not start")
    with open(os.path.join(folder, "pid"), "w") as f:
        f.write(str(server.pid))
    with open(os.path.join(folder, "port.tmp"), "w") as f:
        f.write(port + "\n")
    os.replace(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))


def stop(folder):
    try:
        with open(os.path.join(folder, "pid")) as f:
            os.kill(int(f.read()), signal.SIGTERM)
    except (OSError, ValueError):
        pass
    shutil.rmtree(folder, ignore_errors=True)


{"start": start, "stop": stop}[sys.argv[1]](sys.argv[2])
