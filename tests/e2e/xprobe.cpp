// kelvarn-xprobe: what the end-to-end tests need from the X server beyond xdotool.
//
//   kelvarn-xprobe close WINDOW      asks the window to close, as a window manager does when the
//                                    player closes it through its frame (WM_DELETE_WINDOW)
//   kelvarn-xprobe pixel WINDOW X Y  prints the colour at (X, Y) of the window as "R G B"
//
// WINDOW is a window id, decimal or 0x-hexadecimal. Exit status 0 when done, 1 when the display
// or the window cannot be reached, 2 on wrong arguments.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int usage() {
    std::fputs("usage: kelvarn-xprobe close WINDOW | pixel WINDOW X Y\n", stderr);
    return 2;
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
    if (command == "pixel" && (argc != 5 || !number(argv[3], x) || !number(argv[4], y)))
        return usage();
    if (command != "pixel" && (command != "close" || argc != 3)) return usage();

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("kelvarn-xprobe: cannot open the display\n", stderr);
        return 1;
    }
    XSetErrorHandler(onError);
    const auto id = static_cast<Window>(window);
    const int status = command == "close"
                           ? close(display, id)
                           : pixel(display, id, static_cast<int>(x), static_cast<int>(y));
    XCloseDisplay(display);
    return status;
}
