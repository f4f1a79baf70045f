/*
 * Works on windows from outside the program that owns them: windowNamed turns a title into an id
 * string, and askWindowToClose takes such a string and sends the close request. Each call opens
 * and closes a display connection of its own, so nothing is kept between them.
 */
#include "tests/e2e/closewindow.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

bool askWindowToClose(const std::string& display, const std::string& windowId) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  // Base 0 reads the "0x..." that windowNamed prints as hexadecimal.
  event.xclient.window = static_cast<Window>(std::strtoul(windowId.c_str(), nullptr, 0));
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(x, event.xclient.window, False, NoEventMask, &event);
  XSync(x, False);
  XCloseDisplay(x);
  return true;
}

std::string windowNamed(const std::string& display, const std::string& title) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return "";
  const Atom netName = XInternAtom(x, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  std::string found;
  if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && found.empty(); ++i) {
      Atom type = 0;
      int format = 0;
      unsigned long items = 0, after = 0;
      unsigned char* name = nullptr;
      // The length counts 32-bit units, so a title is read up to 4096 bytes and a longer one
      // cannot match. A window without the property also gives Success, with no items.
      if (XGetWindowProperty(x, children[i], netName, 0, 1024, False, utf8, &type, &format, &items, &after,
                             &name) == Success &&
          name) {
        if (std::string(reinterpret_cast<const char*>(name), items) == title) {
          char id[32];
          std::snprintf(id, sizeof id, "0x%lx", children[i]);
          found = id;
        }
        XFree(name);
      }
    }
    if (children) XFree(children);
  }
  XCloseDisplay(x);
  return found;
}
