"""A Syncthing instance for tests, on 127.0.0.1 only.

Each instance has its own HOME and configuration folder, listens on a static
loopback address, knows its one peer by a static address, and has global and
local discovery, relays, NAT traversal, usage reporting, crash reporting and
upgrades switched off. The folder it shares is watched (inotify) with a one
second delay, and a lost link is dialled again every second. Its REST
interface (also on 127.0.0.1) pauses and resumes the link to the peer.

    a, b = Peer(root, "a", data_a), Peer(root, "b", data_b)
    a.configure(b); b.configure(a)
    a.start(); b.start()
    a.wait_connected(b)
    a.pause(b) ... a.resume(b)
"""
import json
import os
import secrets
import subprocess
import time
import urllib.request
from xml.sax.saxutils import escape

from program import _free_port as free_port

SYNCTHING = "/usr/bin/syncthing"
FOLDER = "tessarindo-data"
# The program's atomic writes leave ".{name}.{8 letters or digits}.tmp" for a moment.
IGNORE = "(?d).*.tmp\n"


class Peer:
    def __init__(self, root, name, folder):
        self.name = name
        self.folder = folder
        self.home = os.path.join(root, f"syncthing-{name}")
        self.env = {"HOME": self.home, "PATH": os.environ.get("PATH", "/usr/bin:/bin"), "STNOUPGRADE": "1",
                    "STNODEFAULTFOLDER": "1", "LANG": "C.UTF-8"}
        os.makedirs(os.path.join(folder, ".stfolder"), exist_ok=True)
        with open(os.path.join(folder, ".stignore"), "w", encoding="utf-8") as f:
            f.write(IGNORE)
        done = subprocess.run([SYNCTHING, "generate", f"--home={self.home}", "--no-default-folder",
                               "--skip-port-probing"], env=self.env, capture_output=True, text=True, timeout=60,
                              check=True)
        lines = (done.stdout + done.stderr).splitlines()
        self.id = next(line.split("Device ID: ", 1)[1].strip() for line in lines if "Device ID: " in line)
        self.port = free_port()
        self.gui = free_port()
        self.key = secrets.token_hex(16)
        self.proc = None

    def configure(self, peer):
        devices = "".join(
            f'<device id="{d.id}" name="{d.name}" compression="metadata" introducer="false" autoAcceptFolders="false">'
            f"<address>tcp://127.0.0.1:{d.port}</address><paused>false</paused></device>" for d in (self, peer))
        config = f"""<configuration version="36">
  <folder id="{FOLDER}" label="data" path="{escape(self.folder)}" type="sendreceive" rescanIntervalS="3600"
          fsWatcherEnabled="true" fsWatcherDelayS="1" ignorePerms="false" autoNormalize="true">
    <filesystemType>basic</filesystemType>
    <device id="{self.id}"></device><device id="{peer.id}"></device>
    <minDiskFree unit="%">0</minDiskFree>
    <maxConflicts>-1</maxConflicts>
    <markerName>.stfolder</markerName>
  </folder>
  {devices}
  <gui enabled="true" tls="false" debugging="false"><address>127.0.0.1:{self.gui}</address><apikey>{self.key}</apikey></gui>
  <options>
    <listenAddress>tcp://127.0.0.1:{self.port}</listenAddress>
    <globalAnnounceEnabled>false</globalAnnounceEnabled>
    <localAnnounceEnabled>false</localAnnounceEnabled>
    <relaysEnabled>false</relaysEnabled>
    <natEnabled>false</natEnabled>
    <reconnectionIntervalS>1</reconnectionIntervalS>
    <startBrowser>false</startBrowser>
    <urAccepted>-1</urAccepted>
    <urSeen>3</urSeen>
    <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
    <crashReportingEnabled>false</crashReportingEnabled>
    <announceLANAddresses>false</announceLANAddresses>
    <setLowPriority>false</setLowPriority>
  </options>
</configuration>
"""
        with open(os.path.join(self.home, "config.xml"), "w", encoding="utf-8") as f:
            f.write(config)

    def start(self, preexec_fn=None):
        self.log = open(os.path.join(self.home, "log.txt"), "w+", encoding="utf-8", errors="replace")
        self.proc = subprocess.Popen([SYNCTHING, "serve", f"--home={self.home}", "--no-browser", "--no-restart",
                                      "--no-upgrade", f"--gui-address=http://127.0.0.1:{self.gui}"],
                                     env=self.env, stdout=self.log, stderr=subprocess.STDOUT, preexec_fn=preexec_fn)
        self.wait(lambda: self.rest("GET", "/rest/system/ping").get("ping") == "pong", 60, "the REST interface")

    def rest(self, method, path):
        request = urllib.request.Request(f"http://127.0.0.1:{self.gui}{path}", method=method,
                                         headers={"X-API-Key": self.key})
        with urllib.request.urlopen(request, timeout=10) as reply:
            body = reply.read()
        return json.loads(body) if body.strip() else {}

    def wait(self, check, timeout, what):
        deadline = time.monotonic() + timeout
        last = None
        while time.monotonic() < deadline:
            try:
                if check():
                    return
            except OSError as error:
                last = error
            time.sleep(0.2)
        raise AssertionError(f"syncthing {self.name}: no {what} within {timeout} s ({last})\n{self.log_tail()}")

    def connected(self, peer):
        return self.rest("GET", "/rest/system/connections")["connections"].get(peer.id, {}).get("connected", False)

    def wait_connected(self, peer, timeout=60):
        self.wait(lambda: self.connected(peer), timeout, f"connection to {peer.name}")

    def pause(self, peer):
        self.rest("POST", f"/rest/system/pause?device={peer.id}")
        self.wait(lambda: not self.connected(peer), 30, f"pause of {peer.name}")

    def resume(self, peer):
        self.rest("POST", f"/rest/system/resume?device={peer.id}")

    def log_tail(self, lines=15):
        try:
            self.log.seek(0)
            return "".join(self.log.readlines()[-lines:])
        except (OSError, ValueError, AttributeError):
            return ""

    def close(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if getattr(self, "log", None):
            self.log.close()
