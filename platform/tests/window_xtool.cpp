// What the window tests need of an X server beyond typing keys:
//   window_xtool shot WINDOW    the window's pixels as a binary PPM on stdout
//   window_xtool close WINDOW   asks the window to close, as a window manager's close button does
// DISPLAY names the server; WINDOW is a window id as xdotool prints it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// The bits of `pixel` under `mask`, scaled to 0..255.
unsigned channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long max = mask >> shift;
    return static_cast<unsigned>(((pixel & mask) >> shift) * 255 / max);
}

int shot(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return 1;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return 1;
    std::printf("P6\n%d %d\n255\n", image->width, image->height);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            std::putchar(static_cast<int>(channel(pixel, image->red_mask)));
            std::putchar(static_cast<int>(channel(pixel, image->green_mask)));
            std::putchar(static_cast<int>(channel(pixel, image->blue_mask)));
        }
    }
    XDestroyImage(image);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int close(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    if (!XSendEvent(display, window, False, NoEventMask, &event)) return 1;
    XSync(display, False);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_xtool shot|close WINDOW\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_xtool: cannot open the display\n");
        return 1;
    }
    const std::string_view what = argv[1];
    const auto window = static_cast<Window>(std::strtoul(argv[2], nullptr, 0));
    const int status = what == "shot" ? shot(display, window) : what == "close" ? close(display, window) : 2;
    XCloseDisplay(display);
    return status;
}
