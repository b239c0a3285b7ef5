#!/usr/bin/env python3
"""A stand-in for the Messages API, for the tests.

Usage: fake_messages_server.py SCENARIO_DIR

Listens on 127.0.0.1 (port printed on the first line of standard output).
A POST to /NAME/v1/messages is recorded in SCENARIO_DIR/NAME.request.json
(path, lower-cased headers, parsed body), then answered as
SCENARIO_DIR/NAME.json describes:

  {"status": 200,            answer status
   "header_delay": 0.0,      seconds before the status line
   "chunks": [               body pieces, each written and flushed alone
     {"delay": 0.0, "text": "..."}   UTF-8 text, or
     {"delay": 0.0, "hex": "e697"}   raw bytes
   ]}

The body ends when the connection closes (HTTP/1.0).
"""
import json
import os
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def do_POST(self):
        name = self.path.strip("/").split("/")[0]
        length = int(self.headers.get("content-length", "0"))
        raw = self.rfile.read(length)
        record = {
            "path": self.path,
            "headers": {k.lower(): v for k, v in self.headers.items()},
            "body": json.loads(raw) if raw else None,
        }
        target = os.path.join(SCENARIOS, name + ".request.json")
        with open(target + ".tmp", "w", encoding="utf-8") as f:
            json.dump(record, f)
        os.replace(target + ".tmp", target)

        with open(os.path.join(SCENARIOS, name + ".json"), encoding="utf-8") as f:
            scenario = json.load(f)
        time.sleep(scenario.get("header_delay", 0))
        try:
            self.send_response(scenario.get("status", 200))
            self.send_header("content-type", scenario.get("content_type", "text/event-stream"))
            self.end_headers()
            self.wfile.flush()
            for chunk in scenario.get("chunks", []):
                time.sleep(chunk.get("delay", 0))
                data = bytes.fromhex(chunk["hex"]) if "hex" in chunk else chunk["text"].encode("utf-8")
                self.wfile.write(data)
                self.wfile.flush()
        except (BrokenPipeError, ConnectionResetError):
            pass


SCENARIOS = sys.argv[1]
server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
