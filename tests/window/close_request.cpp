// What other clients of the display do to a program's X window, for the
// real-window tests:
//
// close_request WINDOW: asks the window to close as a window manager's close
// button does, with a WM_DELETE_WINDOW message of the WM_PROTOCOLS kind. Fails
// when the window does not take that message (a window manager would then
// kill its client instead).
// close_request --destroy WINDOW: destroys the window from outside its
// program, as any client of the display may; the program's connection stays.
// close_request --drag-from-gone WINDOW: a drag and drop (XDND) coming over
// the window from a window that is gone by then, as when the program dragging
// ends during the drag: the window's program answers a window that does not
// exist.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

Window windowId(const char* text) {
    return std::strtoul(text, nullptr, 0);
}

void sendMessage(Display* display, Window window, Atom type, long l0, long l1, long l2, long l3,
                 long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display, window, False, NoEventMask, &event);
}

int closeRequest(Display* display, Window window) {
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    Atom* taken = nullptr;
    int count = 0;
    bool takesDelete = false;
    if (XGetWMProtocols(display, window, &taken, &count) != 0) {
        for (int i = 0; i < count; ++i) {
            takesDelete = takesDelete || taken[i] == deleteWindow;
        }
        XFree(taken);
    }
    if (!takesDelete) {
        std::fputs("close_request: the window does not take WM_DELETE_WINDOW\n", stderr);
        return 1;
    }
    sendMessage(display, window, protocols, static_cast<long>(deleteWindow), CurrentTime, 0, 0, 0);
    return 0;
}

// XdndEnter (protocol version 5, one offered type) and XdndPosition at (10,
// 10), from a window of this program's that is destroyed first.
void dragFromGone(Display* display, Window window) {
    const auto atom = [display](const char* name) {
        return static_cast<long>(XInternAtom(display, name, False));
    };
    const Window source =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, source);
    const long from = static_cast<long>(source);
    sendMessage(display, window, static_cast<Atom>(atom("XdndEnter")), from, 5L << 24,
                atom("text/uri-list"), 0, 0);
    sendMessage(display, window, static_cast<Atom>(atom("XdndPosition")), from, 0, (10 << 16) | 10,
                CurrentTime, atom("XdndActionCopy"));
}

} // namespace

int main(int argc, char** argv) {
    const bool destroy = argc == 3 && std::strcmp(argv[1], "--destroy") == 0;
    const bool drag = argc == 3 && std::strcmp(argv[1], "--drag-from-gone") == 0;
    if (argc != 2 && !destroy && !drag) {
        std::fputs("usage: close_request [--destroy | --drag-from-gone] WINDOW-ID\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("close_request: cannot open the display\n", stderr);
        return 1;
    }
    const Window window = windowId(argv[argc - 1]);
    int code = 0;
    if (destroy) {
        XDestroyWindow(display, window);
    } else if (drag) {
        dragFromGone(display, window);
    } else {
        code = closeRequest(display, window);
    }
    XSync(display, False); // Xlib's own handler ends this program on an error
    XCloseDisplay(display);
    return code;
}
