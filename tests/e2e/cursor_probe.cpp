// cursor_probe FILE.png: writes the pointer image that the X server shows now (XFixes) to FILE and
// prints its size and hot spot ("32x32 hot 16,16"). For end-to-end tests that must see which
// pointer a window gives the mouse.
#include <QImage>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cursor_probe FILE.png\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cursor_probe: no display\n");
        return 1;
    }
    int event = 0;
    int error = 0;
    XFixesCursorImage* cursor =
        XFixesQueryExtension(display, &event, &error) ? XFixesGetCursorImage(display) : nullptr;
    if (!cursor) {
        std::fprintf(stderr, "cursor_probe: the server does not report its pointer\n");
        XCloseDisplay(display);
        return 1;
    }
    // The server hands out premultiplied ARGB, one pixel to an unsigned long.
    QImage image(cursor->width, cursor->height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < cursor->height; ++y)
        for (int x = 0; x < cursor->width; ++x)
            image.setPixel(x, y,
                           static_cast<QRgb>(cursor->pixels[y * cursor->width + x] & 0xFFFFFFFFu));
    const bool saved =
        image.convertToFormat(QImage::Format_ARGB32).save(QString::fromLocal8Bit(argv[1]));
    std::printf("%dx%d hot %d,%d\n", cursor->width, cursor->height, cursor->xhot, cursor->yhot);
    XFree(cursor);
    XCloseDisplay(display);
    return saved ? 0 : 1;
}
