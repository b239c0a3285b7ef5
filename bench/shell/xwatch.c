/* Benchmark helper: watches the X server for one of the program's windows.
 *
 *   xwatch paint ROLE        prints "ready", then, once a window with that
 *                            WM_WINDOW_ROLE is mapped and shows more than one
 *                            colour, "painted <CLOCK_MONOTONIC seconds>"
 *   xwatch hotkey ROLE N     presses Ctrl+Shift+N N times and prints each
 *                            "mapped_ms <press → MapNotify in ms>"; in
 *                            between, the window is sent away by giving the
 *                            "main" window the focus
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double now(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

static int ignore_errors(Display *d, XErrorEvent *e) { (void)d; (void)e; return 0; }

static int has_role(Display *d, Window w, const char *role) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char *value = NULL;
  Atom prop = XInternAtom(d, "WM_WINDOW_ROLE", False);
  int match = XGetWindowProperty(d, w, prop, 0, 64, False, XA_STRING, &type, &format, &count, &after, &value) == Success
              && value && strcmp((char *)value, role) == 0;
  if (value) XFree(value);
  return match;
}

static Window find_role(Display *d, const char *role) {
  Window root_ret, parent, *children = NULL, found = 0;
  unsigned n = 0;
  XQueryTree(d, DefaultRootWindow(d), &root_ret, &parent, &children, &n);
  for (unsigned i = 0; i < n && !found; i++)
    if (has_role(d, children[i], role)) found = children[i];
  if (children) XFree(children);
  return found;
}

/* More than one distinct pixel value: the page has been drawn. */
static int painted(Display *d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return 0;
  XImage *img = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!img) return 0;
  unsigned long first = XGetPixel(img, 0, 0);
  int varied = 0;
  for (int y = 0; y < a.height && !varied; y += 2)
    for (int x = 0; x < a.width && !varied; x += 2) varied = XGetPixel(img, x, y) != first;
  XDestroyImage(img);
  return varied;
}

static int watch_paint(Display *d, const char *role) {
  int damage_event, damage_error;
  if (!XDamageQueryExtension(d, &damage_event, &damage_error)) return 2;
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, False);
  printf("ready\n");
  fflush(stdout);
  Window target = 0;
  for (;;) {
    XEvent ev;
    XNextEvent(d, &ev);
    if (ev.type == MapNotify && !target && has_role(d, ev.xmap.window, role)) {
      target = ev.xmap.window;
      XDamageCreate(d, target, XDamageReportNonEmpty);
      XSync(d, False);
    } else if (ev.type == damage_event + XDamageNotify) {
      XDamageSubtract(d, ((XDamageNotifyEvent *)&ev)->damage, None, None);
    } else {
      continue;
    }
    if (target && painted(d, target)) {
      printf("painted %.6f\n", now());
      return 0;
    }
  }
}

/* Waits up to 5 s for the window to be mapped or unmapped. */
static int wait_for(Display *d, Window w, int type) {
  double deadline = now() + 5;
  XEvent ev;
  for (;;) {
    while (XCheckWindowEvent(d, w, StructureNotifyMask, &ev))
      if (ev.type == type) return 1;
    double left = deadline - now();
    if (left <= 0) return 0;
    struct pollfd fd = {ConnectionNumber(d), POLLIN, 0};
    poll(&fd, 1, (int)(left * 1000) + 1);
  }
}

static int press_hotkey(Display *d, const char *role, int times) {
  Window target = find_role(d, role), main_window = find_role(d, "main");
  if (!target || !main_window) return 2;
  XSelectInput(d, target, StructureNotifyMask);
  /* The pointer rests on the bare root window, so focus "follows" nothing. */
  XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, DisplayWidth(d, DefaultScreen(d)) - 1,
               DisplayHeight(d, DefaultScreen(d)) - 1);
  KeyCode keys[] = {XKeysymToKeycode(d, XK_Control_L), XKeysymToKeycode(d, XK_Shift_L), XKeysymToKeycode(d, XK_n)};
  for (int i = 0; i < times; i++) {
    XWindowAttributes a;
    XGetWindowAttributes(d, target, &a);
    if (a.map_state != IsUnmapped) {
      /* Let the program finish showing it (focus comes after the map). */
      usleep(300000);
      XSetInputFocus(d, PointerRoot, RevertToPointerRoot, CurrentTime);
      XSetInputFocus(d, main_window, RevertToParent, CurrentTime);
      if (!wait_for(d, target, UnmapNotify)) {
        printf("not_hidden\n");
        continue;
      }
    }
    usleep(300000);
    double start = now();
    for (int k = 0; k < 3; k++) XTestFakeKeyEvent(d, keys[k], True, CurrentTime);
    for (int k = 2; k >= 0; k--) XTestFakeKeyEvent(d, keys[k], False, CurrentTime);
    XFlush(d);
    if (wait_for(d, target, MapNotify))
      printf("mapped_ms %.3f\n", (now() - start) * 1000);
    else
      printf("not_mapped\n");
    fflush(stdout);
  }
  return 0;
}

int main(int argc, char **argv) {
  Display *d = XOpenDisplay(NULL);
  if (!d || argc < 3) return 2;
  XSetErrorHandler(ignore_errors);
  if (strcmp(argv[1], "paint") == 0) return watch_paint(d, argv[2]);
  if (strcmp(argv[1], "hotkey") == 0 && argc == 4) return press_hotkey(d, argv[2], atoi(argv[3]));
  return 2;
}
