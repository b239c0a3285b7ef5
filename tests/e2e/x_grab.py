"""Another X client that holds a key combination, so that the program's
attempt to grab it is refused by the server. Standard library only (libX11
through ctypes).

    with HeldKey(env, "k", control=True, alt=True): ...
"""
import os
import subprocess
import sys

_CHILD = r"""
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XStringToKeysym.restype = ctypes.c_ulong
x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XGrabKey.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_int]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
display = x.XOpenDisplay(None)
if not display:
    sys.exit("no display")
code = x.XKeysymToKeycode(display, x.XStringToKeysym(sys.argv[1].encode()))
mask = int(sys.argv[2])
LOCK, MOD2 = 1 << 1, 1 << 4  # Caps Lock and Num Lock: grab every variant, as hotkey services do
root = x.XDefaultRootWindow(display)
for extra in (0, LOCK, MOD2, LOCK | MOD2):
    x.XGrabKey(display, code, mask | extra, root, 0, 1, 1)
x.XSync(display, 0)
print("held", flush=True)
sys.stdin.read()  # hold until the parent closes the pipe
"""

SHIFT, CONTROL, ALT = 1 << 0, 1 << 2, 1 << 3


class HeldKey:
    def __init__(self, env, keysym, mask):
        self.proc = subprocess.Popen([sys.executable, "-c", _CHILD, keysym, str(mask)], env=env,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        if line.strip() != "held":
            self.close()
            raise RuntimeError("the other X client could not start")

    def close(self):
        if self.proc.poll() is None:
            self.proc.stdin.close()
            self.proc.wait(timeout=10)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
