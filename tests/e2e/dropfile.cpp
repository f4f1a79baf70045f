/*
 * Plays the source side of an XDND drag by messages alone, without moving the pointer.
 * dropFileOnWindow claims the drag selection for a window of its own, sends enter and position,
 * then answers what comes back: an accepting status with the drop, a request for the selection
 * with the URI. The finished message ends the loop as a success. nextEvent feeds that loop under
 * one deadline for the whole exchange, and why is written only on failure.
 */
#include "tests/e2e/dropfile.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <time.h>

#include <cstdlib>
#include <cstring>

namespace {
long long nowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000LL + t.tv_nsec / 1'000'000;
}

// The next event for the source window, or false when none came in time.
bool nextEvent(Display* x, XEvent& event, long long deadline) {
  while (nowMs() < deadline) {
    // The queue is asked before the socket, since Xlib may already have read an event that poll
    // would no longer see. The 20 ms cap on each wait brings the loop back to the deadline.
    if (XPending(x) > 0) {
      XNextEvent(x, &event);
      return true;
    }
    pollfd fd{ConnectionNumber(x), POLLIN, 0};
    poll(&fd, 1, 20);
  }
  return false;
}

void sendClientMessage(Display* x, Window target, Atom type, long l0, long l1, long l2, long l3, long l4) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = target;
  e.xclient.message_type = type;
  e.xclient.format = 32;
  e.xclient.data.l[0] = l0;
  e.xclient.data.l[1] = l1;
  e.xclient.data.l[2] = l2;
  e.xclient.data.l[3] = l3;
  e.xclient.data.l[4] = l4;
  XSendEvent(x, target, False, NoEventMask, &e);
  XFlush(x);
}
}  // namespace

bool dropFileOnWindow(const std::string& display, const std::string& windowId, const std::string& path,
                      std::string* why) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return *why = "cannot open the display " + display, false;
  const Window target = static_cast<Window>(std::strtoul(windowId.c_str(), nullptr, 0));
  // Never mapped: it is there to own the selection and to be the address for the target's replies.
  const Window source = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
  const Atom aware = XInternAtom(x, "XdndAware", False), enter = XInternAtom(x, "XdndEnter", False),
             position = XInternAtom(x, "XdndPosition", False), status = XInternAtom(x, "XdndStatus", False),
             drop = XInternAtom(x, "XdndDrop", False), finished = XInternAtom(x, "XdndFinished", False),
             leave = XInternAtom(x, "XdndLeave", False), selection = XInternAtom(x, "XdndSelection", False),
             copy = XInternAtom(x, "XdndActionCopy", False), uriList = XInternAtom(x, "text/uri-list", False);
  bool ok = false;
  const long long deadline = nowMs() + 5000;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* version = nullptr;
  // A missing property still returns Success, with no items, so both are tested.
  if (XGetWindowProperty(x, target, aware, 0, 1, False, XA_ATOM, &type, &format, &items, &after, &version) !=
          Success ||
      items == 0) {
    *why = "the window does not take drops (no XdndAware)";
  } else {
    XSetSelectionOwner(x, selection, source, CurrentTime);
    // The middle of the window, in the root's coordinates (no window manager moves it).
    XWindowAttributes a;
    XGetWindowAttributes(x, target, &a);
    // x goes in the high 16 bits and y in the low: a 960 by 540 window at (100, 50) has its middle
    // at (580, 320), sent as 580 * 65536 + 320 = 38011200.
    const long at = static_cast<long>((a.x + a.width / 2) << 16 | (a.y + a.height / 2));
    // The top byte carries the protocol version, 5; the clear low bit says that the message itself
    // lists the types offered.
    sendClientMessage(x, target, enter, static_cast<long>(source), 5L << 24, static_cast<long>(uriList), 0,
                      0);
    sendClientMessage(x, target, position, static_cast<long>(source), 0, at, CurrentTime,
                      static_cast<long>(copy));
    XEvent e;
    bool accepted = false, dropped = false;
    while (!ok && nextEvent(x, e, deadline)) {
      // The dropped flag keeps a later status from sending a second drop.
      if (e.type == ClientMessage && e.xclient.message_type == status && !dropped) {
        accepted = (e.xclient.data.l[1] & 1) != 0;
        if (!accepted) break;
        sendClientMessage(x, target, drop, static_cast<long>(source), 0, CurrentTime, 0, 0);
        dropped = true;
      } else if (e.type == SelectionRequest) {
        // The window asks for the dropped names: one URI, as a file manager gives it.
        const std::string uri = "file://" + path + "\r\n";
        XSelectionRequestEvent& r = e.xselectionrequest;
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = r.requestor;
        reply.xselection.selection = r.selection;
        reply.xselection.target = r.target;
        reply.xselection.time = r.time;
        // None tells the requestor that the conversion was refused, and it stays for any target
        // but text/uri-list. Otherwise the property is named after the URI has been stored in it.
        reply.xselection.property = None;
        if (r.target == uriList) {
          XChangeProperty(x, r.requestor, r.property, uriList, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(uri.data()), static_cast<int>(uri.size()));
          reply.xselection.property = r.property;
        }
        XSendEvent(x, r.requestor, False, NoEventMask, &reply);
        XFlush(x);
      } else if (e.type == ClientMessage && e.xclient.message_type == finished) {
        ok = true;
      }
    }
    if (!ok) {
      *why = !accepted ? "the window did not accept the drop" : "the window did not finish the drop";
      sendClientMessage(x, target, leave, static_cast<long>(source), 0, 0, 0, 0);
    }
  }
  if (version) XFree(version);
  XDestroyWindow(x, source);
  XCloseDisplay(x);
  return ok;
}
