"""A window's own pixels read from the X server (libX11 through ctypes, in a
child process so the test keeps no X connection of its own)."""
import subprocess

# XGetImage of one window, printed raw: a window on a 32-bit visual keeps its
# own alpha (the X server keeps such a window's pixels apart from the screen).
_GET_IMAGE = r"""
import ctypes, sys
class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XGetImage.restype = ctypes.POINTER(XImage)
x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                        ctypes.c_ulong, ctypes.c_int]
x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
d = x.XOpenDisplay(None)
attrs = (ctypes.c_int * 64)()
x.XGetWindowAttributes(d, int(sys.argv[1]), attrs)  # x, y, width, height first
image = x.XGetImage(d, int(sys.argv[1]), 0, 0, attrs[2], attrs[3], 0xFFFFFFFF, 2).contents
head = f"{image.width} {image.height} {image.depth} {image.bits_per_pixel} {image.byte_order} {image.bytes_per_line}\n"
sys.stdout.buffer.write(head.encode() + ctypes.string_at(image.data, image.bytes_per_line * image.height))
"""


def window_pixels(p, label):
    """The window's own pixels: (width, height, rows of B, G, R, A bytes)."""
    out = subprocess.run(["python3", "-c", _GET_IMAGE, p.window_id(label)], env=p.env, capture_output=True,
                         check=True, timeout=30).stdout
    head, data = out.split(b"\n", 1)
    width, height, depth, bpp, byte_order, stride = map(int, head.split())
    if depth != 32 or bpp != 32 or byte_order != 0:
        raise AssertionError(f"not a 32-bit window image (depth {depth}, {bpp} bits, byte order {byte_order})")
    return width, height, [data[y * stride:y * stride + width * 4] for y in range(height)]
