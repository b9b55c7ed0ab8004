// kelvarn-xprobe: what the end-to-end tests need from the X server beyond xdotool.
//
//   kelvarn-xprobe close WINDOW      asks the window to close, as a window manager does when the
//                                    player closes it through its frame (WM_DELETE_WINDOW)
//   kelvarn-xprobe pixel WINDOW X Y  prints the colour at (X, Y) of the window as "R G B"
//   kelvarn-xprobe ping WINDOW [MS]  asks whether the window is alive, as a window manager does
//                                    (_NET_WM_PING), and waits up to MS milliseconds (default
//                                    30000) for the answer; prints the milliseconds it took
//
// WINDOW is a window id, decimal or 0x-hexadecimal. Exit status 0 when done, 1 when the display
// or the window cannot be reached, 2 on wrong arguments, 3 when a ping had no answer in time.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int usage() {
    std::fputs("usage: kelvarn-xprobe close WINDOW | pixel WINDOW X Y | ping WINDOW [MS]\n",
               stderr);
    return 2;
}

double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

bool number(const char* text, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 0);
    return end != text && *end == '\0';
}

// Errors such as a window that is already gone end the probe with status 1, not a crash.
int onError(Display* display, XErrorEvent* error) {
    char text[256];
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "kelvarn-xprobe: %s\n", text);
    std::exit(1);
}

int close(Display* display, Window window) {
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return 0;
}

// The window answers a ping by sending it back to the root window, to the clients that watch
// the root's structure: the probe watches from before it asks.
int ping(Display* display, Window window, long timeoutMs) {
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, StructureNotifyMask | SubstructureNotifyMask);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom pingAtom = XInternAtom(display, "_NET_WM_PING", False);
    // Told apart from the answers to other probes by its stamp.
    const long stamp = static_cast<long>(static_cast<unsigned long>(nowMs()) & 0x7fffffffUL);
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(pingAtom);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = static_cast<long>(window);
    XSync(display, False);
    const double start = nowMs();
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    for (;;) {
        while (XPending(display) > 0) {
            XEvent answer;
            XNextEvent(display, &answer);
            if (answer.type == ClientMessage && answer.xclient.message_type == protocols &&
                answer.xclient.format == 32 &&
                answer.xclient.data.l[0] == static_cast<long>(pingAtom) &&
                answer.xclient.data.l[1] == stamp &&
                answer.xclient.data.l[2] == static_cast<long>(window)) {
                std::printf("%.1f\n", nowMs() - start);
                return 0;
            }
        }
        const double left = start + static_cast<double>(timeoutMs) - nowMs();
        if (left <= 0) break;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left) + 1);
    }
    std::fprintf(stderr, "kelvarn-xprobe: no answer to the ping within %ld ms\n", timeoutMs);
    return 3;
}

int pixel(Display* display, Window window, int x, int y) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 1;
    const unsigned long value = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    XColor colour;
    colour.pixel = value;
    XQueryColor(display, attributes.colormap, &colour);
    std::printf("%d %d %d\n", colour.red >> 8, colour.green >> 8, colour.blue >> 8);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string command = argv[1];
    long window = 0;
    if (!number(argv[2], window)) return usage();
    long x = 0;
    long y = 0;
    long timeoutMs = 30000;
    if (command == "pixel") {
        if (argc != 5 || !number(argv[3], x) || !number(argv[4], y)) return usage();
    } else if (command == "ping") {
        if (argc > 4 || (argc == 4 && (!number(argv[3], timeoutMs) || timeoutMs <= 0)))
            return usage();
    } else if (command != "close" || argc != 3) {
        return usage();
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("kelvarn-xprobe: cannot open the display\n", stderr);
        return 1;
    }
    XSetErrorHandler(onError);
    const auto id = static_cast<Window>(window);
    int status = 0;
    if (command == "close")
        status = close(display, id);
    else if (command == "ping")
        status = ping(display, id, timeoutMs);
    else
        status = pixel(display, id, static_cast<int>(x), static_cast<int>(y));
    XCloseDisplay(display);
    return status;
}
